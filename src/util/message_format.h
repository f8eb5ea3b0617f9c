// The message text format shared by the message text compiler and the squeezer: the
// number field, the five base directives and the splitting of a message line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/data_file_layout.h"
#include "util/diagnostics.h"

namespace zyk {

// The text records and the message index a message text compiles to are laid out in
// util/data_file_layout.h.
constexpr int kMaxMessageNumber = 32767;

// The number field of a message line: an optional "-", then decimal digits (at most 32767,
// or 32768 after "-") or "$" and hexadecimal digits in either case (at most FFFF, 8000 and up
// being negative). Nothing else may stand in it. No value when it is empty or malformed.
std::optional<int16_t> ReadMessageNumber(std::string_view field);

// The mark that starts an include line; the rest of the line names the file.
constexpr std::string_view kIncludeMark = ".INCLUDE";

// The five directive lines, from ".RESET" to ".SHORT".
std::vector<std::string_view> DirectiveNames();

// The MessageBase of the ".ITEMS" group, where an item's DESCRIPTION d is message base + d.
constexpr int kItemMessageBase = 0x2FFF;

// The MessageBase a directive line sets, when the line is exactly one of ".RESET", ".FIRST",
// ".ITEMS", ".LONG" or ".SHORT".
std::optional<int> DirectiveBase(std::string_view line);

// True for a line that the format treats as a directive line (first character ".").
inline bool IsDirectiveLine(std::string_view line) { return !line.empty() && line[0] == '.'; }

// A message line split into its stored number and its text.
struct MessageLine {
  enum class Status { Ok, MissingNumber, IllegalNumber };
  Status status = Status::Ok;
  int number = 0;  // the field's value plus MessageBase, 0..32767 when Ok
  // Everything after the first comma, trailing blanks and tabs removed: a view of the line.
  std::string_view text;
};

namespace messages {
// The two faults of a message line's number field.
inline constexpr Message kMissingNumber{Severity::Error, "Missing number"};
inline constexpr Message kIllegalNumber{Severity::Error, "Illegal number"};
}  // namespace messages

// The text up to its last character that is not a blank or a tab (either with bit 7 set).
inline std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t kept = text.size();
  while (kept > 0) {
    char plain = static_cast<char>(text[kept - 1] & 0x7F);
    if (plain != ' ' && plain != '\t') break;
    --kept;
  }
  return text.substr(0, kept);
}

// SplitMessageLine of a line that does not start with one to five digits and a comma.
MessageLine SplitOtherMessageLine(std::string_view line, int messageBase);

// Splits a message line: "?Missing number" when it has no comma, "?Illegal number" when
// the field is bad or the sum with `messageBase` lies outside 0..32767. Most lines start with
// a short number: read here, where the line is split, in the pass that finds its comma.
inline MessageLine SplitMessageLine(std::string_view line, int messageBase) {
  const size_t field = std::min(line.size(), size_t{6});  // up to five digits and the comma
  int value = 0;
  size_t i = 0;
  for (; i < field; ++i) {
    auto digit = static_cast<unsigned>(line[i] - '0');
    if (digit > 9) break;
    value = value * 10 + static_cast<int>(digit);
  }
  if (i == 0 || i == field || line[i] != ',' || value + messageBase > kMaxMessageNumber) {
    return SplitOtherMessageLine(line, messageBase);
  }
  return MessageLine{
      MessageLine::Status::Ok, value + messageBase,
      WithoutTrailingBlanks(std::string_view(line.data() + i + 1, line.size() - i - 1))};
}

}  // namespace zyk
