// Protocol conversations with the real zyk-lsp: the example game and a small game with an
// include file and an ".INCLUDE" text, with the exact places of every answer; bad input.
#include <gtest/gtest.h>

#include "support/lsp_client.h"
#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

using json = nlohmann::json;

// Holds conversations with a running zyk-lsp process and checks its answers, error codes and exit
// status. A test writes the game's files, starts the client, initializes and opens a document; the
// server then publishes diagnostics by itself, and these have to be taken off the stream before a
// test can wait for those of a later edit. Small helpers build request parameters and turn answers
// into short strings. Lines and characters count from 0, as the protocol has them. The exit status
// depends on whether shutdown was requested before the input ended.
json At(const std::string& uri, long line, long character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

// A location as "FILE:LINE:START-END" (the file's name only), for short assertions.
std::string Where(const json& location) {
  std::string uri = location["uri"];
  const json& range = location["range"];
  // Takes the part after the last slash; without a slash rfind gives npos, and npos + 1 is 0, so
  // the whole string stays. The end line is not shown, so only ranges within one line are told
  // apart.
  return uri.substr(uri.rfind('/') + 1) + ":" + std::to_string(range["start"]["line"].get<int>()) +
         ":" + std::to_string(range["start"]["character"].get<int>()) + "-" +
         std::to_string(range["end"]["character"].get<int>());
}

std::vector<std::string> Wheres(const json& locations) {
  std::vector<std::string> places;
  // The protocol allows one location or an array of them as the answer, and both become a list
  // here. A null result has no elements and gives an empty list.
  if (locations.is_object()) return {Where(locations)};
  for (const json& location : locations) places.push_back(Where(location));
  return places;
}

std::string HoverText(const json& answer) {
  // An error answer or a null result becomes an empty text, so a search in it fails as an ordinary
  // expectation.
  if (!answer.contains("result") || answer["result"].is_null()) return {};
  return answer["result"]["contents"]["value"];
}

bool HasLabel(const json& completion, const std::string& label, const std::string& detail = {}) {
  for (const json& item : completion["result"]["items"]) {
    // An empty detail means that only the label counts. value() supplies a default for items that
    // carry no detail, where a plain lookup would not do.
    if (item["label"] == label && (detail.empty() || item.value("detail", "") == detail)) {
      return true;
    }
  }
  return false;
}

// The semantic token type (legend index) at (line, character), or -1.
int TokenTypeAt(const json& data, long line, long character) {
  long l = 0;
  long c = 0;
  // Each token is five numbers: line delta, start delta, length, type and modifiers. The condition
  // lets only complete groups through.
  for (size_t i = 0; i + 4 < data.size(); i += 5) {
    long deltaLine = data[i];
    l += deltaLine;
    // The start is relative to the previous token only on the same line. With tokens at 28:0, 28:9
    // and 28:12 the deltas within the line are 9 and 3; on a new line the number is the character
    // itself.
    c = deltaLine == 0 ? c + data[i + 1].get<long>() : data[i + 1].get<long>();
    if (l == line && c == character) return data[i + 3];
  }
  return -1;
}

class CaveConversationTest : public ::testing::Test {
 protected:
  // The files must be on disk before the client starts in their directory, and initialize has to
  // be the first request of a conversation, so Open comes last.
  void SetUp() override {
    for (const char* name : {"CAVE.FNS", "CAVE.TXT"}) dir_.Write(name, ReadExample(name));
    client_ = std::make_unique<LspClient>(dir_.path());
    initialize_ = client_->Initialize();
    uri_ = client_->Open("CAVE.FNS", dir_.Read("CAVE.FNS"));
  }
  TempDir dir_;
  // Declared after dir_ and so destroyed before it: the client goes while its directory still
  // exists.
  std::unique_ptr<LspClient> client_;
  json initialize_;
  std::string uri_;
};

TEST_F(CaveConversationTest, AnswersEveryRequestAtTheExactPlaces) {
  const json& capabilities = initialize_["result"]["capabilities"];
  for (const char* provider : {"hoverProvider", "definitionProvider", "referencesProvider",
                               "documentSymbolProvider", "workspaceSymbolProvider"}) {
    EXPECT_EQ(capabilities[provider], true) << provider;
  }
  EXPECT_EQ(initialize_["result"]["serverInfo"]["name"], "zyk-lsp");

  // A null value means that no notification came. For a clean game the server still has to publish
  // an empty list, not stay silent.
  json diagnostics = client_->WaitForNotification("textDocument/publishDiagnostics", uri_);
  ASSERT_FALSE(diagnostics.is_null());
  EXPECT_EQ(diagnostics["params"]["diagnostics"], json::array());

  // The place of the cursor and the places the answer must name, in order. An empty list stands
  // for a null result.
  struct Jump {
    long line, character;
    std::vector<std::string> definition;
  };
  const Jump jumps[] = {
      {59, 66, {"CAVE.FNS:57:0-1"}},                      // W = 4: node 4's MAP statement
      {59, 73, {"CAVE.FNS:60:0-1"}},                      // D = *6
      {60, 63, {"CAVE.TXT:6:0-1"}},                       // MESSAGE(0) = 6
      {68, 42, {"CAVE.TXT:13:0-1"}},                      // DESCRIPTION = 1: the .ITEMS group
      {67, 41, {"CAVE.FNS:46:0-5"}},                      // ADJECTIVE0 = BRASS: the WORDS entry
      {82, 6, {"CAVE.FNS:70:0-5", "CAVE.FNS:70:25-26"}},  // the menu's CHEST: item 4
      {74, 17, {}},                                       // a name word: no answer
  };
  for (const Jump& jump : jumps) {
    json answer = client_->Request("textDocument/definition", At(uri_, jump.line, jump.character));
    if (jump.definition.empty()) {
      EXPECT_TRUE(answer["result"].is_null());
      continue;
    }
    EXPECT_EQ(Wheres(answer["result"]), jump.definition) << jump.line << ":" << jump.character;
  }

  json references =
      client_->Request("textDocument/references", {{"textDocument", {{"uri", uri_}}},
                                                   {"position", {{"line", 57}, {"character", 0}}},
                                                   {"context", {{"includeDeclaration", true}}}});
  EXPECT_EQ(
      Wheres(references["result"]),
      (std::vector<std::string>{"CAVE.FNS:55:72-73", "CAVE.FNS:57:0-1", "CAVE.FNS:59:66-67"}));

  EXPECT_NE(HoverText(client_->Request("textDocument/hover", At(uri_, 60, 63)))
                .find("You are in the treasure vault."),
            std::string::npos);
  // One hover joins data from several places: the item's number, name and location from the game
  // source, and its description from the message text.
  std::string chest = HoverText(client_->Request("textDocument/hover", At(uri_, 82, 6)));
  EXPECT_NE(chest.find("Item #4"), std::string::npos) << chest;
  EXPECT_NE(chest.find("WOODEN CHEST"), std::string::npos);
  EXPECT_NE(chest.find("At node 6"), std::string::npos);
  EXPECT_NE(chest.find("A heavy wooden chest."), std::string::npos);
  // Hovering over the 4 of W = 4 describes node 4, the target, and not node 5 in which the exit
  // stands.
  std::string node = HoverText(client_->Request("textDocument/hover", At(uri_, 59, 66)));
  EXPECT_NE(node.find("Exits: E 5, U 2"), std::string::npos) << node;
  // Character 30 lies inside ROVER, which starts at 28, so a hover need not be at the start of a
  // word.
  std::string keyword = HoverText(client_->Request("textDocument/hover", At(uri_, 74, 30)));
  EXPECT_NE(keyword.find("ROVER"), std::string::npos) << keyword;

  // As the value of an exit the server offers node numbers, with the node's text as the detail,
  // and no attribute names.
  json exits = client_->Request("textDocument/completion", At(uri_, 59, 66));
  EXPECT_TRUE(HasLabel(exits, "4", "You are in a narrow passage that slopes down to the east."));
  EXPECT_FALSE(HasLabel(exits, "LOCATION"));
  json options = client_->Request("textDocument/completion", At(uri_, 75, 9));
  EXPECT_TRUE(HasLabel(options, "CAN_LIT"));
  EXPECT_TRUE(HasLabel(options, "LOCATION"));
  EXPECT_FALSE(HasLabel(options, "HINT_POINTS"));
  // NORTH is in the vocabulary too, but it must not be offered where an adjective belongs.
  json adjectives = client_->Request("textDocument/completion", At(uri_, 67, 41));
  EXPECT_TRUE(HasLabel(adjectives, "BRASS"));
  EXPECT_FALSE(HasLabel(adjectives, "NORTH"));

  json symbols =
      client_->Request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri_}}}});
  // Stays null when no symbol has the name, and the assertion below then stops the test before the
  // children are read.
  json map;
  for (const json& symbol : symbols["result"]) {
    if (symbol["name"] == "DEFINE MAP") map = symbol;
  }
  ASSERT_FALSE(map.is_null());
  ASSERT_EQ(map["children"].size(), 6u);
  EXPECT_EQ(map["children"][0]["name"],
            "node 1: You are in a sunny clearing in a forest. A path leads north up a low hill,");
  EXPECT_EQ(map["children"][0]["selectionRange"]["start"], json({{"line", 54}, {"character", 0}}));

  // The section decides: OPEN is a word being defined in WORDS, a flag in ITEMS and a
  // vocabulary word in MENU; D an exit in MAP. Legend: keyword property enumMember number
  // variable comment string.
  json tokens =
      client_->Request("textDocument/semanticTokens/full", {{"textDocument", {{"uri", uri_}}}});
  const json& data = tokens["result"]["data"];
  // The types are indexes into the legend above, from 0: keyword 0, property 1, enumMember 2,
  // number 3, variable 4, comment 5, string 6. OPEN is thus 4 here and in the menu, but 2 as an
  // item flag.
  EXPECT_EQ(TokenTypeAt(data, 28, 0), 4);   // OPEN 22 VERB
  EXPECT_EQ(TokenTypeAt(data, 28, 9), 3);   // 22
  EXPECT_EQ(TokenTypeAt(data, 28, 12), 2);  // VERB
  EXPECT_EQ(TokenTypeAt(data, 70, 48), 2);  // OPEN as an item flag
  EXPECT_EQ(TokenTypeAt(data, 82, 0), 4);   // OPEN as a menu value
  EXPECT_EQ(TokenTypeAt(data, 55, 68), 1);  // D = 4
  EXPECT_EQ(TokenTypeAt(data, 52, 0), 0);   // DEFINE
  EXPECT_EQ(TokenTypeAt(data, 53, 0), 5);   // the comment

  // The query is lower case and the name upper case, so the search must not depend on case.
  json workspace = client_->Request("workspace/symbol", {{"query", "lamp"}});
  ASSERT_FALSE(workspace["result"].empty());
  EXPECT_EQ(workspace["result"][0]["name"], "#2 BRASS LAMP (LAMP)");

  // The protocol wants shutdown before exit; a server that ends without it reports status 1, as
  // the last test of the file expects.
  EXPECT_EQ(client_->Request("shutdown", nullptr)["result"], nullptr);
  client_->Notify("exit", nullptr);
  EXPECT_EQ(client_->CloseAndWait(), 0);
}

