/*
 * Checks the small text helpers for dates, times, versions, reals, numbers and right-aligned
 * counters. Most tests compare fixed inputs with fixed strings. The two fast paths are held
 * against slower equivalents over long runs: ParseNumber against a digit loop, and
 * RightAlignedCounter against AppendRightAligned. A change to either helper of a pair must keep
 * both in step.
 */
#include "util/text_utils.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

// The year is taken modulo 100 and not padded, so 2005 ends in "5" and 2000 in "0"; the day always
// has two digits.
TEST(TextUtilsTest, DateString) {
  EXPECT_EQ(DateString({1988, 3, 5, 0, 0}), "05-Mar-88");
  EXPECT_EQ(DateString({2005, 3, 5, 0, 0}), "05-Mar-5");
  EXPECT_EQ(DateString({2026, 12, 20, 0, 0}), "20-Dec-26");
  EXPECT_EQ(DateString({2000, 1, 31, 0, 0}), "31-Jan-0");
}

// Hours 0 and 12 both show as 12, with AM and PM telling them apart, and 13 shows as 1. Only the
// minutes are padded.
TEST(TextUtilsTest, TimeString) {
  EXPECT_EQ(TimeString({1988, 1, 1, 0, 5}), "12:05 AM");
  EXPECT_EQ(TimeString({1988, 1, 1, 11, 59}), "11:59 AM");
  EXPECT_EQ(TimeString({1988, 1, 1, 12, 0}), "12:00 PM");
  EXPECT_EQ(TimeString({1988, 1, 1, 13, 7}), "1:07 PM");
  EXPECT_EQ(TimeString({1988, 1, 1, 15, 7}), "3:07 PM");
}

// The minor number is written as it stands, so 0 gives "5.0" and not "5.00".
TEST(TextUtilsTest, SystemVersionString) {
  EXPECT_EQ(SystemVersionString({3, 30}), "MSDOS V3.30");
  EXPECT_EQ(SystemVersionString({5, 0}), "MSDOS V5.0");
}

TEST(TextUtilsTest, RealToString) {
  EXPECT_EQ(RealToString(84), "84");
  EXPECT_EQ(RealToString(2.5), "2.5");
  EXPECT_EQ(RealToString(0.125), "0.125");
  EXPECT_EQ(RealToString(-3), "-3");
  EXPECT_EQ(RealToString(0), "0");
  EXPECT_EQ(RealToString(13108), "13108");
}

// value is compared only when valid is true; the refused rows carry 0 as a filler.
struct NumberCase {
  const char* text;
  bool valid;
  int16_t value;
};

// Decimal text must lie in -32768 to 32767, but hexadecimal may use all 16 bits: "$8000" is
// -32768, though "32768" is refused. A minus sign may stand before the '$', as in "-$10" for -16.
TEST(TextUtilsTest, ParseNumber) {
  const NumberCase cases[] = {
      {"0", true, 0},           {"12", true, 12},        {"32767", true, 32767},
      {"32768", false, 0},      {"-1", true, -1},        {"-32767", true, -32767},
      {"-32768", true, -32768}, {"$1F", true, 31},       {"$1f", true, 31},
      {"$7FFF", true, 32767},   {"$8000", true, -32768}, {"$FFFF", true, -1},
      {"$10000", false, 0},     {"-32769", false, 0},    {"-$10", true, -16},
      {"$", false, 0},          {"-", false, 0},         {"", false, 0},
      {"1A", false, 0},         {"+1", false, 0},        {"00012", true, 12},
      {"$G", false, 0},         {"1 ", false, 0},        {"9999", true, 9999},
      {"0x1", false, 0},        {"7-", false, 0},
  };
  for (const NumberCase& c : cases) {
    auto value = ParseNumber(c.text);
    EXPECT_EQ(value.has_value(), c.valid) << c.text;
    if (value && c.valid) {
      EXPECT_EQ(*value, c.value) << c.text;
    }
  }
}

