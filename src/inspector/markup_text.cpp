/*
 * Both text functions and the markup writer share one encoder, built the first time it is asked
 * for and kept until the program ends.
 */
#include "inspector/markup_text.h"

namespace zyk::inspector {

const Utf8Encoder& MarkupEncoder() {
  static const Utf8Encoder encoder(
      Utf8Encoder::Controls::kReplaced,
      {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}});
  return encoder;
}

void AppendMarkupText(std::string& out, std::string_view latin1) {
  MarkupEncoder().Append(out, latin1);
}

std::string MarkupText(std::string_view latin1) { return MarkupEncoder().Encode(latin1); }

}  // namespace zyk::inspector