TEST_F(CaveConversationTest, DiagnosticsFollowTheUnsavedText) {
  // Takes the diagnostics of the opening off the stream, so that the next wait gets those of the
  // edit.
  client_->WaitForNotification("textDocument/publishDiagnostics", uri_);
  std::string text = dir_.Read("CAVE.FNS");
  std::string broken = text;
  broken.replace(broken.find("ROVER"), 5, "ROVERX");
  // 12 is the length of "W = 4 D = *6". If the example game no longer held the text, find would
  // give npos and replace would throw, so the test cannot go on with an unbroken game.
  broken.replace(broken.find("W = 4 D = *6"), 12, "W = 4 D = *6 N = 77");
  // A change without a range replaces the whole document.
  client_->Notify("textDocument/didChange", {{"textDocument", {{"uri", uri_}, {"version", 2}}},
                                             {"contentChanges", {{{"text", broken}}}}});
  json published = client_->WaitForNotification("textDocument/publishDiagnostics", uri_);
  ASSERT_FALSE(published.is_null());
  EXPECT_EQ(published["params"]["version"], 2);
  const json& diagnostics = published["params"]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 3u) << diagnostics.dump(1);
  EXPECT_EQ(diagnostics[0]["message"], "Illegal item attribute - ROVERX");
  EXPECT_EQ(diagnostics[0]["severity"], 1);
  // ROVERX starts at 28 and has 6 characters, so the range ends at 34, one past the last.
  EXPECT_EQ(diagnostics[0]["range"], json::parse(R"({"start":{"line":74,"character":28},
                                                     "end":{"line":74,"character":34}})"));
  EXPECT_EQ(diagnostics[1]["message"], "node 5: exit N leads to node 77, which has no record");
  // The range starts at the number and not at the N: W stands at 62, the inserted N at 75 and 77
  // at 79.
  EXPECT_EQ(diagnostics[1]["range"]["start"], json({{"line", 59}, {"character", 79}}));
  EXPECT_EQ(diagnostics[2]["source"], "zykinfo");  // the troll is now on no chain
  // Nothing was written beside the game.
  EXPECT_FALSE(dir_.Exists("CAVE.DAT"));
  // The findings came from the text in the editor; the file on disk must be as it was.
  EXPECT_EQ(dir_.Read("CAVE.FNS"), text);

  client_->Notify("textDocument/didChange", {{"textDocument", {{"uri", uri_}, {"version", 3}}},
                                             {"contentChanges", {{{"text", text}}}}});
  published = client_->WaitForNotification("textDocument/publishDiagnostics", uri_);
  EXPECT_EQ(published["params"]["diagnostics"], json::array());
}

