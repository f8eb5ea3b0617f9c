// File URIs and the columns of the protocol: a file's path from its "file:" URI and back,
// and a column in bytes of a line as the client counts it (UTF-16 units, or UTF-8 bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zyk::lsp {

// The path of a "file:" URI (percent escapes decoded), or nothing for any other URI.
std::optional<std::string> PathOfUri(std::string_view uri);
// The "file:" URI of an absolute path.
std::string UriOfPath(std::string_view path);

// How the client counts the characters of a line.
enum class PositionEncoding { Utf16, Utf8 };

// The client's column of byte `column` of `line`, and back. Bytes that are no UTF-8 count as
// one unit each; a column past the end of the line is its end.
long ClientColumn(std::string_view line, long column, PositionEncoding encoding);
long ByteColumn(std::string_view line, long clientColumn, PositionEncoding encoding);

}  // namespace zyk::lsp
