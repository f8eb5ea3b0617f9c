#include "util/edit_string.h"

#include <array>

namespace zyk {
namespace {

constexpr bool IsBlank(unsigned char plain) { return plain == ' ' || plain == '\t'; }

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
                                  edit::kRoundToSquare | edit::kRoundToCurly | edit::kCurlyToRound |
                                  edit::kCurlyToSquare;

constexpr bool IsQuote(unsigned char plain) { return plain == '"' || plain == '\''; }

// The control characters that kDropControls removes: NUL, LF, FF, CR and DEL.
constexpr bool IsDroppedControl(unsigned char plain) {
  return plain == 0 || plain == 10 || plain == 12 || plain == 13 || plain == 127;
}

unsigned char ConvertCase(unsigned char out, unsigned char plain, uint16_t options) {
  using namespace edit;
  if ((options & kUpperCase) && out >= 'a' && out <= 'z') out -= 32;
  if ((options & kLowerCase) && plain >= 'A' && plain <= 'Z') out += 32;
  return out;
}

// `out` with the pair `open`/`close` (matched on the plain character) replaced.
unsigned char ReplacePair(unsigned char out, unsigned char plain, unsigned char open,
                          unsigned char close, unsigned char newOpen, unsigned char newClose) {
  if (plain == open) return newOpen;
  if (plain == close) return newClose;
  return out;
}

unsigned char ConvertBrackets(unsigned char out, unsigned char plain, uint16_t options) {
  using namespace edit;
  if (options & kSquareToRound) out = ReplacePair(out, plain, '[', ']', '(', ')');
  if ((options & kSquareToCurly) && (plain == '[' || plain == ']')) out += 32;
  if (options & kRoundToSquare) out = ReplacePair(out, plain, '(', ')', '[', ']');
  if (options & kRoundToCurly) out = ReplacePair(out, plain, '(', ')', '{', '}');
  if (options & kCurlyToRound) out = ReplacePair(out, plain, '{', '}', '(', ')');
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
size_t LeadingBlanks(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(static_cast<unsigned char>(text[first]) & 0x7F)) ++first;
  return first;
}

std::string DropLeadingBlanks(std::string_view text) {
  return std::string(text.substr(LeadingBlanks(text)));
}

// True when some character of the text would be dropped or changed by the options; when none
// would, quotes protect nothing either and the text comes back as it is.
bool NeedsEditing(std::string_view text, uint16_t options) {
  using namespace edit;
  const bool blanksMatter = options & (kDropBlanks | kDropLeading | kReduceBlanks | kDropTrailing);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char plain = c & 0x7F;
    if ((options & kClearBit7) && c != plain) return true;
    if (blanksMatter && IsBlank(plain)) return true;
    if ((options & kDropControls) && IsDroppedControl(plain)) return true;
    if ((options & kUpperCase) && c >= 'a' && c <= 'z') return true;
    if ((options & kLowerCase) && plain >= 'A' && plain <= 'Z') return true;
    if ((options & kBracketBits) && (plain == '[' || plain == ']' || plain == '(' || plain == ')' ||
                                     plain == '{' || plain == '}')) {
      return true;
    }
  }
  return false;
}

// The running state of one edit, taken character by character.
class Editor {
 public:
  Editor(size_t length, uint16_t options) : options_(options), result_(length, '\0') {}

  void Take(unsigned char c) {
    unsigned char plain = c & 0x7F;
    bool blank = IsBlank(plain);
    unsigned char out = c;
    bool retained = insideQuotes_ || EditOutsideQuotes(plain, blank, out);
    if (retained) {
      result_[length_++] = static_cast<char>(out);
      if (blank) afterBlank_ = true;
    }
    if (!blank) NoteNonBlank(plain);
  }

  std::string Finish() {
    if ((options_ & edit::kDropTrailing) && !insideQuotes_) length_ = keptLength_;
    result_.resize(length_);
    return std::move(result_);
  }

 private:
  // Edits a character outside quotes into `out`; false when it is dropped.
  bool EditOutsideQuotes(unsigned char plain, bool blank, unsigned char& out) {
    using namespace edit;
    if (!blank) atStart_ = false;
    if (options_ & kClearBit7) out = plain;
    bool retained = true;
    if ((options_ & kDropBlanks) && blank) retained = false;
    if ((options_ & kDropControls) && IsDroppedControl(plain)) retained = false;
    if ((options_ & kDropLeading) && atStart_) retained = false;
    if ((options_ & kReduceBlanks) && blank) {
      if (afterBlank_) retained = false;
      out = ' ';
      afterBlank_ = true;
    }
    out = ConvertBrackets(ConvertCase(out, plain, options_), plain, options_);
    return retained;
  }

