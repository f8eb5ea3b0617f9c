// The hash of string keys that a lookup by std::string_view takes without building a string,
// the map keyed by strings that uses it, and the words of a short text that the compiler's
// own tables compare and hash names by.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace zyk {

struct StringHash {
  // The standard library looks for the marker by this name.
  using is_transparent = void;  // NOLINT(readability-identifier-naming)
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Found by a std::string_view (or a std::string, or a C string) without a copy of the key.
template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

namespace text_words {

constexpr uint64_t Byte(std::string_view text, size_t at) { return static_cast<uint8_t>(text[at]); }
// N bytes from `at` on as a little-endian number: one load on a little-endian host.
template <size_t N>
constexpr uint64_t Load(std::string_view text, size_t at) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::conditional_t<N == 8, uint64_t, uint32_t> word;
    std::memcpy(&word, text.data() + at, N);
    return word;
  }
  uint64_t word = 0;
  for (size_t i = N; i-- > 0;) word = word << 8 | Byte(text, at + i);
  return word;
}

}  // namespace text_words

// The first and last bytes of a text as two words, little-endian whatever the host: 1 to 3
// bytes as the first, middle and last byte in the first word; 4 to 8 as the first four and
// the last four bytes; more as the first eight and the last eight (which overlap below 16).
// With the length, they hold every byte of a text of up to 16, so that two such texts are
// equal when their lengths and words are.
constexpr std::pair<uint64_t, uint64_t> TextWords(std::string_view text) {
  using text_words::Byte;
  using text_words::Load;
  size_t size = text.size();
  if (size == 0) return {0, 0};
  if (size < 4) return {Byte(text, 0) | Byte(text, size / 2) << 8 | Byte(text, size - 1) << 16, 0};
  if (size <= 8) return {Load<4>(text, 0), Load<4>(text, size - 4)};
  return {Load<8>(text, 0), Load<8>(text, size - 8)};
}

// A hash of the text words and the length: one product, whose high bits mix them all (take
// those).
constexpr uint64_t MixTextWords(uint64_t head, uint64_t tail, size_t size) {
  return ((head + size) ^ std::rotl(tail, 29)) * 0x9E3779B97F4A7C15u;
}

}  // namespace zyk
