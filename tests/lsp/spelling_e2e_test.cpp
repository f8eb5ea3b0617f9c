// Spelling in the editor: zyk-lsp reports each misspelt word of the message text at its
// file, line and column as information, with quick fixes (each suggestion, and adding the
// word to GAME.DIC); `zyk-lsp --check --spell` prints them as notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/lsp_client.h"
#include "support/neovim_lsp.h"
#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

using json = nlohmann::json;

// The two misspellings sit on different lines of message 1, so file lines cannot be confused with
// message numbers. Listing zorkmid in GAME.DIC keeps it out of the reports, which is why the tests
// expect exactly two words.
void WriteGame(const TempDir& dir) {
  dir.Write("GAME.FNS",
            "DEFINE MAP\n1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 ;\n"
            "DEFINE ITEMS ;\nME YOURSELF 1 PLAYER LOCATION = 1 ;\n");
  dir.Write("GAME.TXT",
            "1,You are in a sunny clearnig, with tall grass and old trees on every side,\n"
            "1,and a brook murmers nearby.\n"
            "2,A yard; one zorkmid lies here.\n");
  dir.Write("GAME.DIC", "zorkmid\n");
}

TEST(LspSpellingTest, CheckSpellPrintsTheMisspeltWordsAsNotes) {
  if (!HaveEnglishDictionary()) GTEST_SKIP() << kNoDictionary;
  TempDir dir;
  WriteGame(dir);
  ZykRun spelt = RunProgram(ZYK_LSP_BINARY, dir, {"--check", "--spell", "GAME"});
  EXPECT_EQ(spelt.status, 0);
  // Lines and columns count from 1 over the raw line, message number and comma included: "1,You
  // are in a sunny " takes 21 characters, so clearnig starts at column 22.
  EXPECT_EQ(spelt.output,
            "GAME.TXT:1:22: note: misspelt word \"clearnig\"\n"
            "GAME.TXT:2:15: note: misspelt word \"murmers\"\n");
  // Without --spell the same files give no output, so the notes above come from that option alone.
  ZykRun plain = RunProgram(ZYK_LSP_BINARY, dir, {"--check", "GAME"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.output, "");
}

TEST(LspSpellingTest, TheEditorGetsInformationAndQuickFixes) {
  if (!HaveEnglishDictionary()) GTEST_SKIP() << kNoDictionary;
  TempDir dir;
  WriteGame(dir);
  LspClient client(dir.path());
  client.Initialize();
  std::string uri = client.Open("GAME.TXT", dir.Read("GAME.TXT"));
  json published = client.WaitForNotification("textDocument/publishDiagnostics", uri);
  ASSERT_FALSE(published.is_null());
  const json& diagnostics = published["params"]["diagnostics"];
  // Fatal on a wrong count, since the checks below index the second diagnostic.
  ASSERT_EQ(diagnostics.size(), 2u) << diagnostics.dump(1);
  EXPECT_EQ(diagnostics[1]["severity"], 3);
  EXPECT_EQ(diagnostics[1]["message"], "misspelt word \"murmers\"");
  // Protocol positions count from 0 and the end is exclusive: murmers has 7 letters from character
  // 14, so it ends at 21, where --check prints 2:15.
  EXPECT_EQ(diagnostics[1]["range"], json::parse(R"({"start":{"line":1,"character":14},
                                                     "end":{"line":1,"character":21}})"));

  json actions = client.Request("textDocument/codeAction",
                                {{"textDocument", {{"uri", uri}}},
                                 {"range", diagnostics[1]["range"]},
                                 {"context", {{"diagnostics", {diagnostics[1]}}}}})["result"];
  std::vector<std::string> titles;
  for (const json& action : actions) titles.push_back(action["title"]);
  // At least one suggestion and the dictionary entry must exist before the first and last actions
  // are taken apart below.
  ASSERT_GE(titles.size(), 2u);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Change to \"murmurs\""), titles.end());
  EXPECT_EQ(titles.back(), "Add \"murmers\" to GAME.DIC");
  const json& change = actions[0]["edit"]["changes"][uri][0];
  EXPECT_EQ(change["range"], diagnostics[1]["range"]);
  // This edit goes to the dictionary rather than the open text, so it is looked up under that
  // file's own URI.
  const json& add = actions.back()["edit"]["changes"][client.UriOf("GAME.DIC")][0];
  EXPECT_EQ(add["newText"], "murmers\n");
  EXPECT_EQ(add["range"]["start"], json({{"line", 1}, {"character", 0}}));
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
}

// Neovim's own client: the word's diagnostic at its place, its quick fixes, and the text
// mended by the first of them.
TEST(LspSpellingTest, NeovimShowsTheWordAndMendsItByItsQuickFix) {
  if (!HaveEnglishDictionary()) GTEST_SKIP() << kNoDictionary;
  std::string nvim = FindNeovim();
  if (nvim.empty()) GTEST_SKIP() << kNoNeovim;
  TempDir dir;
  WriteGame(dir);
  NeovimRun neovim = RunNeovimScript(nvim, dir, "neovim_spelling.lua");
  EXPECT_EQ(neovim.run.status, 0) << neovim.run.output;
  const std::string& seen = neovim.seen;
  EXPECT_EQ(seen.find("failure"), std::string::npos) << seen;
  // Severity 3 is information.
  EXPECT_NE(seen.find("diagnostic 0 21 3 misspelt word \"clearnig\"\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("action Change to \"clearing\"\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("action Add \"clearnig\" to GAME.DIC\n"), std::string::npos) << seen;
  // Matching up to "with" is enough to show that the fix replaced the word and left its
  // surroundings in place.
  EXPECT_NE(seen.find("line 1,You are in a sunny clearing, with"), std::string::npos) << seen;
}

}  // namespace
}  // namespace zyk::testing
