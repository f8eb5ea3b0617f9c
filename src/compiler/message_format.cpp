/*
 * Turns a line of the message text into a message number with its text, or a directive into the
 * base for the numbers after it. SplitMessageLine cuts at the first comma, has ReadMessageNumber
 * read the left part and adds the base its caller passes in. Nothing is kept between calls, so the
 * caller must hold the base that DirectiveBase returned.
 */
#include "compiler/message_format.h"

#include "util/edit_string.h"

namespace zyk {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Directive {
  const char* name;
  int base;
};

constexpr Directive kDirectives[] = {
    {".RESET", 0}, {".FIRST", 0x1FFF}, {".ITEMS", 0x2FFF}, {".LONG", 0x3FFF}, {".SHORT", 0x5FFF}};

}  // namespace

// A hexadecimal field gives a 16-bit pattern, so "$FFFF" yields -1 and "-$1" yields -1 too. The
// range test follows each digit, so a long field cannot overflow `value`.
std::optional<int16_t> ReadMessageNumber(std::string_view field) {
  bool negative = false;
  if (!field.empty() && field[0] == '-') {
    negative = true;
    field.remove_prefix(1);
  }
  if (field.empty()) return std::nullopt;
  uint32_t value = 0;
  if (field[0] == '$') {
    field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    for (char c : field) {
      int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint32_t>(digit);
      if (value > 0xFFFF) return std::nullopt;
    }
  } else {
    // The extra 1 for a negative field lets "-32768" through, while "32768" is refused.
    uint32_t limit = negative ? 32768 : 32767;
    for (char c : field) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<uint32_t>(c - '0');
      if (value > limit) return std::nullopt;
    }
  }
  uint16_t bits = static_cast<uint16_t>(value);
  if (negative) bits = static_cast<uint16_t>(0u - bits);
  return static_cast<int16_t>(bits);
}

// The whole line must match: a trailing blank or another case gives nullopt.
std::optional<int> DirectiveBase(std::string_view line) {
  for (const Directive& directive : kDirectives) {
    if (line == directive.name) return directive.base;
  }
  return std::nullopt;
}

MessageLine SplitMessageLine(std::string_view line, int messageBase) {
  MessageLine result;
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    result.status = MessageLine::Status::MissingNumber;
    return result;
  }
  std::optional<int16_t> value = ReadMessageNumber(line.substr(0, comma));
  // An unreadable number becomes -1, so one range test catches both failures. The test is on the
  // sum: with base 12287 the field "-1" gives the legal number 12286.
  int sum = value ? *value + messageBase : -1;
  if (sum < 0 || sum > kMaxMessageNumber) {
    result.status = MessageLine::Status::IllegalNumber;
    return result;
  }
  result.number = sum;
  result.text = EditString(line.substr(comma + 1), edit::kDropTrailing);
  return result;
}

}  // namespace zyk
