// The hash of string keys that a lookup by std::string_view takes without building a string,
// the map keyed by strings that uses it, and the words of a short text that the compiler's
// own tables compare and hash names by.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "util/little_endian.h"

namespace zyk {

struct StringHash {
  // The standard library looks for the marker by this name.
  using is_transparent = void;  // NOLINT(readability-identifier-naming)
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Found by a std::string_view (or a std::string, or a C string) without a copy of the key.
template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

// The first and last bytes of a text as two words, little-endian whatever the host: 1 to 3
// bytes as the first, middle and last byte in the first word; 4 to 8 as the first four and
// the last four bytes; more as the first eight and the last eight (which overlap below 16).
// With the length, they hold every byte of a text of up to 16, so that two such texts are
// equal when their lengths and words are.
constexpr std::pair<uint64_t, uint64_t> TextWords(std::string_view text) {
  auto byte = [&](size_t at) -> uint64_t { return static_cast<uint8_t>(text[at]); };
  size_t size = text.size();
  if (size == 0) return {0, 0};
  if (size < 4) return {byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0};
  if (size <= 8) return {LoadLittleEndian<4>(text, 0), LoadLittleEndian<4>(text, size - 4)};
  return {LoadLittleEndian<8>(text, 0), LoadLittleEndian<8>(text, size - 8)};
}

// A hash of the text words and the length: one product, whose high bits mix them all (take
// those).
constexpr uint64_t MixTextWords(uint64_t head, uint64_t tail, size_t size) {
  return ((head + size) ^ std::rotl(tail, 29)) * 0x9E3779B97F4A7C15u;
}

}  // namespace zyk
