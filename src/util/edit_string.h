// EditString: the text normaliser driven by option bits, through which all input is cleaned.
// The option sets used across the program are named here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyk {

namespace edit {
constexpr uint16_t kClearBit7 = 0x0001;
constexpr uint16_t kDropBlanks = 0x0002;
constexpr uint16_t kDropControls = 0x0004;
constexpr uint16_t kDropLeading = 0x0008;
constexpr uint16_t kReduceBlanks = 0x0010;
constexpr uint16_t kUpperCase = 0x0020;
constexpr uint16_t kSquareToRound = 0x0040;
constexpr uint16_t kDropTrailing = 0x0080;
constexpr uint16_t kProtectQuotes = 0x0100;
constexpr uint16_t kLowerCase = 0x0200;
constexpr uint16_t kSquareToCurly = 0x0400;
constexpr uint16_t kRoundToSquare = 0x0800;
constexpr uint16_t kRoundToCurly = 0x1000;
constexpr uint16_t kCurlyToRound = 0x2000;
constexpr uint16_t kCurlyToSquare = 0x4000;

constexpr uint16_t kCommandLine = 0x01BC;
constexpr uint16_t kSourceLine = 0x01B8;
constexpr uint16_t kFileName = 0x7FFE;
constexpr uint16_t kSqueezeAll = 0xFFFF;
constexpr uint16_t kHelpInput = 0x00BC;
}  // namespace edit

std::string EditString(std::string_view text, uint16_t options);
// EditString into `result`, whose buffer is reused (a reader editing line after line).
void EditStringInto(std::string& result, std::string_view text, uint16_t options);
// True when EditString would change the text; when false, it gives the text back as it is.
bool EditChanges(std::string_view text, uint16_t options);
// The length EditString(text, kDropLeading) has: without the leading blanks and tabs.
size_t LengthWithoutLeadingBlanks(std::string_view text);

}  // namespace zyk
