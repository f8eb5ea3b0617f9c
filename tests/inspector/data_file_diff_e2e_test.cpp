// zykinfo --diff OLD GAME on pairs made from the example game by one change each: exactly that
// change is reported, with the exit status of diff; --json gives it as data; with --spell only
// the words new since OLD are checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::ReadExample;
using testing::RunZykInfo;
using testing::TempDir;
using testing::ZykRun;

// `text` with its one occurrence of `from` replaced by `to`.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
  // A change that matches nowhere, or in two places, fails the test here instead of showing up
  // later as a puzzling report.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // If `from` is missing, at + 1 wraps round to 0 and this search finds nothing either, so just
  // the check above fails.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  // Needed because replace throws when its position is npos.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Both files are held whole, the untouched one too, so each entry can be compiled by itself.
struct OneChange {
  const char* what;
  std::string source;  // CAVE.FNS changed
  std::string text;    // CAVE.TXT changed
  std::string report;  // the whole report
};

// The order matters: the JSON test picks the exit change by index 0 and the message change by
// index 4, so new entries belong at the end.
std::vector<OneChange> OneChanges() {
  const std::string source = ReadExample("CAVE.FNS");
  const std::string text = ReadExample("CAVE.TXT");
  // The reports use the tool's own order of flags, not the source's: LIGHT STREAM WATER comes back
  // as LIGHT WATER STREAM.
  return {
      {"an exit", Changed(source, "W = 4 D = *6", "W = 4 D = 6"), text,
       "node 5: exit D: *6 -> 6\n"},
      {"a flag", Changed(source, "3  LIGHT STREAM WATER", "3  LIGHT STREAM"), text,
       "node 3: flags: LIGHT WATER STREAM -> LIGHT STREAM\n"},
      {"an item's place", Changed(source, "RUSTY LOCATION = 3", "RUSTY LOCATION = 1"), text,
       "item #3 (RUSTY KEY): LOCATION: 3 -> 1\n"},
      {"a word", Changed(source, "AGAIN    98 REPEAT ;", "AGAIN    98 REPEAT ;\nXYZZY 40 VERB ;"),
       text, "word XYZZY: added: 40 VERB\n"},
      {"a message line", source, Changed(text, "brook murmurs", "brook whispers"),
       "message 1, line 2: changed\n"
       "  - and a brook murmurs somewhere to the east.\n"
       "  + and a brook whispers somewhere to the east.\n"},
  };
}

class DiffTest : public ::testing::Test {
 protected:
  // Runs before each test, so OLD.DAT is the unchanged example unless a test writes over it, as
  // the spelling test does.
  void SetUp() override { dir.Write("OLD.DAT", testing::ExampleDataFile()); }
  TempDir dir;
};

