// The message text format shared by the message text compiler and the squeezer: the
// number field, the five base directives and the splitting of a message line.
#pragma once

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

// Splits a message line: "?Missing number" when it has no comma, "?Illegal number" when
// the field is bad or the sum with `messageBase` lies outside 0..32767.
MessageLine SplitMessageLine(std::string_view line, int messageBase);

}  // namespace zyk
