/*
 * Translates file URIs to paths and back, and byte offsets in a line to the columns a client
 * counts and back. Both column functions walk the line from its start in steps of SequenceAt, so
 * they agree on how malformed bytes count. Nothing is kept between calls.
 */
#include "lsp/text_positions.h"

#include <cctype>

namespace zyk::lsp {
namespace {

constexpr std::string_view kFileScheme = "file://";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence at `at` (1 for a byte that starts none), and the UTF-16
// units it takes.
size_t SequenceAt(std::string_view line, size_t at, long& units) {
  auto lead = static_cast<unsigned char>(line[at]);
  // The bytes 0xC0, 0xC1, those above 0xF4 and stray continuation bytes cannot start a sequence,
  // so each stands alone.
  size_t length = lead < 0x80                    ? 1
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 1;
  // A sequence cut off by the line's end counts as one byte; this must precede the loop, which
  // would otherwise read past the line.
  if (at + length > line.size()) length = 1;
  for (size_t k = 1; k < length; ++k) {
    // Setting the length to 1 also ends the loop.
    if ((static_cast<unsigned char>(line[at + k]) & 0xC0) != 0x80) length = 1;
  }
  // Four-byte sequences hold code points above U+FFFF, which UTF-16 writes as a surrogate pair.
  units = length == 4 ? 2 : 1;
  return length;
}

}  // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
  if (uri.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
  uri.remove_prefix(kFileScheme.size());
  // "file://host/path": only the local host is this machine.
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  // Dropping nine of the ten characters of "localhost/" keeps its slash, so that form passes here,
  // while "otherhost/x" is refused.
  if (!uri.starts_with("/")) return std::nullopt;
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // "%2F" gives 2 * 16 + 15 = 47, a slash; an incomplete or non-hex escape stays as literal
    // text.
    if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 &&
        HexValue(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2])));
      i += 2;
    } else if (uri[i] == '?' || uri[i] == '#') {
      // Only a bare "?" or "#" ends the path; "%3F" was decoded by the branch above and stays in
      // it.
      break;
    } else {
      path.push_back(uri[i]);
    }
  }
  // "%00" decodes to a NUL, which would cut the path short wherever it is used as a C string.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string UriOfPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri(kFileScheme);
  for (char c : path) {
    // Unsigned, because isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15.
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4]);
      uri.push_back(kHex[byte & 15]);
    }
  }
  return uri;
}

long ClientColumn(std::string_view line, long column, PositionEncoding encoding) {
  if (column < 0) return 0;
  size_t end = std::min(static_cast<size_t>(column), line.size());
  if (encoding == PositionEncoding::Utf8) return static_cast<long>(end);
  long units = 0;
  // A column inside a sequence counts that whole sequence: byte 1 of a two-byte letter gives 1
  // unit.
  for (size_t at = 0; at < end;) {
    long step = 0;
    at += SequenceAt(line, at, step);
    units += step;
  }
  return units;
}

long ByteColumn(std::string_view line, long clientColumn, PositionEncoding encoding) {
  if (clientColumn <= 0) return 0;
  if (encoding == PositionEncoding::Utf8) {
    return static_cast<long>(std::min(static_cast<size_t>(clientColumn), line.size()));
  }
  long units = 0;
  size_t at = 0;
  // A client column between the halves of a surrogate pair lands after the character: with "a" and
  // then a four-byte character, column 2 gives byte 5.
  while (at < line.size() && units < clientColumn) {
    long step = 0;
    at += SequenceAt(line, at, step);
    units += step;
  }
  return static_cast<long>(at);
}

}  // namespace zyk::lsp
