// Little-endian 16-bit words in byte strings: how every file record stores its numbers,
// written and read byte by byte; and the bytes of a text read as one little-endian number.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace zyk {

inline void AppendWord(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

// Stores the word at byte offset `at`; `bytes` must hold at least at + 2 bytes.
inline void PutWord(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Stores the word in the two bytes at `at`, of a record built in place.
inline void PutWord(char* at, uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

// Stores `count` words from `at` on, each as PutWord stores it: on a little-endian host that
// is the words' own bytes, copied at once (a record of 42 words is written for every node).
inline void PutWords(char* at, const int16_t* words, size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, words, 2 * count);
  } else {
    for (size_t i = 0; i < count; ++i) PutWord(at + 2 * i, static_cast<uint16_t>(words[i]));
  }
}

// The word at byte offset `at`; bytes beyond the end of `bytes` read as 0.
inline uint16_t WordAt(std::string_view bytes, size_t at) {
  uint16_t low = at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
  uint16_t high = at + 1 < bytes.size() ? static_cast<uint8_t>(bytes[at + 1]) : 0;
  return static_cast<uint16_t>(low | (high << 8));
}

// The N (4 or 8) bytes of `text` from `at` on as a little-endian number: one load on a
// little-endian host, whatever the bytes' alignment.
template <size_t N>
constexpr uint64_t LoadLittleEndian(std::string_view text, size_t at) {
  static_assert(N == 4 || N == 8);
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::conditional_t<N == 8, uint64_t, uint32_t> word;
    std::memcpy(&word, text.data() + at, N);
    return word;
  }
  uint64_t word = 0;
  for (size_t i = N; i-- > 0;) word = word << 8 | static_cast<uint8_t>(text[at + i]);
  return word;
}

}  // namespace zyk
