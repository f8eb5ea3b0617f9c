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

constexpr uint16_t kBracketBits = edit::kSquareToRound | edit::kSquareToCurly |
                                  edit::kRoundToSquare | edit::kRoundToCurly |
                                  edit::kCurlyToRound | edit::kCurlyToSquare;

unsigned char Convert(unsigned char out, unsigned char plain, uint16_t options) {
  using namespace edit;
  if ((options & kUpperCase) && out >= 'a' && out <= 'z') out -= 32;
  if ((options & kLowerCase) && plain >= 'A' && plain <= 'Z') out += 32;
  if ((options & kBracketBits) == 0) return out;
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

// Only the trailing blanks and tabs go (the message text's option): the text up to its last
// character that is not a blank.
std::string DropTrailingBlanks(std::string_view text) {
  size_t kept = text.size();
  while (kept > 0 && IsBlank(static_cast<unsigned char>(text[kept - 1]) & 0x7F)) --kept;
  return std::string(text.substr(0, kept));
}

// Only the leading blanks and tabs go: the text from its first character that is not a blank.
std::string DropLeadingBlanks(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(static_cast<unsigned char>(text[first]) & 0x7F)) ++first;
  return std::string(text.substr(first));
}

bool IsDroppedControl(unsigned char plain) {
  return plain == 0 || plain == 10 || plain == 12 || plain == 13 || plain == 127;
}

// True when the options only trim and reduce blanks, drop controls, raise the case and protect
// quotes: the edit of source, command and help lines, which EditLine does in one tight pass.
bool IsLineEdit(uint16_t options) {
  using namespace edit;
  constexpr uint16_t kLineBits =
      kDropControls | kDropLeading | kReduceBlanks | kUpperCase | kDropTrailing | kProtectQuotes;
  return (options & ~kLineBits) == 0;
}

std::string EditLine(std::string_view text, uint16_t options) {
  using namespace edit;
  const bool dropControls = options & kDropControls;
  const bool dropLeading = options & kDropLeading;
  const bool reduceBlanks = options & kReduceBlanks;
  const bool upperCase = options & kUpperCase;
  const bool protectQuotes = options & kProtectQuotes;
  std::string result(text.size(), '\0');
  char* out = result.data();
  size_t length = 0;
  size_t keptLength = 0;
  bool insideQuotes = false;
  unsigned char quote = 0;
  bool atStart = true;
  bool afterBlank = false;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char plain = c & 0x7F;
    if (IsBlank(plain)) {
      if (insideQuotes) {
        out[length++] = ch;
      } else if (dropLeading && atStart) {
        if (!reduceBlanks) continue;
      } else if (!reduceBlanks) {
        out[length++] = ch;
      } else if (!afterBlank) {
        out[length++] = ' ';
      }
      afterBlank = true;
      continue;
    }
    if (insideQuotes) {
      out[length++] = ch;
    } else {
      atStart = false;
      if (!(dropControls && IsDroppedControl(plain))) {
        out[length++] = static_cast<char>(upperCase && c >= 'a' && c <= 'z' ? c - 32 : c);
      }
    }
    afterBlank = false;
    if (protectQuotes && (plain == '"' || plain == '\'')) {
      if (!insideQuotes) quote = plain;
      if (plain == quote) insideQuotes = !insideQuotes;
    }
    keptLength = length;
  }
  if ((options & kDropTrailing) && !insideQuotes) length = keptLength;
  result.resize(length);
  return result;
}

}  // namespace

std::string EditString(std::string_view text, uint16_t options) {
  using namespace edit;
  if (text.empty()) return std::string();
  options = RemoveOverriddenBits(options);
  if (options == kDropTrailing) return DropTrailingBlanks(text);
  if (options == kDropLeading) return DropLeadingBlanks(text);
  if (!EditChanges(text, options)) return std::string(text);
  if (IsLineEdit(options)) return EditLine(text, options);
  const bool clearBit7 = options & kClearBit7;
  const bool dropBlanks = options & kDropBlanks;
  const bool dropControls = options & kDropControls;
  const bool dropLeading = options & kDropLeading;
  const bool reduceBlanks = options & kReduceBlanks;
  const bool protectQuotes = options & kProtectQuotes;
  bool insideQuotes = false;
  unsigned char quote = 0;
  bool atStart = true;
  bool afterBlank = false;
  size_t keptLength = 0;
  std::string result(text.size(), '\0');
  size_t length = 0;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char plain = c & 0x7F;
    unsigned char out = c;
    bool retained = true;
    bool blank = IsBlank(plain);
    if (!insideQuotes) {
      if (!blank) atStart = false;
      if (clearBit7) out = plain;
      if (dropBlanks && blank) retained = false;
      if (dropControls &&
          (plain == 0 || plain == 10 || plain == 12 || plain == 13 || plain == 127)) {
        retained = false;
      }
      if (dropLeading && atStart) retained = false;
      if (reduceBlanks && blank) {
        if (afterBlank) retained = false;
        out = ' ';
        afterBlank = true;
      }
      out = Convert(out, plain, options);
    }
    if (retained) {
      result[length++] = static_cast<char>(out);
      if (blank) afterBlank = true;
    }
    if (!blank) {
      afterBlank = false;
      if (protectQuotes && (plain == '"' || plain == '\'')) {
        if (!insideQuotes) quote = plain;
        if (plain == quote) insideQuotes = !insideQuotes;
      }
      keptLength = length;
    }
  }
  if ((options & kDropTrailing) && !insideQuotes) length = keptLength;
  result.resize(length);
  return result;
}

// Some character of the text would be dropped or changed by the options; when none would,
// quotes protect nothing either.
bool EditChanges(std::string_view text, uint16_t options) {
  using namespace edit;
  options = RemoveOverriddenBits(options);
  const bool clearBit7 = options & kClearBit7;
  const bool blanksMatter = options & (kDropBlanks | kDropLeading | kReduceBlanks | kDropTrailing);
  const bool dropControls = options & kDropControls;
  const bool upperCase = options & kUpperCase;
  const bool lowerCase = options & kLowerCase;
  const bool brackets = options & kBracketBits;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char plain = c & 0x7F;
    if (clearBit7 && c != plain) return true;
    if (blanksMatter && IsBlank(plain)) return true;
    if (dropControls && (plain == 0 || plain == 10 || plain == 12 || plain == 13 || plain == 127)) {
      return true;
    }
    if (upperCase && c >= 'a' && c <= 'z') return true;
    if (lowerCase && plain >= 'A' && plain <= 'Z') return true;
    if (brackets && (plain == '[' || plain == ']' || plain == '(' || plain == ')' ||
                     plain == '{' || plain == '}')) {
      return true;
    }
  }
  return false;
}

}  // namespace zyk
