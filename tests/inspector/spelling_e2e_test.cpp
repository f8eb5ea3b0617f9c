// zykinfo --spell on a game with known typos in node texts, an item name, an item description
// and the prompt, beside words that its vocabulary and its word list GAME.DIC make correct.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::RunZykInfo;
using testing::TempDir;
using testing::ZykRun;

// Two typos are planted here: Whatt in the prompt and LAMPP in an item's name. PLUGH is no English
// word, but the vocabulary makes it correct where message 1 uses it.
const char* const kSource =
    "DEFINE PARAMETERS\n"
    "PROMPT = \"Whatt now? \" ;\n"
    "DEFINE WORDS ;\n"
    "PLUGH 30 VERB ;\n"
    "DEFINE MAP\n"
    "1 MESSAGE(0) = 1 N = 2 ;\n"
    "2 MESSAGE(0) = 2 S = 1 ;\n"
    "DEFINE ITEMS ;\n"
    "ME YOURSELF 1 PLAYER LOCATION = 1 ;\n"
    "LAMP BRASS LAMPP 2 LOCATION = 1 DESCRIPTION = 1 ;\n"
    "CHEST WOODEN CHEST 3 LOCATION = 2 DESCRIPTION = 2 ;\n";

const char* const kText =
    "1,You are in a sunny clearnig. Say plugh to leave; the door is marked X11.\n"
    "1,A brook murmers somewhere in the darkness.\n"
    "2,It costs one zorkmid to pass. Grimwald's lampp is out.\n"
    ".ITEMS\n"
    "1,A brass lamp.\n"
    "2,A hevy wooden chest.\n";

// The author's word list as an editor may leave it: a byte-order mark, CR LF, a blank line
// and a very long line.
const std::string kWordList =
    "\xEF\xBB\xBFzorkmid\r\n\r\n" + std::string(5000, 'x') + "\r\n  Grimwald  \r\n";

class SpellingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies may rely on both files
    // being there.
    if (!testing::HaveEnglishDictionary()) GTEST_SKIP() << testing::kNoDictionary;
    dir.Write("GAME.DAT", testing::CompileDataFile(kSource, kText));
    dir.Write("GAME.DIC", kWordList);
  }
  TempDir dir;
};

// Each typo once, at its message and line, with the intended word among the suggestions.
TEST_F(SpellingTest, FindsExactlyTheTypos) {
  ZykRun run = RunZykInfo(dir, {"--spell", "GAME"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
  struct Expected {
    std::string place;
    std::string word;
    std::string intended;
  };
  // The order is part of the check: messages by number, then the item, then the prompt. The word
  // hevy stands in text 2 under .ITEMS, which is reported as message 12289, not 2.
  const std::vector<Expected> expected = {
      {"message 1, line 1", "clearnig", "clearing"},
      {"message 1, line 2", "murmers", "murmurs"},
      {"message 12289, line 1", "hevy", "heavy"},
      {"item #2 (BRASS LAMPP)", "LAMPP", "LAMP"},
      {"prompt", "Whatt", "What"},
  };
  std::vector<std::string> lines;
  // Takes the text up to each line end; a last line without one would be dropped and make the
  // count below differ.
  for (size_t at = 0, end; (end = run.output.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(run.output.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), expected.size()) << run.output;
  for (size_t k = 0; k < expected.size(); ++k) {
    std::string head = expected[k].place + ": " + expected[k].word + " (suggestions: ";
    EXPECT_EQ(lines[k].rfind(head, 0), 0u) << lines[k];
    // The space and the comma hold the match to a whole word, so LAMP is not found inside LAMPP.
    EXPECT_NE(lines[k].find(" " + expected[k].intended + ","), std::string::npos) << lines[k];
  }
}

TEST_F(SpellingTest, JsonHoldsTheFindingsUnderSpelling) {
  ZykRun run = RunZykInfo(dir, {"--json", "--spell", "GAME"});
  EXPECT_EQ(run.status, 1);
  nlohmann::json document = nlohmann::json::parse(run.output);
  ASSERT_TRUE(document.contains("nodes"));
  // On a non-const document, [] adds a missing key as null, whose size is 0, so a lack of findings
  // fails at the size check before an element is read.
  const nlohmann::json& spelling = document["spelling"];
  ASSERT_EQ(spelling.size(), 5u) << spelling.dump();
  EXPECT_EQ(spelling[1]["place"], "message");
  EXPECT_EQ(spelling[1]["number"], 1);
  EXPECT_EQ(spelling[1]["line"], 2);
  // Columns count from 1: in "A brook murmers" the A is at 1, brook at 3 to 7 and the m at 9.
  EXPECT_EQ(spelling[1]["column"], 9);
  EXPECT_EQ(spelling[1]["word"], "murmers");
  EXPECT_LE(spelling[1]["suggestions"].size(), 5u);
  EXPECT_EQ(spelling[3]["place"], "item");
  EXPECT_EQ(spelling[3]["number"], 2);
  EXPECT_EQ(spelling[4]["place"], "prompt");
  // Without --spell the document has no such key.
  ZykRun plain = RunZykInfo(dir, {"--json", "GAME"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_FALSE(nlohmann::json::parse(plain.output).contains("spelling"));
}

TEST_F(SpellingTest, AMissingDictionaryNamesWhatToInstall) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string named;
  };
  // One name comes from the option, the other from the environment. The package name is the
  // dictionary name in lower case with a hyphen for the underscore: xx_YY gives hunspell-xx-yy.
  const std::vector<Case> cases = {
      {{"--spell", "--dict", "xx_YY", "GAME"}, {}, "apt-get install hunspell-xx-yy"},
      {{"--spell", "GAME"}, {"ZYK_SPELL_DICT=zz_QQ"}, "apt-get install hunspell-zz-qq"},
  };
  for (const Case& test : cases) {
    ZykRun run = RunZykInfo(dir, test.args, test.env);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find(test.named), std::string::npos) << run.errors;
  }
}

// Uses no fixture, so it runs without an English dictionary too. JUNK.DAT exists but holds no
// game, while MISSING has no file at all.
TEST(SpellingOptionsTest, BadInputIsRefusedAsByEveryOption) {
  TempDir dir;
  dir.Write("JUNK.DAT", "not a data file");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--spell", "JUNK"}, "is not a game data file"},
      {{"--spell", "MISSING"}, "cannot open"},
      {{"--dict", "en_US", "JUNK"}, "option --dict needs --spell"},
      {{"--spell", "--dict"}, "option --dict needs a dictionary name"},
  };
  for (const Case& test : cases) {
    ZykRun run = RunZykInfo(dir, test.args);
    EXPECT_EQ(run.status, 2) << test.args[0];
    EXPECT_NE(run.errors.find(test.error), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace zyk