TEST_F(CaveConversationTest, BadInputGetsTheProtocolsErrorAndTheServerGoesOn) {
  client_->WaitForNotification("textDocument/publishDiagnostics", uri_);
  // Opening the source also brings diagnostics for the message text. Both must be consumed,
  // because NextMessage below takes whatever comes next and expects an error answer.
  client_->WaitForNotification("textDocument/publishDiagnostics", client_->UriOf("CAVE.TXT"));
  // Gives 0 for a message without an error, which equals none of the expected codes.
  auto errorCode = [](const json& message) {
    return message.contains("error") ? message["error"].value("code", 0) : 0;
  };
  // The body is exactly 9 bytes long, so the frame is complete and only its JSON is broken: a
  // parse error, after which the next message can still be found.
  client_->SendBytes("Content-Length: 9\r\n\r\n{\"broken\"");
  EXPECT_EQ(errorCode(client_->NextMessage()), -32700);
  // Here the header itself is unreadable and no length is known; the server has to answer and then
  // read on at the next header.
  client_->SendBytes("Content-Length: twelve\r\n\r\n");
  EXPECT_EQ(errorCode(client_->NextMessage()), -32700);
  // Valid JSON but no request object, so the code is "invalid request" and not "parse error".
  client_->SendBytes("Content-Length: 2\r\n\r\n[]");
  EXPECT_EQ(errorCode(client_->NextMessage()), -32600);
  EXPECT_EQ(errorCode(client_->Request("no/such/method", json::object())), -32601);
  // The method exists, but textDocument is a number where an object belongs, so its parameters are
  // invalid.
  EXPECT_EQ(errorCode(client_->Request("textDocument/hover", {{"textDocument", 5}})), -32602);
  // Files that are not open, or belong to no game, and places past the end of a line.
  EXPECT_TRUE(client_->Request("textDocument/hover", At(client_->UriOf("NONE.FNS"), 0, 0))["result"]
                  .is_null());
  EXPECT_TRUE(
      client_->Request("textDocument/hover", At("http://example/x", 0, 0))["result"].is_null());
  EXPECT_TRUE(client_->Request("textDocument/definition", At(uri_, 54, 500))["result"].is_null());
  EXPECT_TRUE(client_->Request("textDocument/hover", At(uri_, 9999, 3))["result"].is_null());
  // References answer a place with nothing on it with an empty list, where hover and definition
  // give null.
  EXPECT_EQ(client_->Request("textDocument/references", At(uri_, -4, -4))["result"], json::array());
  // A message cut short by the end of input leaves the server to end cleanly.
  EXPECT_EQ(client_->Request("shutdown", nullptr)["result"], nullptr);
  // Announces 400 bytes, sends 10 and then ends the input. The status is still 0 because shutdown
  // was answered before.
  client_->SendBytes("Content-Length: 400\r\n\r\n{\"jsonrpc\"");
  EXPECT_EQ(client_->CloseAndWait(), 0);
}

