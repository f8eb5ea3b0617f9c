/*
 * Builds short display texts from dates, times, versions, reals and integers, and reads signed
 * 16-bit numbers back from text. RightAlignedCounter keeps one buffer between calls: Advance lets
 * CarryOn change the digits in place for a small step and otherwise has WriteRightAligned write
 * them anew, so the stored value, digit count and last-digit room must match the buffer.
 * ParseOtherNumber strips the sign and leaves the digits to a hexadecimal or decimal helper, whose
 * refusal it passes on.
 */
#include "util/text_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zyk {

std::string DateString(const DateTime& now) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1 to 12 is shown as Jan, which keeps the table index in range.
  int month = now.month >= 1 && now.month <= 12 ? now.month : 1;
  // The century is dropped and nothing is padded: 1995 gives 95, 2024 goes from 124 to 24, and
  // 2005 gives 5.
  int year = now.year - 1900;
  while (year > 99) year -= 100;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%d", now.day % 100, kMonths[month - 1], year);
  return text;
}

std::string TimeString(const DateTime& now) {
  const char* suffix = now.hour <= 11 ? "AM" : "PM";
  int hour = now.hour;
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d %s", hour, now.minute % 100, suffix);
  return text;
}

std::string SystemVersionString(const SystemVersion& version) {
  return "MSDOS V" + std::to_string(version.major) + "." + std::to_string(version.minor);
}

void AppendRightAligned(std::string& text, long value, size_t width) {
  char digits[kRightAlignedRoom];
  text.append(digits, WriteRightAligned(digits, value, width));
}

size_t WriteRightAligned(char* out, long value, size_t width) {
  // The digits from the last one back, after room for the blanks: a line number every line,
  // so no general formatting, and copies of a fixed size, which need no library call.
  char text[3 * kRightAlignedRoom];
  std::memset(text, ' ', sizeof text);
  char* end = text + 2 * kRightAlignedRoom;
  char* first = end;
  // Negating as unsigned gives the lowest long a magnitude too, where negating the signed value
  // would overflow.
  unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  size_t length = std::max(static_cast<size_t>(end - first), std::min(width, kRightAlignedRoom));
  // The source starts at most 24 characters before `end` and 24 blanks follow `end`, so this
  // fixed-size copy stays inside the buffer.
  std::memcpy(out, end - length, kRightAlignedRoom);
  return length;
}

RightAlignedCounter::RightAlignedCounter(size_t width, std::string_view lead)
    : width_(width), leadLength_(std::min(lead.size(), kLeadRoom)) {
  std::memcpy(text_, lead.data(), leadLength_);
}

void RightAlignedCounter::Advance(long value) {
  long step = value - value_;
  // CarryOn is tried last because it changes digits even when it fails: 99 plus 1 in width 2
  // leaves 00, which the rewrite turns into 100.
  if (value_ < 0 || step < 1 || step > 9 || !CarryOn(static_cast<int>(step))) {
    digitsLength_ = WriteRightAligned(text_ + leadLength_, value, width_);
  }
  value_ = value;
  const char last = text_[leadLength_ + digitsLength_ - 1];
  lastDigitRoom_ = value >= 0 ? static_cast<unsigned long>('9' - last) : 0;
}

// Adds from the right as on paper: 5 added to "  98" leaves 3 and carries 1, then leaves 0 and
// carries 1, and the blank takes that 1, giving " 103".
bool RightAlignedCounter::CarryOn(int added) {
  char* digits = text_ + leadLength_;
  for (size_t i = digitsLength_; i-- > 0 && added != 0;) {
    if (digits[i] == ' ') {
      digits[i] = static_cast<char>('0' + added);
      return true;
    }
    int sum = digits[i] - '0' + added;
    digits[i] = static_cast<char>('0' + sum % 10);
    added = sum / 10;
  }
  return added == 0;
}

std::string RealToString(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value rounds to -0.0000000000, which the trimming above leaves as -0.
  if (s == "-0") s = "0";
  return s;
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hexadecimal digits, at least one, up to FFFF.
std::optional<uint32_t> HexValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
    if (value > 0xFFFF) return std::nullopt;
  }
  return value;
}

// Decimal digits, at least one, up to `limit`.
std::optional<uint32_t> DecimalValue(std::string_view digits, uint32_t limit) {
  // Empty digits would give 0 here; ParseOtherNumber turns an empty text away before the call.
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int16_t> ParseOtherNumber(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::optional<uint32_t> value =
      text[0] == '$' ? HexValue(text.substr(1)) : DecimalValue(text, negative ? 32768u : 32767u);
  if (!value) return std::nullopt;
  uint16_t bits = static_cast<uint16_t>(*value);
  // The negation wraps in 16 bits: 32768 keeps its bits and reads as -32768, and -$FFFF gives 1.
  if (negative) bits = static_cast<uint16_t>(0u - bits);
  return static_cast<int16_t>(bits);
}

}  // namespace zyk
