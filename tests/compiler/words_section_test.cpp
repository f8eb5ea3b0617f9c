#include "compiler/words_section.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"

namespace zyk {
namespace {

using testing::CompilerFixture;

struct WordCase {
  const char* statement;
  const char* word;
  int value;  // -1: not defined
  int bits;
  std::vector<std::string> messages;
};

TEST(WordsSectionTest, StatementsDefineWordsWithTheirBits) {
  // Modifiers are combined: VERB and COMMAND give 0x0002 + 0x2000. TERMINATE sets all bits, REPEAT
  // adds none, and LAST_REFERENCE brings the NOUN bit with it. The fourteen modifiers of ALL set
  // fourteen bits, leaving 0x0020 and 0x8000 clear. An unknown modifier only warns and the word is
  // still defined. $8000 is read as a 16-bit number and so is negative, while 40000 is no 16-bit
  // number at all.
  const WordCase cases[] = {
      {"LAMP 12 NOUN;", "LAMP", 12, 0x0001, {}},
      {"GET 5 VERB COMMAND;", "GET", 5, 0x2002, {}},
      {"QUIT 99 VERB TERMINATE;", "QUIT", 99, 0xFFFF, {}},
      {"AGAIN 3 REPEAT VERB;", "AGAIN", 3, 0x0002, {}},
      {"IT 4 NOUN LAST_OBJECT;", "IT", 4, 0x8001, {}},
      {"IT 4 LAST_REFERENCE;", "IT", 4, 0x8001, {}},
      {"ALL 6 NOUN VERB EXPLATIVE ADJECTIVE ADVERB PREPOSITION INTERROGATIVE STAND-ALONE "
       "CONJUNCTION INTRANSITIVE IGNORE DEFINITION COMMAND SUBJECT;",
       "ALL",
       6,
       0x7FDF,
       {}},
      {"FOO 7 BLUE;", "FOO", 7, 0, {"%Illegal word modifier at line 2 - BLUE"}},
      {"FOO 3;", "FOO", 3, 0, {}},
      {"FOO $1F NOUN;", "FOO", 31, 1, {}},
      {"FOO 32767;", "FOO", 32767, 0, {}},
      {"FOO;", "FOO", -1, 0, {"?No lexical value for word at line 2"}},
      {"FOO X;", "FOO", -1, 0, {"?Illegal lexical value at line 2"}},
      {"FOO -1 NOUN;", "FOO", -1, 0, {"?Illegal word lexical value of -1 at line 2"}},
      {"FOO $8000;", "FOO", -1, 0, {"?Illegal word lexical value of -32768 at line 2"}},
      {"FOO 40000;", "FOO", -1, 0, {"?Illegal lexical value at line 2"}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.statement);
    CompilerFixture f;
    f.Compile(std::string("DEFINE WORDS;\n") + c.statement + "\n");
    uint16_t bits = 0;
    EXPECT_EQ(f.state->vocabulary.LookupWord(c.word, &bits), c.value);
    if (c.value >= 0) {
      EXPECT_EQ(bits, c.bits);
    }
    EXPECT_EQ(f.Messages(), c.messages);
  }
}

TEST(WordsSectionTest, RecoveryAndWarnings) {
  CompilerFixture f;
  // With true as the second argument the warning about SHINY is counted but not shown. INCLUDE is
  // obeyed here, not defined as a word, and takes the rest of its line as the file name, semicolon
  // included.
  f.Compile(
      "DEFINE WORDS;\n"
      "FOO X NOUN;BAR 2;\n"  // skipped up to its ";", the next statement is compiled
      "LAMP 1 SHINY;\n"
      "LAMP 2 VERB;\n"  // the first definition wins, silently
      "INCLUDE 3;\n",
      true);
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{"?Illegal lexical value at line 2",
                                                    "File does not exist - 3;.FNS at line 5"}));
  EXPECT_EQ(f.state->diagnostics.warningCount, 1);
  EXPECT_EQ(f.state->diagnostics.errorCount, 2);
  EXPECT_EQ(f.state->vocabulary.LookupWord("FOO"), -1);
  EXPECT_EQ(f.state->vocabulary.LookupWord("BAR"), 2);
  // Starts at 7 so that the 0 read back must come from the lookup.
  uint16_t bits = 7;
  EXPECT_EQ(f.state->vocabulary.LookupWord("LAMP", &bits), 1);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(f.state->vocabulary.wordCount(), 2);
}

TEST(WordsSectionTest, EndOfInputInsideTheStatementDefinesNothing) {
  // LAMP 1 NOUN is complete but for its semicolon and still defines nothing: a word is stored only
  // once its statement is closed.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"DEFINE WORDS;\nLAMP", {"?Unxpected end of source file at line 2"}},
      {"DEFINE WORDS;\nLAMP 1 NOUN", {"?Unxpected end of source file at line 2"}},
      {"DEFINE WORDS;\nLAMP X",
       {"?Illegal lexical value at line 2", "?Unxpected end of source file at line 2"}},
  };
  for (const auto& [source, messages] : cases) {
    SCOPED_TRACE(source);
    CompilerFixture f;
    f.Compile(source);
    EXPECT_EQ(f.Messages(), messages);
    EXPECT_EQ(f.state->vocabulary.LookupWord("LAMP"), -1);
  }
}

TEST(WordsSectionTest, OverlongWordIsReportedAndTheCompileGoesOn) {
  CompilerFixture f;
  f.Compile("DEFINE WORDS;\n" + std::string(250, 'W') + " 1;\nLAMP 2;\n");
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{"?Word longer than 248 characters at line 2"}));
  EXPECT_EQ(f.state->vocabulary.LookupWord("LAMP"), 2);
  EXPECT_EQ(f.state->vocabulary.wordCount(), 1);
}

}  // namespace
}  // namespace zyk