TEST(LspConversationTest, AnIncludeFileAndAnIncludedTextBelongToTheirGame) {
  TempDir dir;
  dir.Write("GAME.FNS",
            "DEFINE MAP\nINCLUDE ROOMS\nDEFINE ITEMS ;\nME YOURSELF 1 PLAYER LOCATION = 2 ;\n"
            "LAMP 2 LOCATION = 1 DESCRIPTION = 1 ;\n");
  // The game says INCLUDE ROOMS while the file is lower case on disk, and the answers below must
  // name the file as it is on disk.
  dir.Write("rooms.fns", "1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 ;\n");
  dir.Write("GAME.TXT", "1,The first room.\n.INCLUDE MORE\n");
  dir.Write("MORE.TXT", "2,The second room.\n.ITEMS\n1,A lamp.\n");
  LspClient client(dir.path());
  client.Initialize();
  // Only the include file is opened, so the server has to find the game it belongs to in the
  // directory.
  std::string rooms = client.Open("rooms.fns", dir.Read("rooms.fns"));
  json published = client.WaitForNotification("textDocument/publishDiagnostics", rooms);
  ASSERT_FALSE(published.is_null());
  EXPECT_EQ(published["params"]["diagnostics"], json::array());

  EXPECT_EQ(Wheres(client.Request("textDocument/definition", At(rooms, 0, 21))["result"]),
            std::vector<std::string>{"rooms.fns:1:0-1"});
  EXPECT_EQ(Wheres(client.Request("textDocument/definition", At(rooms, 1, 15))["result"]),
            std::vector<std::string>{"MORE.TXT:0:0-1"});
  EXPECT_NE(
      HoverText(client.Request("textDocument/hover", At(rooms, 1, 15))).find("The second room."),
      std::string::npos);

  std::string more = client.Open("MORE.TXT", dir.Read("MORE.TXT"));
  // The way back from the text to its use. Without the declaration only the MESSAGE(0) = 2 in the
  // include file is left.
  EXPECT_EQ(Wheres(client.Request("textDocument/references",
                                  {{"textDocument", {{"uri", more}}},
                                   {"position", {{"line", 0}, {"character", 0}}},
                                   {"context", {{"includeDeclaration", false}}}})["result"]),
            std::vector<std::string>{"rooms.fns:1:15-16"});
  std::string game = client.UriOf("GAME.FNS");
  client.Open("GAME.FNS", dir.Read("GAME.FNS"));
  // DESCRIPTION = 1 must lead to entry 1 below .ITEMS in MORE.TXT, not to message 1 of GAME.TXT,
  // which has the same number.
  EXPECT_EQ(Wheres(client.Request("textDocument/definition", At(game, 4, 34))["result"]),
            std::vector<std::string>{"MORE.TXT:2:0-1"});

  // A broken include file gets its own diagnostics, at its own line.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", rooms}, {"version", 2}}},
                 {"contentChanges", {{{"text", "1 MESSAGE(0) = 1 N = 2 ;\n2 BOGUS S = 1 ;\n"}}}}});
  // The documents opened in between may have caused more diagnostics for the old text of this
  // file, so these are skipped until version 2 comes. A null value ends the loop too, and the size
  // check below then fails.
  do {
    published = client.WaitForNotification("textDocument/publishDiagnostics", rooms);
  } while (!published.is_null() && published["params"]["version"] != 2);
  // The broken statement leaves node 1 with no way in: zykinfo's check says so.
  ASSERT_EQ(published["params"]["diagnostics"].size(), 2u) << published.dump(1);
  const json& broken = published["params"]["diagnostics"][0];
  EXPECT_EQ(broken["message"], "Illegal node attribute - BOGUS");
  EXPECT_EQ(broken["range"]["start"], json({{"line", 1}, {"character", 2}}));
  EXPECT_EQ(client.CloseAndWait(), 1);  // no shutdown before the end of input
}

}  // namespace
}  // namespace zyk::testing
