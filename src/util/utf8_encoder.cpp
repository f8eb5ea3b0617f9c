/*
 * Encodes Latin-1 as UTF-8 through a table filled once by the constructor, with one entry for each
 * of the 256 codes. Set stores an entry and also marks whether the code is written as itself;
 * Append and Write use those marks to copy plain stretches in bulk and look up the other codes.
 * Append grows a string, while Write fills a buffer whose room the caller has already provided.
 */
#include "util/utf8_encoder.h"

#include <cstring>

namespace zyk {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsControl(unsigned code) {
  if (code == '\t' || code == '\n') return false;
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

Utf8Encoder::Utf8Encoder(Controls controls, std::initializer_list<Escape> escapes) {
  for (unsigned code = 0; code < 256; ++code) {
    auto byte = static_cast<unsigned char>(code);
    if (controls == Controls::kReplaced && IsControl(code)) {
      Set(byte, kReplacement);
    } else if (code < 0x80) {
      char one = static_cast<char>(code);
      Set(byte, std::string_view(&one, 1));
    } else {
      // The top two bits go into the first byte and the low six into the second: E9 becomes C3 A9.
      const char two[] = {static_cast<char>(0xC0 | (code >> 6)),
                          static_cast<char>(0x80 | (code & 0x3F))};
      Set(byte, std::string_view(two, 2));
    }
  }
  // Escapes are set last so that they replace the entries made above, those of replaced control
  // codes included.
  for (const Escape& escape : escapes) Set(static_cast<unsigned char>(escape.code), escape.text);
}

void Utf8Encoder::Set(unsigned char code, std::string_view text) {
  Code& entry = codes_[code];
  entry.size = static_cast<uint8_t>(text.copy(entry.bytes.data(), entry.bytes.size()));
  // The size alone is not enough: a code escaped to a different single character must go through
  // the table. Setting an escape also clears the mark left by the first pass.
  copied_[code] = entry.size == 1 && static_cast<unsigned char>(entry.bytes[0]) == code ? 1 : 0;
}

void Utf8Encoder::Append(std::string& out, std::string_view latin1) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(latin1.data());
  size_t size = latin1.size();
  size_t run = 0;  // start of the run of copied codes not yet appended
  size_t k = 0;
  while (k < size) {
    // Texts are mostly plain: eight codes at a time, without a branch for each.
    while (k + 8 <= size && (copied_[bytes[k]] & copied_[bytes[k + 1]] & copied_[bytes[k + 2]] &
                             copied_[bytes[k + 3]] & copied_[bytes[k + 4]] & copied_[bytes[k + 5]] &
                             copied_[bytes[k + 6]] & copied_[bytes[k + 7]]) != 0) {
      k += 8;
    }
    // The loop above may have taken the last codes, and the next test would then read past the
    // end.
    if (k == size) break;
    if (copied_[bytes[k]] != 0) {
      ++k;
      continue;
    }
    // The pending run goes out before the entry, to keep the order; the next run starts after this
    // code, which is itself never copied.
    out.append(latin1.data() + run, k - run);
    out.append(codes_[bytes[k]].bytes.data(), codes_[bytes[k]].size);
    run = ++k;
  }
  out.append(latin1.data() + run, size - run);
}

char* Utf8Encoder::Write(char* out, std::string_view latin1) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(latin1.data());
  const unsigned char* end = bytes + latin1.size();
  // Eight plain codes are copied at once, four of the last ones; any other code is written
  // as its table entry, all eight bytes of which are copied for the room there is.
  static_assert(sizeof(Code) == kRoomPerCode);
  while (end - bytes >= 8) {
    if ((copied_[bytes[0]] & copied_[bytes[1]] & copied_[bytes[2]] & copied_[bytes[3]] &
         copied_[bytes[4]] & copied_[bytes[5]] & copied_[bytes[6]] & copied_[bytes[7]]) != 0) {
      std::memcpy(out, bytes, 8);
      out += 8;
      bytes += 8;
      continue;
    }
    // The whole entry is stored, size byte included, but `out` moves only by the size, so the next
    // write covers the surplus. This needs the bytes to come first in Code, and bytes past the
    // returned end may be overwritten.
    const Code& code = codes_[*bytes++];
    std::memcpy(out, &code, sizeof code);
    out += code.size;
  }
  if (end - bytes >= 4 &&
      (copied_[bytes[0]] & copied_[bytes[1]] & copied_[bytes[2]] & copied_[bytes[3]]) != 0) {
    std::memcpy(out, bytes, 4);
    out += 4;
    bytes += 4;
  }
  while (bytes < end) {
    const Code& code = codes_[*bytes++];
    std::memcpy(out, &code, sizeof code);
    out += code.size;
  }
  return out;
}

std::string Utf8Encoder::Encode(std::string_view latin1) const {
  std::string out;
  out.reserve(latin1.size());
  Append(out, latin1);
  return out;
}

const Utf8Encoder& Utf8Encoder::Plain() {
  // Built at the first call and shared by later ones.
  static const Utf8Encoder encoder(Controls::kKept, {});
  return encoder;
}

}  // namespace zyk
