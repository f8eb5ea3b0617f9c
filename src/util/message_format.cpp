#include "util/message_format.h"

#include "util/text_utils.h"

namespace zyk {
namespace {

struct Directive {
  const char* name;
  int base;
};

constexpr Directive kDirectives[] = {{".RESET", 0},
                                     {".FIRST", 0x1FFF},
                                     {".ITEMS", kItemMessageBase},
                                     {".LONG", 0x3FFF},
                                     {".SHORT", 0x5FFF}};

// The text up to its last character that is not a blank or a tab (either with bit 7 set).
std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t kept = text.size();
  while (kept > 0) {
    char plain = static_cast<char>(text[kept - 1] & 0x7F);
    if (plain != ' ' && plain != '\t') break;
    --kept;
  }
  return text.substr(0, kept);
}

// The comma of a line whose number field is one to five decimal digits, and their value; no
// value for any other line, whose field is then read in full.
std::optional<size_t> ShortDecimalField(std::string_view line, int& value) {
  value = 0;
  for (size_t i = 0; i < line.size() && i <= 5; ++i) {
    auto digit = static_cast<unsigned>(line[i] - '0');
    if (digit <= 9) {
      value = value * 10 + static_cast<int>(digit);
      continue;
    }
    if (line[i] != ',' || i == 0 || value > kMaxMessageNumber) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int16_t> ReadMessageNumber(std::string_view field) { return ParseNumber(field); }

std::vector<std::string_view> DirectiveNames() {
  std::vector<std::string_view> names;
  for (const Directive& directive : kDirectives) names.emplace_back(directive.name);
  return names;
}

std::optional<int> DirectiveBase(std::string_view line) {
  for (const Directive& directive : kDirectives) {
    if (line == directive.name) return directive.base;
  }
  return std::nullopt;
}

MessageLine SplitMessageLine(std::string_view line, int messageBase) {
  MessageLine result;
  // Most lines of a text start with a short number: read it and find the comma in one step.
  int shortValue = 0;
  if (std::optional<size_t> comma = ShortDecimalField(line, shortValue)) {
    int sum = shortValue + messageBase;
    if (sum <= kMaxMessageNumber) {
      result.number = sum;
      result.text = WithoutTrailingBlanks(line.substr(*comma + 1));
      return result;
    }
  }
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    result.status = MessageLine::Status::MissingNumber;
    return result;
  }
  std::optional<int16_t> value = ReadMessageNumber(line.substr(0, comma));
  int sum = value ? *value + messageBase : -1;
  if (sum < 0 || sum > kMaxMessageNumber) {
    result.status = MessageLine::Status::IllegalNumber;
    return result;
  }
  result.number = sum;
  result.text = WithoutTrailingBlanks(line.substr(comma + 1));
  return result;
}

}  // namespace zyk
