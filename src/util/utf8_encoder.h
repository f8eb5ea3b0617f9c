// The one Latin-1 to UTF-8 encoder: the game's 8-bit texts as the UTF-8 that pages, graphs
// and JSON documents hold, each format's escapes written in the same pass.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zyk {

class Utf8Encoder {
 public:
  // What a code is written as in place of its UTF-8 form.
  struct Escape {
    char code;
    std::string_view text;
  };
  // What becomes of the control codes (0..31 but tab and line feed, and 127..159).
  enum class Controls { kKept, kReplaced };  // kReplaced: U+FFFD, for markup

  Utf8Encoder(Controls controls, std::initializer_list<Escape> escapes);

  // Appends `latin1` to `out` encoded; runs of plain ASCII are copied as they stand.
  void Append(std::string& out, std::string_view latin1) const;
  std::string Encode(std::string_view latin1) const;
  // Writes `latin1` encoded at `out`, which has room for kRoomPerCode bytes a code, and
  // returns the end of what it wrote.
  char* Write(char* out, std::string_view latin1) const;

  // The most bytes a code is written as, and the room Write needs for one.
  static constexpr size_t kLongestCode = 7;
  static constexpr size_t kRoomPerCode = 8;

  // The plain encoder: control codes kept, nothing escaped.
  static const Utf8Encoder& Plain();

 private:
  struct Code {
    std::array<char, kLongestCode> bytes{};
    uint8_t size = 0;
  };
  void Set(unsigned char code, std::string_view text);

  std::array<Code, 256> codes_{};
  std::array<uint8_t, 256> copied_{};  // 1: written as itself
};

}  // namespace zyk
