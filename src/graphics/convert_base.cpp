#include "graphics/convert_base.h"

#include <optional>

namespace zyk {
namespace {

constexpr int kLowestBase = 2;
constexpr int kHighestBase = 49;
constexpr size_t kKeptDigits = 36;
constexpr size_t kMaxText = 255;
// Decimal digits of the limit: a whole number without leading zeros exceeds it when longer.
constexpr size_t kLimitDigits = 11;

// The one warning of a call: written the first time it is raised, then only remembered.
class NumericWarning {
 public:
  explicit NumericWarning(Console& console) : console_(console) {}
  void Raise() {
    if (raised_) return;
    console_.WriteLine("%Numeric error");
    raised_ = true;
  }
  bool raised() const { return raised_; }

 private:
  Console& console_;
  bool raised_ = false;
};

// A whole number of any size: its sign and its decimal digits without leading zeros
// (no digits for 0).
struct WholeNumber {
  bool negative = false;
  std::string digits;
};

int DigitValue(char c) {
  size_t position = RadixDigits.find(c);
  return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutLeadingZeros(std::string digits) {
  size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

size_t TakeDecimalDigits(std::string_view text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size() && IsDecimalDigit(text[pos])) ++pos;
  return pos - start;
}

// A decimal number as written: its sign, its digits with the point left out, how many of
// them stand before the point, and the exponent.
struct DecimalNotation {
  bool negative = false;
  std::string mantissa;
  size_t wholeDigits = 0;
  long exponent = 0;
};

// An optional "-" or "+" at `pos`; true for "-".
bool TakeSign(std::string_view text, size_t& pos) {
  if (pos >= text.size() || (text[pos] != '-' && text[pos] != '+')) return false;
  return text[pos++] == '-';
}

// An optional exponent at `pos`: "E" or "e", a sign and at least one digit. 0 when there
// is none; no value when it is malformed.
std::optional<long> TakeExponent(std::string_view text, size_t& pos) {
  if (pos >= text.size() || (text[pos] != 'E' && text[pos] != 'e')) return 0L;
  ++pos;
  bool negative = TakeSign(text, pos);
  if (pos >= text.size() || !IsDecimalDigit(text[pos])) return std::nullopt;
  long exponent = 0;
  for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) {
    if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
  }
  return negative ? -exponent : exponent;
}

// The whole text in ordinary notation (optional sign, digits, optional fraction, optional
// exponent); no value when it is not such a number.
std::optional<DecimalNotation> ScanDecimal(std::string_view text) {
  DecimalNotation notation;
  size_t pos = 0;
  notation.negative = TakeSign(text, pos);
  size_t wholeStart = pos;
  notation.wholeDigits = TakeDecimalDigits(text, pos);
  if (notation.wholeDigits == 0) return std::nullopt;
  notation.mantissa = text.substr(wholeStart, notation.wholeDigits);
  if (pos < text.size() && text[pos] == '.') {
    size_t fractionStart = ++pos;
    size_t fractionDigits = TakeDecimalDigits(text, pos);
    if (fractionDigits == 0) return std::nullopt;
    notation.mantissa += text.substr(fractionStart, fractionDigits);
  }
  std::optional<long> exponent = TakeExponent(text, pos);
  if (!exponent || pos != text.size()) return std::nullopt;
  notation.exponent = *exponent;
  return notation;
}

// The number cut to its whole part; no value when that would not fit in a text.
std::optional<WholeNumber> WholePart(DecimalNotation notation) {
  long point = static_cast<long>(notation.wholeDigits) + notation.exponent;
  std::string& mantissa = notation.mantissa;
  WholeNumber number;
  if (point > 0) {
    if (point > static_cast<long>(mantissa.size())) {
      if (point > static_cast<long>(kMaxText)) return std::nullopt;
      mantissa.append(static_cast<size_t>(point) - mantissa.size(), '0');
    }
    number.digits = WithoutLeadingZeros(mantissa.substr(0, static_cast<size_t>(point)));
  }
  number.negative = notation.negative && !number.digits.empty();
  if (number.negative && number.digits.size() >= kMaxText) return std::nullopt;  // no room for "-"
  return number;
}

// The text as a decimal number in ordinary notation, cut to its whole part. No value when
// the text is not such a number or its whole part would not fit in a text.
std::optional<WholeNumber> ReadDecimal(std::string_view text) {
  std::optional<DecimalNotation> notation = ScanDecimal(text);
  if (!notation) return std::nullopt;
  return WholePart(std::move(*notation));
}

// The value of the text in a base other than 10, read from its last digit to its first
// until the weight passes the limit. A character that is no digit at all counts as -1.
int64_t ReadInBase(std::string_view text, int base, NumericWarning& warning) {
  int64_t value = 0;
  int64_t weight = 1;
  for (size_t i = text.size(); i-- > 0;) {
    value += weight * DigitValue(text[i]);
    weight *= base;
    if (weight > kConvertLimit) {
      warning.Raise();
      break;
    }
  }
  return value;
}

WholeNumber ToWholeNumber(int64_t value) {
  WholeNumber number;
  number.negative = value < 0;
  uint64_t magnitude =
      number.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  number.digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
  return number;
}

bool ExceedsLimit(const WholeNumber& number) {
  return !number.negative && number.digits.size() > kLimitDigits;
}

// Long division of decimal digits by a small divisor, keeping the whole part.
std::string DivideDigits(const std::string& digits, int divisor) {
  std::string quotient;
  int remainder = 0;
  for (char c : digits) {
    int current = remainder * 10 + (c - '0');
    quotient.push_back(static_cast<char>('0' + current / divisor));
    remainder = current % divisor;
  }
  return WithoutLeadingZeros(quotient);
}

std::string WriteInBase(int64_t value, int base) {
  if (value <= 0) return "0";
  std::string reversed;
  for (; value > 0; value /= base)
    reversed.push_back(RadixDigits[static_cast<size_t>(value % base)]);
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string ConvertBase(Console& console, int16_t fromBase, int16_t toBase,
                        std::string_view digits) {
  NumericWarning warning(console);
  if (fromBase < kLowestBase || fromBase > kHighestBase || toBase < kLowestBase ||
      toBase > kHighestBase) {
    warning.Raise();
    return "0";
  }
  std::string_view text = digits.empty() ? std::string_view("0") : digits;
  for (char c : text) {
    int value = DigitValue(c);
    if (value < 0 || value >= fromBase) warning.Raise();
  }
  if (text.size() > kKeptDigits) {
    warning.Raise();
    text = text.substr(text.size() - kKeptDigits);
  }

  WholeNumber number;
  if (fromBase == 10) {
    number = ReadDecimal(text).value_or(WholeNumber{});
  } else {
    number = ToWholeNumber(ReadInBase(text, fromBase, warning));
  }
  if (ExceedsLimit(number)) warning.Raise();

  if (toBase == 10) {
    if (number.digits.empty()) return "0";
    return (number.negative ? "-" : "") + number.digits;
  }
  if (number.negative) return "0";
  while (ExceedsLimit(number)) number.digits = DivideDigits(number.digits, toBase);
  int64_t value = number.digits.empty() ? 0 : std::stoll(number.digits);
  return WriteInBase(value, toBase);
}

}  // namespace zyk