// Four and five digits are read a word at a time: every such text, and each with one of its
// bytes made a near miss of a digit, reads as a plain loop over the digits reads it.
TEST(TextUtilsTest, ParseNumberOfFourAndFiveBytesReadsAsTheDigitLoop) {
  // Text that is empty, longer than five bytes or does not begin with a digit goes to
  // ParseOtherNumber, so the loop is a reference for the digit path alone. Five digits reach at
  // most 99999, which an int holds, so the limit can wait until after the loop.
  auto plainLoop = [](std::string_view text) -> std::optional<int16_t> {
    if (text.empty() || text.size() > 5 || text[0] < '0' || text[0] > '9') {
      return ParseOtherNumber(text);
    }
    int value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 32767) return std::nullopt;
    return static_cast<int16_t>(value);
  };
  // '/' and ':' are the neighbours of '0' and '9'. \xB0 and \xB9 are those digits with the top bit
  // set, and 'p' is '0' with 0x40 added: bytes that a test on several bytes at once could take for
  // digits.
  const char misses[] = {'/', ':', ' ', '\0', '-', '$', 'A', '\x80', '\xB0', '\xB9', '\xFF', 'p'};
  for (int width : {4, 5}) {
    for (int n = 0; n < (width == 4 ? 10000 : 100000); ++n) {
      std::string text = std::to_string(n);
      // Leading zeros fill the width, so 7 is tried as "0007" and "00007".
      text.insert(0, static_cast<size_t>(width) - text.size(), '0');
      ASSERT_EQ(ParseNumber(text), plainLoop(text)) << text;
      // Twelve misses at up to five places make 60 more texts, so only one number in 97 gets them.
      if (n % 97 != 0) continue;
      for (size_t at = 0; at < text.size(); ++at) {
        for (char miss : misses) {
          std::string changed = text;
          changed[at] = miss;
          ASSERT_EQ(ParseNumber(changed), plainLoop(changed)) << changed;
        }
      }
    }
  }
}

TEST(TextUtilsTest, BitMask) {
  EXPECT_EQ(BitMask(0), 1);
  EXPECT_EQ(BitMask(14), 16384);
  // 0x8000 is 32768, so the result must not come back as a signed 16-bit value, which would be
  // -32768.
  EXPECT_EQ(BitMask(15), 0x8000);
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// Carried on by steps of one to nine, or written anew after any other change.
TEST(TextUtilsTest, RightAlignedCounterShowsWhatTheWriterWould) {
  // The lead is three characters, a return, a blank and a T. Position 1, the blank, is the one
  // SetLeadCharacter changes below.
  RightAlignedCounter counter(6, "\r T");
  long value = 0;
  for (int step = 0; step < 300000; ++step) {
    // Every 97th step jumps by 1000, -500 or -2000, which forces the number to be written anew;
    // the others add 1 to 9, the steps that can be carried on.
    value += step % 97 == 0 ? 1000 - step % 3 * 1500 : 1 + step % 9;
    // Starts just below the six-column limit. The next steps give 999994, 999999 and 1000005, so a
    // carry runs through all the digits and the number outgrows its width.
    if (step == 200000) value = 999990;
    // The mark in the lead changes now and then, as an include file begins and ends.
    char mark = step % 1000 < 500 ? ' ' : 'I';
    counter.SetLeadCharacter(1, mark);
    std::string expected = std::string("\r") + mark + "T";
    AppendRightAligned(expected, value, 6);
    ASSERT_EQ(counter.Show(value), expected) << value;
  }
}

// The width is a minimum: shorter numbers are filled with blanks, the minus sign takes a column,
// and 1234567 comes out whole.
TEST(TextUtilsTest, RightAlignedNumbers) {
  // The lowest long is written as a subtraction because its digits without the sign do not fit a
  // long. It also has no positive counterpart, so simply negating it would overflow.
  const std::pair<long, const char*> cases[] = {
      {0, "     0"},
      {7, "     7"},
      {40001, " 40001"},
      {123456, "123456"},
      {1234567, "1234567"},
      {-5, "    -5"},
      {-9223372036854775807L - 1, "-9223372036854775808"}};
  for (const auto& [value, expected] : cases) {
    // The "x" shows that the number is added after existing text, with the padding counted from
    // there.
    std::string text = "x";
    AppendRightAligned(text, value, 6);
    EXPECT_EQ(text, std::string("x") + expected) << value;
  }
}

}  // namespace
}  // namespace zyk
