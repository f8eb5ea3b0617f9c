#include "util/edit_string.h"

namespace zyk {
namespace {

bool IsBlank(unsigned char plain) { return plain == ' ' || plain == '\t'; }

// When both bits of a contradicting pair are given, the second one is ignored.
uint16_t RemoveOverriddenBits(uint16_t options) {
  using namespace edit;
  if (options & kUpperCase) options &= ~kLowerCase;
  if (options & kSquareToRound) options &= ~kSquareToCurly;
  if (options & kRoundToSquare) options &= ~kRoundToCurly;
  if (options & kCurlyToRound) options &= ~kCurlyToSquare;
  return options;
}

unsigned char Convert(unsigned char out, unsigned char plain, uint16_t options) {
  using namespace edit;
  if ((options & kUpperCase) && out >= 'a' && out <= 'z') out -= 32;
  if ((options & kLowerCase) && plain >= 'A' && plain <= 'Z') out += 32;
  if (options & kSquareToRound) {
    if (plain == '[') out = '(';
    if (plain == ']') out = ')';
  }
  if ((options & kSquareToCurly) && (plain == '[' || plain == ']')) out += 32;
  if (options & kRoundToSquare) {
    if (plain == '(') out = '[';
    if (plain == ')') out = ']';
  }
  if (options & kRoundToCurly) {
    if (plain == '(') out = '{';
    if (plain == ')') out = '}';
  }
  if (options & kCurlyToRound) {
    if (plain == '{') out = '(';
    if (plain == '}') out = ')';
  }
  if ((options & kCurlyToSquare) && (plain == '{' || plain == '}')) out -= 32;
  return out;
}

}  // namespace

std::string EditString(std::string_view text, uint16_t options) {
  using namespace edit;
  std::string result;
  if (text.empty()) return result;
  options = RemoveOverriddenBits(options);
  bool insideQuotes = false;
  unsigned char quote = 0;
  bool atStart = true;
  bool afterBlank = false;
  size_t keptLength = 0;
  result.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char plain = c & 0x7F;
    unsigned char out = c;
    bool retained = true;
    bool blank = IsBlank(plain);
    if (!insideQuotes) {
      if (!blank) atStart = false;
      if (options & kClearBit7) out = plain;
      if ((options & kDropBlanks) && blank) retained = false;
      if ((options & kDropControls) &&
          (plain == 0 || plain == 10 || plain == 12 || plain == 13 || plain == 127)) {
        retained = false;
      }
      if ((options & kDropLeading) && atStart) retained = false;
      if ((options & kReduceBlanks) && blank) {
        if (afterBlank) retained = false;
        out = ' ';
        afterBlank = true;
      }
      out = Convert(out, plain, options);
    }
    if (retained) {
      result.push_back(static_cast<char>(out));
      if (blank) afterBlank = true;
    }
    if (!blank) {
      afterBlank = false;
      if ((options & kProtectQuotes) && (plain == '"' || plain == '\'')) {
        if (!insideQuotes) quote = plain;
        if (plain == quote) insideQuotes = !insideQuotes;
      }
      keptLength = result.size();
    }
  }
  if ((options & kDropTrailing) && !insideQuotes) result.resize(keptLength);
  return result;
}

}  // namespace zyk
