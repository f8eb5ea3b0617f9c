/*
 * Checks the conversion of digit strings between bases 2 to 49, where each case names the result
 * and whether a warning appears. Doubtful input still gives a result. Decimal input is read as a
 * number, with sign, fraction and exponent, while other bases add up digit by digit.
 */
#include "graphics/convert_base.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

struct Case {
  int from;
  int to;
  std::string digits;
  std::string result;
  bool warns;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A fresh console for each case, compared whole, so a warning must appear exactly once or not
    // at all.
    MemoryConsole console;
    std::string result =
        ConvertBase(console, static_cast<int16_t>(c.from), static_cast<int16_t>(c.to), c.digits);
    EXPECT_EQ(result, c.result) << c.from << "->" << c.to << " " << c.digits;
    EXPECT_EQ(console.output(), c.warns ? "%Numeric error\n" : "")
        << c.from << "->" << c.to << " " << c.digits;
  }
}

TEST(ConvertBaseTest, RadixDigitsInOrder) {
  ASSERT_EQ(RadixDigits.size(), 49u);
  EXPECT_EQ(RadixDigits.substr(36), "!\"#$%&?()*+~-");
}

TEST(ConvertBaseTest, PlainConversions) {
  ExpectCases({
      {16, 10, "FF", "255", false},
      {10, 16, "255", "FF", false},
      {16, 10, "1F", "31", false},
      {10, 16, "31", "1F", false},
      {2, 10, "1010", "10", false},
      {10, 36, "35", "Z", false},
      {10, 49, "48", "-", false},
      {10, 16, "0", "0", false},
      {10, 16, "", "0", false},
      {16, 10, "", "0", false},
      {16, 10, "0000", "0", false},
      {10, 16, "47104", "B800", false},
      {49, 10, "-", "48", false},
      {10, 2, "99999999999", "1011101001000011101101110011111111111", false},
      {8, 16, "777", "1FF", false},
  });
}

TEST(ConvertBaseTest, BadBasesGiveZero) {
  // The bases are checked even when there are no digits: the last case warns, while empty text
  // between good bases gives 0 quietly.
  ExpectCases({
      {1, 10, "1", "0", true},
      {50, 10, "1", "0", true},
      {10, 1, "1", "0", true},
      {10, 50, "1", "0", true},
      {-3, 10, "", "0", true},
  });
}

TEST(ConvertBaseTest, BadDigitsWarnOnceAndStillConvert) {
  // Bad digits are still weighted: 1G is 16 + 16 = 32, and ff is -16 - 1 = -17. In decimal, 1E3 is
  // 1000, hence 3E8.
  ExpectCases({
      {16, 10, "1G", "32", true},   // G counts as 16 in its place
      {16, 10, "ff", "-17", true},  // not digits at all: -1 each
      {16, 10, "GGGG", "69904", true},
      {2, 10, "12", "4", true},
      {16, 10, ".", "-1", true},
      {10, 16, "-5", "0", true},  // negative values show as 0 in another base
      {10, 10, "-5", "-5", true},
      {10, 10, "1.9", "1", true},  // a fraction is cut to its whole part
      {10, 16, "1E3", "3E8", true},
      {10, 10, "12AB", "0", true},  // not a decimal number: 0
      {10, 10, "1E999", "0", true},
  });
}

TEST(ConvertBaseTest, AcceptedLengthsPerBase) {
  // The number of digits decides, not the value: ten hex digits warn even for 1. The longest quiet
  // inputs are 36 digits in base 2, 12 in 8, 9 in 16, 7 in 36 and 6 in 49.
  ExpectCases({
      {16, 10, "FFFFFFFFF", "68719476735", false},
      {16, 10, "0000000001", "1", true},
      {16, 10, "FFFFFFFFFF", "1099511627775", true},
      {2, 10, std::string(36, '1'), "68719476735", false},
      {2, 10, std::string(37, '1'), "68719476735", true},  // cut to 36 first
      {8, 10, std::string(12, '7'), "68719476735", false},
      {8, 10, std::string(13, '0'), "0", true},
      {36, 10, "ZZZZZZZ", "78364164095", false},
      {36, 10, "00000000", "0", true},
      {49, 10, "------", "13841287200", false},
      {49, 10, "0000000", "0", true},
  });
}

TEST(ConvertBaseTest, OverlongTextKeepsItsLast36Digits) {
  // 40 binary digits: the last 36 are 1000...0001; the cut and the weight test warn once.
  ExpectCases(
      {{2, 10, "1111" + std::string("1") + std::string(34, '0') + "1", "34359738369", true}});
}

TEST(ConvertBaseTest, DecimalsBeyondTheLimit) {
  // The limit is 99999999999. Between different bases 1600000000000 is divided by 16 to
  // 100000000000, still one too many, then to 6250000000, which is 174876E80. From 10 to 10
  // nothing is dropped but digits beyond 36.
  ExpectCases({
      {10, 10, "99999999999", "99999999999", false},
      {10, 10, "100000000000", "100000000000", true},
      {10, 16, "99999999999", "174876E7FF", false},
      // Beyond the limit, last digits in the target base are dropped until it fits.
      {10, 16, "1600000000000", "174876E80", true},
      {10, 10, std::string(36, '9'), std::string(36, '9'), true},
      {10, 10, std::string(37, '9'), std::string(36, '9'), true},
  });
}

}  // namespace
}  // namespace zyk
