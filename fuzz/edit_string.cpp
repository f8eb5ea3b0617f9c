// Fuzz target: EditString on any bytes under any options (the first two input bytes, little
// endian), checked against the properties that hold for every input.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "util/edit_string.h"

namespace zyk::fuzz {
namespace {

unsigned char Plain(char c) { return static_cast<unsigned char>(c) & 0x7F; }
bool IsBlank(char c) { return Plain(c) == ' ' || Plain(c) == '\t'; }
bool IsQuote(char c) { return Plain(c) == '"' || Plain(c) == '\''; }
bool IsDroppedControl(char c) {
  unsigned char p = Plain(c);
  return p == 0 || p == 10 || p == 12 || p == 13 || p == 127;
}
bool Has(uint16_t options, uint16_t bit) { return (options & bit) != 0; }

// True when a quote opened in the text is still open at its end (quote characters are
// never dropped, so the input tells).
bool EndsInsideQuotes(const std::string& text) {
  bool inside = false;
  char quote = 0;
  for (char c : text) {
    if (!IsQuote(c)) continue;
    if (!inside) quote = static_cast<char>(Plain(c));
    if (Plain(c) == quote) inside = !inside;
  }
  return inside;
}

// The part of the result that certainly lies outside quotes: up to the first quote character.
std::string UnquotedPrefix(const std::string& result, uint16_t options) {
  if (!Has(options, edit::kProtectQuotes)) return result;
  size_t end = 0;
  while (end < result.size() && !IsQuote(result[end])) ++end;
  return result.substr(0, end);
}

// Characters each option removes from the text outside quotes.
void CheckUnquotedPart(const std::string& text, const std::string& result, uint16_t options) {
  std::string part = UnquotedPrefix(result, options);
  bool dropsControls = Has(options, edit::kDropControls);
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    unsigned char byte = static_cast<unsigned char>(c);
    if (Has(options, edit::kDropBlanks)) Require(!IsBlank(c), "a blank survived 0x0002");
    if (dropsControls) Require(!IsDroppedControl(c), "a control character survived 0x0004");
    if (Has(options, edit::kClearBit7)) Require(byte < 0x80, "bit 7 survived 0x0001");
    if (Has(options, edit::kUpperCase)) Require(!(c >= 'a' && c <= 'z'), "lower case survived");
    if (Has(options, edit::kLowerCase) && !Has(options, edit::kUpperCase)) {
      Require(!(c >= 'A' && c <= 'Z'), "upper case survived 0x0200");
    }
    if (Has(options, edit::kReduceBlanks) && IsBlank(c)) {
      Require(c == ' ', "a blank other than 32 survived 0x0010");
      // A dropped control character between two blanks ends the run of blanks.
      if (!dropsControls && i > 0) Require(part[i - 1] != ' ', "a run of blanks survived");
    }
  }
  if (dropsControls) return;  // a dropped control character counts as text at both ends
  if (Has(options, edit::kDropLeading) && !part.empty()) {
    Require(!IsBlank(part[0]), "a leading blank survived 0x0008");
  }
  if (Has(options, edit::kDropTrailing) && !result.empty() && !EndsInsideQuotes(text)) {
    Require(!IsBlank(result.back()), "a trailing blank survived 0x0080");
  }
}

// The option bits that change a character by itself, wherever it stands.
constexpr uint16_t kCharacterBits = edit::kClearBit7 | edit::kUpperCase | edit::kLowerCase |
                                    edit::kSquareToRound | edit::kSquareToCurly |
                                    edit::kRoundToSquare | edit::kRoundToCurly |
                                    edit::kCurlyToRound | edit::kCurlyToSquare;

// True when converting a converted character changes nothing more (not so where two
// brackets trade places, as under 0x7FFE and 0xFFFF).
bool ConversionIsIdempotent(uint16_t options) {
  uint16_t bits = options & kCharacterBits;
  for (int b = 1; b < 256; ++b) {
    std::string once = EditString(std::string(1, static_cast<char>(b)), bits);
    if (EditString(once, bits) != once) return false;
  }
  return true;
}

// Editing again changes nothing, unless the conversions are not idempotent themselves or a
// dropped control character stood among blanks (it ends a run of blanks and is gone after).
void CheckIdempotence(const std::string& text, const std::string& result, uint16_t options) {
  if (!ConversionIsIdempotent(options)) return;
  if (Has(options, edit::kDropControls)) {
    for (char c : text) {
      if (IsDroppedControl(c)) return;
    }
  }
  Require(EditString(result, options) == result, "editing the result again changed it");
}

void CheckOptions(const std::string& text, uint16_t options) {
  std::string result = EditString(text, options);
  Require(result.size() <= text.size(), "result longer than the input");
  Require(EditString(text, options | 0x8000) == result, "option 0x8000 had an effect");
  CheckUnquotedPart(text, result, options);
  CheckIdempotence(text, result, options);
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  fuzz::FuzzInput input(data, size);
  uint16_t options = input.TakeWord();
  std::string text = input.TakeRest();
  fuzz::Require(EditString(text, 0).size() == text.size() && EditString(text, 0) == text,
                "no options changed the text");
  fuzz::CheckOptions(text, options);
  // The option sets the program uses, on every input.
  for (uint16_t set : {edit::kCommandLine, edit::kSourceLine, edit::kFileName, edit::kSqueezeAll,
                       edit::kHelpInput}) {
    fuzz::CheckOptions(text, set);
  }
  return 0;
}
