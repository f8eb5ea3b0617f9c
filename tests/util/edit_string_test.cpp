/*
 * Checks EditString, which edits a text as a set of option bits asks. A table of named cases pins
 * down single options, their combinations and which one wins when two conflict; two further tests
 * cover NUL bytes and compare the two ways through the text on generated input.
 */
#include "util/edit_string.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

struct EditCase {
  const char* name;
  const char* input;
  uint16_t options;
  const char* expected;
};

// GoogleTest finds this overload by the parameter's type and prints the case's name in place of
// its raw contents.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditStringTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditStringTest, Edits) {
  const EditCase& c = GetParam();
  EXPECT_EQ(EditString(c.input, c.options), c.expected) << "input [" << c.input << "]";
}

// Options add up: 0x01BC is 0x0100 (protect quotes), 0x0080 (drop trailing), 0x0020 (upper case),
// 0x0010 (reduce blanks), 0x0008 (drop leading) and 0x0004 (drop controls). Blanks before a
// dropped final control are not trailing, so "a  \r" keeps both under 0x0084. Swapping square and
// round brackets with 0x0840 shows that a replaced bracket is not replaced again.
INSTANTIATE_TEST_SUITE_P(
    Table, EditStringTest,
    ::testing::Values(
        EditCase{"EmptyUnderEveryBit", "", 0xFFFF, ""}, EditCase{"EmptyUnderNoBit", "", 0x0000, ""},
        EditCase{"CommandLine", "  load\t  fox", 0x01BC, "LOAD FOX"},
        EditCase{"CommandLineKeepsQuotedText", "say \"Hi  there\"", 0x01BC, "SAY \"Hi  there\""},
        EditCase{"CommandLineUnclosedQuote", "say \"open  end  ", 0x01BC, "SAY \"open  end  "},
        EditCase{"OtherQuoteInsideQuotes", "x \"it's  fine\" y", 0x01BC, "X \"it's  fine\" Y"},
        EditCase{"DropControlsAndTrailing", "a  \r", 0x0084, "a  "},
        EditCase{"TrailingAfterReducing", "a  \r", 0x0094, "a "},
        EditCase{"TrailingOnly", "a   ", 0x0080, "a"},
        EditCase{"FileNameRoundToSquare", "my (game).fns", 0x7FFE, "MY[GAME].FNS"},
        EditCase{"FileNameCurlyToRound", "{x}", 0x7FFE, "(X)"},
        EditCase{"SquareAndRoundSwapped", "[a](b)", 0x0840, "(a)[b]"},
        EditCase{"SquareToRoundWinsOverCurly", "[a]", 0x0440, "(a)"},
        EditCase{"SquareToCurly", "[a]", 0x0400, "{a}"},
        EditCase{"CurlyToSquare", "{a}", 0x4000, "[a]"},
        EditCase{"CurlyToRoundWinsOverSquare", "{a}", 0x6000, "(a)"},
        EditCase{"RoundToSquareWinsOverCurly", "(a)", 0x1800, "[a]"},
        EditCase{"RoundToCurly", "(a)", 0x1000, "{a}"},
        EditCase{"UpperWinsOverLower", "AbC", 0x0220, "ABC"},
        EditCase{"LowerCase", "AbC", 0x0200, "abc"},
        EditCase{"ClearBit7", "\xC1\xE2", 0x0001, "Ab"},
        EditCase{"UpperLeavesBit7Letters", "\xE1", 0x0020, "\xE1"},
        EditCase{"DropControls",
                 "b\nc\x0C"
                 "d\re\x7F",
                 0x0004, "bcde"},
        EditCase{"DropBlanks", " \t a b ", 0x0002, "ab"},
        EditCase{"DropLeading", " \t a b ", 0x0008, "a b "},
        EditCase{"ReduceBlanks", "a \t b", 0x0010, "a b"},
        EditCase{"ReduceBlanksProtectsQuotes", "'a  b' c  d", 0x0110, "'a  b' c d"},
        EditCase{"ReduceBlanksWithoutQuotes", "'a  b' c  d", 0x0010, "'a b' c d"},
        EditCase{"HelpInputKeepsControls", " \x01 x", 0x00BC, "\x01 X"},
        EditCase{"SqueezeAll", " y e s ", 0xFFFF, "YES"}),
    [](const ::testing::TestParamInfo<EditCase>& tested) {
      // The name becomes part of the test's name, so it must be unique in the table and free of
      // blanks and punctuation.
      return std::string(tested.param.name);
    });

TEST(EditStringTest, NulBytesAreOrdinaryCharactersUnlessDropped) {
  // The explicit length 3 is needed because a string built from the bare literal would stop at the
  // NUL.
  std::string text("a\0b", 3);
  EXPECT_EQ(EditString(text, 0x0020), std::string("A\0B", 3));
  EXPECT_EQ(EditString(text, 0x0004), "ab");
}

// The line edits (source, command and help lines) take a faster way through the text; a
// bracket option, which changes nothing in texts without brackets, sends the same texts the
// general way. Both must agree on every mix of blanks, tabs, quotes, controls, case and bit 7.
TEST(EditStringTest, LineEditsAgreeWithTheGeneralEdit) {
  // The NUL is added as a single character, since inside the literal it would end the string.
  const std::string alphabet =
      std::string("aZ \t\"'@;=\r\n\x7f\x01") + '\0' + "\xa0\xa2\xa7\xe1\x89";
  // A fixed seed gives the same texts on every run, so a failure can be repeated. The sequence
  // runs on across the option sets, and each value is cut to 0 to 32767.
  uint32_t seed = 12345;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (uint16_t options :
       {edit::kSourceLine, edit::kCommandLine, edit::kHelpInput, uint16_t(edit::kReduceBlanks),
        uint16_t(edit::kDropControls | edit::kDropTrailing)}) {
    for (int n = 0; n < 3000; ++n) {
      std::string text;
      // Lengths run from 0 to 11, so the empty text is tried too.
      for (uint32_t length = next() % 12; length > 0; --length)
        text += alphabet[next() % alphabet.size()];
      EXPECT_EQ(EditString(text, options), EditString(text, options | edit::kSquareToRound))
          << "options " << options << " text " << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace zyk
