/*
 * Turns Latin-1 text into escaped UTF-8 through one shared encoder, built on first use, so that
 * appended and returned text are escaped by the same table.
 */
#include "inspector/markup_text.h"

#include "util/utf8_encoder.h"

namespace zyk::inspector {
namespace {

const Utf8Encoder& MarkupEncoder() {
  static const Utf8Encoder encoder(
      Utf8Encoder::Controls::kReplaced,
      {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}});
  return encoder;
}

}  // namespace

void AppendMarkupText(std::string& out, std::string_view latin1) {
  MarkupEncoder().Append(out, latin1);
}

std::string MarkupText(std::string_view latin1) { return MarkupEncoder().Encode(latin1); }

}  // namespace zyk::inspector