// The two names differ while the contents are equal, so the names alone must not count as a
// difference.
TEST_F(DiffTest, EqualFilesGiveExitZeroAndNothing) {
  dir.Write("CAVE.DAT", testing::ExampleDataFile());
  ZykRun run = RunZykInfo(dir, {"--diff", "OLD.DAT", "CAVE"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

TEST_F(DiffTest, OneChangeIsReportedAsExactlyThat) {
  for (const OneChange& change : OneChanges()) {
    // NEW.DAT is overwritten in each round while OLD.DAT stays, so the changes never add up.
    dir.Write("NEW.DAT", testing::CompileDataFile(change.source, change.text));
    ZykRun run = RunZykInfo(dir, {"--diff", "OLD", "NEW"});
    // As with diff, 1 means that differences were found and is no failure, hence the empty error
    // output.
    EXPECT_EQ(run.status, 1) << change.what;
    EXPECT_EQ(run.output, change.report) << change.what;
    EXPECT_EQ(run.errors, "") << change.what;
  }
}

TEST_F(DiffTest, JsonGivesTheChangesAsData) {
  std::vector<OneChange> changes = OneChanges();
  // Source of one entry with the text of another: the pair differs in one node and one message,
  // which must land in separate arrays, "changes" and "messages".
  dir.Write("NEW.DAT", testing::CompileDataFile(changes[0].source, changes[4].text));
  ZykRun run = RunZykInfo(dir, {"--diff", "OLD", "--json", "NEW"});
  EXPECT_EQ(run.status, 1);
  nlohmann::json document = nlohmann::json::parse(run.output);
  EXPECT_EQ(document["old"], "OLD.DAT");
  EXPECT_EQ(document["new"], "NEW.DAT");
  EXPECT_EQ(document["equal"], false);
  ASSERT_EQ(document["changes"].size(), 1u);
  const nlohmann::json& node = document["changes"][0];
  EXPECT_EQ(node["kind"], "node");
  // The key is a string, "5", whereas a message's number below is a JSON number.
  EXPECT_EQ(node["key"], "5");
  EXPECT_EQ(node["change"], "changed");
  EXPECT_EQ(node["fields"][0]["field"], "exit D");
  EXPECT_EQ(node["fields"][0]["old"], "*6");
  EXPECT_EQ(node["fields"][0]["new"], "6");
  ASSERT_EQ(document["messages"].size(), 1u);
  const nlohmann::json& message = document["messages"][0];
  EXPECT_EQ(message["number"], 1);
  EXPECT_EQ(message["lines"][0]["line"], 2);
  EXPECT_EQ(message["lines"][0]["old"], "and a brook murmurs somewhere to the east.");
  EXPECT_EQ(message["lines"][0]["new"], "and a brook whispers somewhere to the east.");
}

TEST_F(DiffTest, SpellChecksOnlyTheWordsNewSinceOld) {
  if (!testing::HaveEnglishDictionary()) GTEST_SKIP() << testing::kNoDictionary;
  // A typo that was there before and one that is new: only the new one is found.
  std::string text = Changed(ReadExample("CAVE.TXT"), "It is too dark", "It is too drak");
  // Replaces the OLD.DAT of SetUp, so that "drak" stands in both files and "Takne" in the new one
  // alone.
  dir.Write("OLD.DAT", testing::CompileDataFile(ReadExample("CAVE.FNS"), text));
  dir.Write("NEW.DAT",
            testing::CompileDataFile(ReadExample("CAVE.FNS"), Changed(text, "Taken.", "Takne.")));
  ZykRun run = RunZykInfo(dir, {"--diff", "OLD", "--spell", "NEW"});
  EXPECT_EQ(run.status, 1);
  // The match stops before the suggestions, which depend on the dictionary installed.
  EXPECT_NE(run.output.find("message 8192, line 1: Takne (suggestions: "), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("drak"), std::string::npos) << run.output;
}

// Status 2 keeps failure apart from 1, "the files differ", and nothing may reach the standard
// output, where a script would take it for a report.
TEST_F(DiffTest, BadInputOnEitherSideEndsWithExitTwo) {
  dir.Write("JUNK.DAT", "not a data file at all");
  dir.Write("CAVE.DAT", testing::ExampleDataFile());
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // JUNK stands once on each side, so both files must be checked. With CAVE alone, --diff takes it
  // as the old file and no game is left to compare.
  const std::vector<Case> cases = {
      {{"--diff", "JUNK", "CAVE"}, "JUNK.DAT is not a game data file"},
      {{"--diff", "CAVE", "JUNK"}, "JUNK.DAT is not a game data file"},
      {{"--diff", "MISSING", "CAVE"}, "cannot open MISSING.DAT"},
      {{"--diff", "CAVE"}, "no data file given"},
      {{"--diff", "OLD", "--nodes", "CAVE"}, "option --diff goes with --spell and --json only"},
  };
  for (const Case& test : cases) {
    ZykRun run = RunZykInfo(dir, test.args);
    EXPECT_EQ(run.status, 2) << test.error;
    EXPECT_EQ(run.output, "") << test.error;
    EXPECT_NE(run.errors.find(test.error), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace zyk
