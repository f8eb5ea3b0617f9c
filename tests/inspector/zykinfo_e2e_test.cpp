// The zykinfo binary on the example game and on bad command lines and files: what it prints,
// on which stream, and its exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::ExampleDataFile;
using zyk::testing::RunZykInfo;
using zyk::testing::TempDir;

// Runs the zykinfo binary in a temporary directory and compares its exit status, standard output
// and standard error with expected texts. The fixture writes the example game before each test;
// tests that need other records compile a small game from source strings or write raw bytes beside
// it, and the last test builds its game with zyk itself. A view that could be shown ends with
// status 0, findings of --check with 1, and a bad command line or a file that is no data file with
// 2. JSON output is parsed first, so those tests compare values and not layout.
size_t Lines(const std::string& text) {
  size_t count = 0;
  // Counts newline characters, so a text without a final newline counts one less. An expected
  // count of 1 therefore also demands that the error line is ended.
  for (char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

class ZykInfoTest : public ::testing::Test {
 protected:
  // The name on disk is lower case while tests ask for "CAVE" as well as "cave", without the
  // extension. GoogleTest builds a new fixture object for each test, so what one test adds to dir
  // does not reach the next.
  void SetUp() override { dir.Write("cave.dat", ExampleDataFile()); }
  TempDir dir;
};

TEST_F(ZykInfoTest, SummaryOfTheExampleGame) {
  // Any case on disk, ".DAT" added.
  testing::ZykRun run = RunZykInfo(dir, {"CAVE"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // The size comes from the data itself, while the table row below is matched with its exact
  // column spacing, so a change of column widths fails here.
  EXPECT_NE(run.output.find("File size: " + std::to_string(ExampleDataFile().size()) + " bytes"),
            std::string::npos);
  EXPECT_NE(run.output.find("Words          768       576         2  WordsSize"),
            std::string::npos);
  EXPECT_NE(run.output.find("Prompt:      \"What now? \""), std::string::npos);
  EXPECT_NE(run.output.find("Menu entries:    5"), std::string::npos);
  EXPECT_NE(run.output.find("Text: plain"), std::string::npos);
}

TEST_F(ZykInfoTest, EveryViewWorksOnTheExampleGame) {
  struct View {
    std::vector<std::string> args;
    std::string expected;
  };
  // The expected text is searched for in the output, not compared with the whole of it. The first
  // two entries run the same command to look for two different lines.
  const std::vector<View> views = {
      {{"--nodes", "cave"}, "  Exits: N=0 S=0 E=0 W=4 U=-112 D=*6 NE=-112"},
      {{"--nodes", "cave"}, "  MESSAGE(0) 6: You are in the treasure vault."},
      {{"--words", "cave"}, "QUIT          99  TERMINATE"},
      {{"--items", "cave"}, "    CONTAINED: #5 GOLD COIN"},
      {{"--menu", "cave"}, "FLAGS=36(SINGLE_DIRECT CHECK_LIGHT)"},
      {{"--messages", "cave"}, "12292,A short sword with a notched blade."},
      {{"--message", "1", "cave"}, "and a brook murmurs somewhere to the east."},
  };
  for (const View& view : views) {
    testing::ZykRun run = RunZykInfo(dir, view.args);
    EXPECT_EQ(run.status, 0) << view.args[0];
    EXPECT_EQ(run.errors, "") << view.args[0];
    // The whole output goes into the failure message, since a missing line says nothing about what
    // was printed in its place.
    EXPECT_NE(run.output.find(view.expected), std::string::npos) << view.args[0] << "\n"
                                                                 << run.output;
  }
}

TEST_F(ZykInfoTest, OneWordRecordIsARecord) {
  dir.Write("ONE.DAT", testing::CompileDataFile("DEFINE WORDS;\nLAMP 12 NOUN;", "1,A lamp."));
  // The newline in the expected text matters: without it "1 in 1 records" would match too, and the
  // singular would go untested.
  EXPECT_NE(RunZykInfo(dir, {"ONE"}).output.find("Word entries:    1 in 1 record\n"),
            std::string::npos);
}

// Two views or more: each after a heading of its own.
TEST_F(ZykInfoTest, SeveralViewsEachHaveAHeading) {
  testing::ZykRun run = RunZykInfo(dir, {"--nodes", "--words", "--message", "1", "cave"});
  EXPECT_EQ(run.status, 0);
  // Matching at the very start shows that no blank line stands before the first heading; the two
  // searches below demand one before each later heading.
  EXPECT_TRUE(run.output.starts_with("Nodes:\nNode 1\n")) << run.output.substr(0, 40);
  EXPECT_NE(run.output.find("\n\nWords:\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n\nMessage 1:\n"), std::string::npos);
  // A single view starts directly with its content, so output that is piped on holds no heading.
  EXPECT_TRUE(RunZykInfo(dir, {"--nodes", "cave"}).output.starts_with("Node 1\n"));
}

TEST_F(ZykInfoTest, CheckFindsNothingInTheExampleGame) {
  testing::ZykRun run = RunZykInfo(dir, {"--check", "cave"});
  EXPECT_EQ(run.status, 0);
  // A clean game prints nothing at all, which lets a script go by the status or by the empty
  // output.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

TEST_F(ZykInfoTest, JsonHasTheDocumentedKeys) {
  testing::ZykRun run = RunZykInfo(dir, {"--json", "cave"});
  // An assertion that stops the test, because parse throws on text that is not JSON and would hide
  // the real failure.
  ASSERT_EQ(run.status, 0);
  nlohmann::json document = nlohmann::json::parse(run.output);
  std::vector<std::string> names;
  for (const auto& segment : document["segments"]) names.push_back(segment["name"]);
  // Comparing whole vectors fixes the number and the order of the segments as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"Header", "Nodes", "Words", "Items", "Names", "Menu",
                                             "Text", "Index"}));
  EXPECT_EQ(document["nodes"][0]["exits"]["N"], 2);
  EXPECT_EQ(document["nodes"][0]["items"], (std::vector<int>{1, 2}));
  EXPECT_EQ(document["nodes"][0]["messages"], (std::vector<int>{1, 0}));
  EXPECT_EQ(document["words"][0]["word"], "NORTH");
  // JSON has no hexadecimal numbers, so the document holds this as 258 (1 * 256 + 2).
  EXPECT_EQ(document["words"][0]["bits"], 0x0102);
  EXPECT_EQ(document["items"][1]["name"], "BRASS LAMP");
  EXPECT_EQ(document["items"][1]["location"], 1);
  EXPECT_EQ(document["menu"][0].size(), 11u);
  EXPECT_EQ(document["messages"][0]["text"],
            "You are in a sunny clearing in a forest. A path leads north up a low hill,\n"
            "and a brook murmurs somewhere to the east.");
  EXPECT_TRUE(document["problems"].empty());
}

TEST_F(ZykInfoTest, JsonTextsAreLatin1AndDescrambled) {
  // A scrambled game whose texts hold 8-bit codes and characters JSON must escape.
  dir.Write("LATIN.DAT", testing::CompileDataFile(
                             "DEFINE PARAMETERS\nDECRYPT ;\nDEFINE MAP\n1 MESSAGE(0) = 1 ;\n"
                             "DEFINE ITEMS ;\nME CAF\xC9 1 PLAYER LOCATION = 1 ;\n",
                             "1,Caf\xE9 \"au\" lait\\\r\n1,second\tline\r\n"));
  testing::ZykRun run = RunZykInfo(dir, {"--json", "latin"});
  ASSERT_EQ(run.status, 0) << run.errors;
  nlohmann::json document = nlohmann::json::parse(run.output);
  EXPECT_TRUE(document["scrambled"]);
  // The byte E9 must arrive as the character U+00E9, in valid UTF-8, or the parser would already
  // have thrown. The line end between the two lines of message 1 becomes a single newline, and the
  // one after the last line is dropped.
  EXPECT_EQ(document["messages"][0]["text"], "Caf\u00e9 \"au\" lait\\\nsecond\tline");
  EXPECT_EQ(document["items"][0]["name"], "CAF\u00c9");
}

// Every view shows what the record holds: each reading of a word that a character and an
// object read differently, the names of named values, both words of a menu value, and the
// whole spare chain, its all-zero last record too.
TEST_F(ZykInfoTest, EveryViewShowsWhatTheRecordsHold) {
  // ITEMS = 6 reserves six item records and four are defined, which leaves records 5 and 6 spare.
  // SOUTH and BOOK both have number 2, so a menu value of 2 has two words.
  dir.Write("HOLDS.DAT",
            testing::CompileDataFile(
                "DEFINE PARAMETERS\nITEMS = 6 ;\nDEFINE WORDS ;\nSOUTH 2 VERB STAND-ALONE ;\n"
                "LOOK 7 VERB ;\nDEFINE MAP\n1 MESSAGE(0) = 1 ;\nDEFINE ITEMS ;\n"
                "ME YOURSELF 1 PLAYER LOCATION = 1 DISPOSITION = GOOD ATTACK_MODE = 2 "
                "PLACE = ANY ;\nBOOK 2 LOCATION = 1 ;\nOGRE 3 LOCATION = 1 DISPOSITION = BAD ;\n"
                "DOOR 4 LOCATION = 1 BLOCK = N POINTS = 7 ;\n"
                "DEFINE MENU\nLOOK BOOK 0 0 0 0 0 10 0 0 NO_PARSE ;\n",
                "1,A room.\r\n"));
  // The leading spaces and the final newline make each entry match a whole line, so an extra
  // attribute at its end fails too. The POINTER values follow the items at location 1 from 1 to 2,
  // and from 3 to 4; DOOR is the last and shows none.
  const std::vector<std::string> items = {
      "  #1 YOURSELF  [PLAYER]  DISPOSITION=GOOD ATTACK_MODE=2 PLACE=ANY LOCATION=1 POINTER=2\n",
      "  #3 OGRE  POINTS=256/DISPOSITION=BAD LOCATION=1 POINTER=4\n",
      "  #4 DOOR  BLOCK=N POINTS/ATTACK_MODE=7 LOCATION=1\n",
      "\nSpare item records: 2\n",
  };
  testing::ZykRun run = RunZykInfo(dir, {"--items", "holds"});
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const std::string& line : items) EXPECT_NE(run.output.find(line), std::string::npos) << line;
  EXPECT_NE(RunZykInfo(dir, {"holds"}).output.find("Items:           4 (records 1 to 6, 2 spare)"),
            std::string::npos);
  EXPECT_NE(RunZykInfo(dir, {"--menu", "holds"}).output.find(" VALUE2=2(SOUTH/BOOK) "),
            std::string::npos);

  run = RunZykInfo(dir, {"--json", "holds"});
  ASSERT_EQ(run.status, 0) << run.errors;
  nlohmann::json document = nlohmann::json::parse(run.output);
  std::vector<int> spare;
  for (const auto& item : document["items"]) {
    if (item["spare"]) spare.push_back(item["number"]);
  }
  EXPECT_EQ(spare, (std::vector<int>{5, 6}));
  // Index 2 is item number 3, because the array starts at item 1.
  const nlohmann::json& ogre = document["items"][2];
  EXPECT_EQ(ogre["attributes"][0], "POINTS=256/DISPOSITION=BAD");
  // Both readings are of the same word 20: as POINTS it is 256, as DISPOSITION it is 1, since 256
  // is 1 * 256 + 0. JSON objects compare equal in any key order, but an added key, such as a
  // value_name for POINTS, would fail.
  EXPECT_EQ(ogre["readings"][0], nlohmann::json::parse(R"([
      {"word": 20, "name": "POINTS", "value": 256},
      {"word": 20, "name": "DISPOSITION", "value": 1, "value_name": "BAD"}])"));
  // The two lists run in parallel, one list of readings for each attribute text.
  EXPECT_EQ(ogre["readings"].size(), ogre["attributes"].size());

  ASSERT_EQ(RunZykInfo(dir, {"--html", "HOLDS.HTML", "holds"}).status, 0);
  std::string page = dir.Read("HOLDS.HTML");
  // The angle brackets around SOUTH/BOOK demand that it is the complete text between two tags, not
  // a part of a longer one.
  for (const char* shown : {"POINTS=256/DISPOSITION=BAD", "DISPOSITION=GOOD", "BLOCK=N",
                            ">SOUTH/BOOK<", "Spare item records: 2<"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
}

TEST_F(ZykInfoTest, HelpAndVersion) {
  testing::ZykRun help = RunZykInfo(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(help.output.rfind("Usage: zykinfo [OPTIONS] FILE\n", 0), 0u);
  EXPECT_NE(help.output.find("--check"), std::string::npos);
  testing::ZykRun version = RunZykInfo(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("zykinfo ", 0), 0u);
  // The version of the tool, as zyk gives it.
  testing::ZykRun zyk = testing::RunZyk(dir, {"--version"});
  // Cuts off "zykinfo " (8 characters) and "zyk " (4 characters) and compares the rest, so the two
  // tools cannot drift apart in version.
  EXPECT_EQ(version.output.substr(8), zyk.output.substr(4));
}

TEST_F(ZykInfoTest, BadCommandLinesGiveOneErrorLineAndStatusTwo) {
  // No arguments, an unknown option, a missing and a non-numeric message number, two files, a file
  // that does not exist with and without its extension, and an option given twice, once with
  // differing values and once after the file name.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"--bogus", "cave"},
      {"--message"},
      {"--message", "x", "cave"},
      {"cave", "more"},
      {"missing"},
      {"--nodes", "MISSING.DAT"},
      {"--message", "3", "--message", "4", "cave"},
      {"--nodes", "cave", "--nodes"}};
  for (const auto& args : commandLines) {
    testing::ZykRun run = RunZykInfo(dir, args);
    // An empty argument list has no first element to read, so it gets a name of its own in failure
    // messages.
    std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.output, "") << shown;
    EXPECT_EQ(Lines(run.errors), 1u) << shown << ": " << run.errors;
    EXPECT_EQ(run.errors.rfind("zykinfo: ", 0), 0u) << shown;
  }
}

TEST_F(ZykInfoTest, FilesThatAreNoDataFileGiveStatusTwo) {
  dir.Write("EMPTY.DAT", "");
  dir.Write("TEXT.DAT", "1,This is a message text file, renamed.\r\n2,Another line of it.\r\n");
  // Both files have the right extension, so the refusal has to come from their content.
  for (const char* name : {"EMPTY", "TEXT"}) {
    // With --check a status of 1 means findings in a game; a file that is no game at all must give
    // 2 there as well.
    for (const char* option : {"--nodes", "--check", "--json"}) {
      testing::ZykRun run = RunZykInfo(dir, {option, name});
      EXPECT_EQ(run.status, 2) << name << " " << option;
      EXPECT_NE(run.errors.find("is not a game data file"), std::string::npos)
          << name << " " << option;
    }
  }
}

TEST_F(ZykInfoTest, TruncatedFileShowsWhatItCanAndTellsWhatNot) {
  // The text segment starts at 3526 and is 1312 bytes long, so it would end at 4838. Cut at 4000,
  // the file keeps only its first 474 bytes, while the nodes are still there to be shown.
  dir.Write("CUT.DAT", ExampleDataFile().substr(0, 4000));
  testing::ZykRun run = RunZykInfo(dir, {"--nodes", "CUT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Node 6"), std::string::npos);
  EXPECT_NE(
      run.errors.find("Text at offset 3526: the segment's 1312 bytes pass the end of the file"),
      std::string::npos)
      << run.errors;
  // The same trouble is a finding here: it goes to standard output with status 1, where the view
  // above put it on standard error and kept status 0.
  testing::ZykRun check = RunZykInfo(dir, {"--check", "CUT"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.output.find("pass the end of the file"), std::string::npos);
}

// A message text saved as UTF-8 compiles as it is; --check names each line that holds it,
// as it names the other author mistakes, and the Latin-1 line passes (the UTF-8 found after
// a long plain run as well as at the start).
TEST(ZykInfoTextTest, CheckNamesEachLineOfUtf8Text) {
  TempDir dir;
  dir.Write("GAME.FNS",
            "DEFINE MAP\n1 MESSAGE(0) = 1 ;\nDEFINE ITEMS ;\n"
            "ME YOURSELF 1 PLAYER LOCATION = 1 ;\n");
  dir.Write("GAME.TXT",
            "1,Un caf\xC3\xA9,\r\n1,caf\xE9 en Latin-1 and a long plain run after it,\r\n"
            "1,Five euros and not one more: 5 \xE2\x82\xAC.\r\n");
  ASSERT_EQ(testing::RunZyk(dir, {"C", "GAME", "/N"}).status, 0);
  testing::ZykRun run = RunZykInfo(dir, {"--check", "GAME"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "message 1 line 1: UTF-8 text, the game shows its bytes\n"
            "message 1 line 3: UTF-8 text, the game shows its bytes\n");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace zyk