  // After a character that is not a blank: quotes open and close, and the text kept so far
  // survives the dropping of trailing blanks.
  void NoteNonBlank(unsigned char plain) {
    afterBlank_ = false;
    if ((options_ & edit::kProtectQuotes) && IsQuote(plain)) {
      if (!insideQuotes_) quote_ = plain;
      if (plain == quote_) insideQuotes_ = !insideQuotes_;
    }
    keptLength_ = length_;
  }

  const uint16_t options_;
  std::string result_;
  size_t length_ = 0;
  size_t keptLength_ = 0;
  bool insideQuotes_ = false;
  unsigned char quote_ = 0;
  bool atStart_ = true;
  bool afterBlank_ = false;
};

// True when the options only trim and reduce blanks, drop controls, raise the case and protect
// quotes: the edit of source, command and help lines, which EditLine does in one tight pass.
bool IsLineEdit(uint16_t options) {
  using namespace edit;
  constexpr uint16_t kLineBits =
      kDropControls | kDropLeading | kReduceBlanks | kUpperCase | kDropTrailing | kProtectQuotes;
  return (options & ~kLineBits) == 0;
}

// The bytes the line edit takes as they are outside quotes whatever its options: no blank,
// quote, dropped control or lower-case letter.
constexpr std::array<bool, 256> OrdinaryLineBytes() {
  std::array<bool, 256> ordinary{};
  for (size_t c = 0; c < ordinary.size(); ++c) {
    unsigned char plain = static_cast<unsigned char>(c & 0x7F);
    ordinary[c] =
        !IsBlank(plain) && !IsQuote(plain) && !IsDroppedControl(plain) && !(c >= 'a' && c <= 'z');
  }
  return ordinary;
}
constexpr std::array<bool, 256> kOrdinaryLineByte = OrdinaryLineBytes();

// What the Editor makes of the text under line-edit options, with the options tested once.
// One tight loop on purpose: the Editor above is its readable twin, and the fuzz target and
// the tests hold the two to the same results.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void EditLine(std::string_view text, uint16_t options, std::string& result) {
  using namespace edit;
  const bool dropControls = options & kDropControls;
  const bool dropLeading = options & kDropLeading;
  const bool reduceBlanks = options & kReduceBlanks;
  const bool upperCase = options & kUpperCase;
  const bool protectQuotes = options & kProtectQuotes;
  result.resize(text.size());
  char* out = result.data();
  size_t length = 0;
  size_t keptLength = 0;
  bool insideQuotes = false;
  unsigned char quote = 0;
  bool atStart = true;
  bool afterBlank = false;
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    char ch = text[i];
    unsigned char c = static_cast<unsigned char>(ch);
    if (kOrdinaryLineByte[c] && !insideQuotes) {
      // A run of ordinary bytes is copied as it is.
      out[length++] = ch;
      while (i + 1 < size && kOrdinaryLineByte[static_cast<unsigned char>(text[i + 1])]) {
        out[length++] = text[++i];
      }
      atStart = false;
      afterBlank = false;
      keptLength = length;
      continue;
    }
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
    if (protectQuotes && IsQuote(plain)) {
      if (!insideQuotes) quote = plain;
      if (plain == quote) insideQuotes = !insideQuotes;
    }
    keptLength = length;
  }
  if ((options & kDropTrailing) && !insideQuotes) length = keptLength;
  result.resize(length);
}

}  // namespace

std::string EditString(std::string_view text, uint16_t options) {
  using namespace edit;
  if (text.empty()) return std::string();
  options = RemoveOverriddenBits(options);
  if (options == kDropTrailing) return DropTrailingBlanks(text);
  if (options == kDropLeading) return DropLeadingBlanks(text);
  if (!NeedsEditing(text, options)) return std::string(text);
  if (IsLineEdit(options)) {
    std::string result;
    EditLine(text, options, result);
    return result;
  }
  Editor editor(text.size(), options);
  for (char ch : text) editor.Take(static_cast<unsigned char>(ch));
  return editor.Finish();
}

void EditStringInto(std::string& result, std::string_view text, uint16_t options) {
  uint16_t effective = RemoveOverriddenBits(options);
  // A line that needs no edit comes out of EditLine as it is: no need to ask first.
  if (IsLineEdit(effective) && effective != edit::kDropTrailing &&
      effective != edit::kDropLeading && !text.empty()) {
    EditLine(text, effective, result);
    return;
  }
  result = EditString(text, options);
}

size_t LengthWithoutLeadingBlanks(std::string_view text) {
  return text.size() - LeadingBlanks(text);
}

bool EditChanges(std::string_view text, uint16_t options) {
  return NeedsEditing(text, RemoveOverriddenBits(options));
}

}  // namespace zyk
