// Date, time and system-version strings of the banner, RealToString for the statistics,
// and the number format of the game source and of integer answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/little_endian.h"

namespace zyk {

std::string DateString(const DateTime& now);
std::string TimeString(const DateTime& now);
std::string SystemVersionString(const SystemVersion& version);
std::string RealToString(double value);

// A signed 16-bit number: an optional "-", then decimal digits (at most 32767, or 32768
// after "-") or "$" and
// hexadecimal digits (at most FFFF, 8000..FFFF being negative). The whole text must be
// the number; otherwise there is no value.
std::optional<int16_t> ParseNumber(std::string_view text);
// ParseNumber of a text that is not one to five decimal digits.
std::optional<int16_t> ParseOtherNumber(std::string_view text);

// The value of four decimal digits read as one little-endian word (the first digit in its
// low byte), or -1 when a byte is no digit: the four are tested and combined at once.
constexpr int FourDigitsValue(uint64_t word) {
  // Less "0", a digit is 0..9, and 0x76 more stays below 0x80. A byte below "0" sets its own
  // high bit by the borrow, so a borrow or carry that reaches the next byte comes from a byte
  // that fails already.
  uint64_t digits = word - 0x30303030u;
  if (((digits | (digits + 0x76767676u)) & 0x80808080u) != 0) return -1;
  uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;  // 10a+b in byte 0, 10c+d in 2
  return static_cast<int>((pairs * (1 + (100u << 16)) >> 16) & 0xFFFFu);  // 100 (10a+b) + 10c+d
}

// Most numbers of a source are a few decimal digits: those are read where the number is asked
// for, four or five of them a word at a time, fewer in one short loop.
inline std::optional<int16_t> ParseNumber(std::string_view text) {
  if (text.size() - 4 <= 1) {  // 4 or 5 bytes
    int value = FourDigitsValue(LoadLittleEndian<4>(text, 0));
    if (value >= 0 && text.size() == 5) {
      auto last = static_cast<unsigned>(text[4] - '0');
      value = last <= 9 ? value * 10 + static_cast<int>(last) : -1;
    }
    if (value >= 0) {
      if (value > 32767) return std::nullopt;
      return static_cast<int16_t>(value);
    }
  }
  if (text.empty()) return std::nullopt;
  // A number that starts with a digit is digits alone; "-" and "$" start the others, and a
  // word (most tokens asked that are no number) is none without being read further.
  if (text[0] < '0' || text[0] > '9') {
    return text[0] == '-' || text[0] == '$' ? ParseOtherNumber(text) : std::nullopt;
  }
  if (text.size() > 5) return ParseOtherNumber(text);
  int value = 0;
  for (char c : text) {
    auto digit = static_cast<unsigned>(c - '0');
    if (digit > 9) return std::nullopt;
    value = value * 10 + static_cast<int>(digit);
  }
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

// Appends the decimal digits of `value` right-aligned in `width` characters (the
// progress displays' line numbers).
void AppendRightAligned(std::string& text, long value, size_t width);
// The same written at `out`, which holds at least kRightAlignedRoom characters; the number
// of characters of the text (blanks may follow them, within kRightAlignedRoom).
constexpr size_t kRightAlignedRoom = 24;
size_t WriteRightAligned(char* out, long value, size_t width);

// A progress display's text: a short lead (a CR and marks) and then a number shown again and
// again as it grows by a little, right-aligned as WriteRightAligned writes it. The digits are
// carried on from the last ones instead of written anew, and the text is kept whole, so that
// showing it is one write of the counter's own bytes.
class RightAlignedCounter {
 public:
  static constexpr size_t kLeadRoom = 4;
  // `lead` has at most kLeadRoom characters.
  RightAlignedCounter(size_t width, std::string_view lead);
  // Changes the lead's character at `at` (a mark that may change from one number to the next).
  void SetLeadCharacter(size_t at, char c) { text_[at] = c; }
  // The lead and `value`: a view of the counter's text, valid until the next call.
  std::string_view Show(long value) {
    // Most steps only raise the last digit: no carry to look for.
    const auto step = static_cast<unsigned long>(value) - static_cast<unsigned long>(value_);
    if (step - 1 < lastDigitRoom_) {
      char& last = text_[leadLength_ + digitsLength_ - 1];
      last = static_cast<char>(last + static_cast<int>(step));
      lastDigitRoom_ -= step;
      value_ = value;
    } else {
      Advance(value);
    }
    return {text_, leadLength_ + digitsLength_};
  }

 private:
  // Show's other cases: a carry, a larger step or a first value.
  void Advance(long value);
  // Adds 1..9 to the digits shown; false when they would need one more character.
  bool CarryOn(int added);

  size_t width_;
  size_t leadLength_;
  long value_ = -1;  // the value `text_` shows, or -1
  size_t digitsLength_ = 1;
  // How much the last digit shown may grow without a carry: '9' less the digit, 0 before the
  // first value and for a negative one.
  unsigned long lastDigitRoom_ = 0;
  char text_[kLeadRoom + kRightAlignedRoom] = {};
};

// BitMask[i] = 2 to the power i, the flag bits set by OR-ing.
constexpr uint16_t BitMask(int i) { return static_cast<uint16_t>(1u << i); }

}  // namespace zyk
