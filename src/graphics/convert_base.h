// ConvertBase: radix conversion of digit strings between the bases 2 to 49, used by the
// graphics tool to read and show hexadecimal values. Bad input warns once and still converts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"

namespace zyk {

// The digits of every base; a digit's value is its position in this list.
constexpr std::string_view RadixDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&?()*+~-";

// The largest value converted exactly; larger values only arise after "%Numeric error".
constexpr int64_t kConvertLimit = 99'999'999'999;

// The digits of the same number in `toBase`. Writes "%Numeric error" at most once per call
// on bad bases, bad digits, overlong texts or values beyond the limit; always returns a text.
std::string ConvertBase(Console& console, int16_t fromBase, int16_t toBase,
                        std::string_view digits);

}  // namespace zyk
