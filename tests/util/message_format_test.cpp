/*
 * Checks how a line of message text is taken apart. SplitMessageLine cuts at the first comma,
 * reads the field before it as a number, adds the base it is given and trims the end of the text.
 * DirectiveBase supplies such a base for a directive line, and ReadMessageNumber reads a number
 * field alone. The splitting cases are rows of a parameterized test, so each one passes or fails
 * under its own name.
 */
#include "util/message_format.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

// One line to split and what should come out. For a status other than Ok, number and text are
// fillers that are not compared.
struct SplitCase {
  const char* name;
  const char* line;
  int base;
  MessageLine::Status status;
  int number;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. Failures then show the case name.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitMessageLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMessageLineTest, Splits) {
  const SplitCase& c = GetParam();
  MessageLine message = SplitMessageLine(c.line, c.base);
  EXPECT_EQ(message.status, c.status);
  if (c.status != MessageLine::Status::Ok) return;
  EXPECT_EQ(message.number, c.number);
  EXPECT_EQ(message.text, c.text);
}

using Status = MessageLine::Status;

// The range is checked after the base is added: -1 with base 0x2FFF gives 0x2FFE and passes, while
// -1 with base 0 and 1 with base 0x7FFF (32768) are refused. A line without a comma is
// MissingNumber even if it is all digits; a comma after an empty or unreadable field is
// IllegalNumber.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitMessageLineTest,
    ::testing::Values(SplitCase{"Plain", "12,The hall.", 0, Status::Ok, 12, "The hall."},
                      SplitCase{"BaseAdded", "5,Text", 0x1FFF, Status::Ok, 0x1FFF + 5, "Text"},
                      SplitCase{"FirstCommaOnly", "1,a,b", 0, Status::Ok, 1, "a,b"},
                      SplitCase{"TrailingBlanksAndTabsGo", "1, lead kept \t ", 0, Status::Ok, 1,
                                " lead kept"},
                      SplitCase{"EmptyText", "3,", 0, Status::Ok, 3, ""},
                      SplitCase{"HexNumber", "$10,x", 0, Status::Ok, 16, "x"},
                      SplitCase{"NegativeWithBase", "-1,x", 0x2FFF, Status::Ok, 0x2FFE, "x"},
                      SplitCase{"HighestNumber", "32767,x", 0, Status::Ok, 32767, "x"},
                      SplitCase{"LeadingZeros", "000012,x", 0, Status::Ok, 12, "x"},
                      SplitCase{"PastTheHighest", "32768,x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"SixDigitsPast", "100000,x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"DigitsThenText", "12a,x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"NoComma", "12 The hall", 0, Status::MissingNumber, 0, ""},
                      SplitCase{"DigitsOnly", "123", 0, Status::MissingNumber, 0, ""},
                      SplitCase{"EmptyField", ",x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"BlankInField", "1 ,x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"NegativeSum", "-1,x", 0, Status::IllegalNumber, 0, ""},
                      SplitCase{"SumPastTheHighest", "1,x", 0x7FFF, Status::IllegalNumber, 0, ""},
                      SplitCase{"HexBeyondFFFF", "$10000,x", 0, Status::IllegalNumber, 0, ""}),
    [](const ::testing::TestParamInfo<SplitCase>& tested) {
      // GoogleTest makes this part of the test's name, so the case names must be unique and free
      // of blanks and punctuation.
      return std::string(tested.param.name);
    });

// Apart from .RESET, a base is one below the first number of its block: after .FIRST, message 1
// becomes 0x1FFF + 1 = 0x2000. The whole line must match, so small letters or a trailing blank
// give no base, while IsDirectiveLine accepts ".anything".
TEST(MessageFormatTest, DirectivesAndTheirBases) {
  EXPECT_EQ(DirectiveBase(".RESET"), 0);
  EXPECT_EQ(DirectiveBase(".FIRST"), 0x1FFF);
  EXPECT_EQ(DirectiveBase(".ITEMS"), 0x2FFF);
  EXPECT_EQ(DirectiveBase(".LONG"), 0x3FFF);
  EXPECT_EQ(DirectiveBase(".SHORT"), 0x5FFF);
  EXPECT_FALSE(DirectiveBase(".short").has_value());
  EXPECT_FALSE(DirectiveBase(".FIRST ").has_value());
  EXPECT_FALSE(DirectiveBase(".INCLUDE X").has_value());
  EXPECT_TRUE(IsDirectiveLine(".anything"));
  EXPECT_FALSE(IsDirectiveLine("1,.x"));
  EXPECT_FALSE(IsDirectiveLine(""));
}

TEST(MessageFormatTest, NumberField) {
  EXPECT_EQ(ReadMessageNumber("0"), 0);
  EXPECT_EQ(ReadMessageNumber("-32768"), -32768);
  // Four hexadecimal digits are taken as a signed 16-bit word, so $FFFF is -1, while decimal 32768
  // is refused.
  EXPECT_EQ(ReadMessageNumber("$FFFF"), -1);
  EXPECT_FALSE(ReadMessageNumber("32768").has_value());
  EXPECT_FALSE(ReadMessageNumber("").has_value());
  EXPECT_FALSE(ReadMessageNumber("+1").has_value());
  // One record holds the number, the length byte and 79 text bytes.
  EXPECT_EQ(kTextBytes, 2 + 1 + kTextCapacity);
  EXPECT_EQ(kIndexBytes, 6554);
}

}  // namespace
}  // namespace zyk
