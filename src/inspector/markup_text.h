// Markup text: the game's 8-bit texts (Latin-1 codes) as XML and HTML hold them, that is as
// UTF-8 with the markup characters escaped.
#pragma once

#include <string>
#include <string_view>

#include "util/utf8_encoder.h"

namespace zyk::inspector {

// Appends `latin1` to `out` as UTF-8 with &, <, >, " and ' escaped; control codes, which
// XML cannot hold, become U+FFFD.
void AppendMarkupText(std::string& out, std::string_view latin1);
std::string MarkupText(std::string_view latin1);
// The encoder of both.
const Utf8Encoder& MarkupEncoder();

}  // namespace zyk::inspector
