/*
 * Maps directive lines to message bases and splits the message lines that the inline
 * SplitMessageLine hands on, reporting a bad line through its status.
 */
#include "util/message_format.h"

#include "util/text_utils.h"

namespace zyk {
namespace {

struct Directive {
  const char* name;
  int base;
};

// Numbers after a directive count from 1, so the nonzero bases are one less than a round value: 1
// after ".FIRST" is 0x1FFF + 1 = 0x2000.
constexpr Directive kDirectives[] = {{".RESET", 0},
                                     {".FIRST", 0x1FFF},
                                     {".ITEMS", kItemMessageBase},
                                     {".LONG", 0x3FFF},
                                     {".SHORT", 0x5FFF}};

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

MessageLine SplitOtherMessageLine(std::string_view line, int messageBase) {
  MessageLine result;
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    result.status = MessageLine::Status::MissingNumber;
    return result;
  }
  std::optional<int16_t> value = ReadMessageNumber(line.substr(0, comma));
  // A malformed field becomes -1, so one range check rejects it along with bad sums. With base
  // 0x5FFF, 8192 gives 32767 and passes, while 8193 fails; a negative field passes if the sum is
  // not negative.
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
