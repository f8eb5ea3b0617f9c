/*
 * Does the less frequent work of the markup writer: emptying its block into the sink, and writing
 * runs too long for what is left of the block.
 */
#include "inspector/markup_writer.h"

#include <charconv>

#include "inspector/markup_text.h"

namespace zyk::inspector {

MarkupWriter::MarkupWriter(std::string& out)
    : ownSink_(std::in_place, out), sink_(*ownSink_), encoder_(MarkupEncoder()) {}

MarkupWriter::MarkupWriter(TextSink& sink) : sink_(sink), encoder_(MarkupEncoder()) {}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view first,
                                      std::string_view second) {
  BeginAttribute(name);
  PutText(first);
  PutText(second);
  Put('"');
  return *this;
}

void MarkupWriter::Flush() {
  if (used_ == 0) return;
  sink_.Write(std::string_view(block_.data(), used_));
  used_ = 0;
}

void MarkupWriter::PutLong(std::string_view bytes) {
  // What is gathered goes first, or the run would overtake the markup written before it.
  Flush();
  sink_.Write(bytes);
}

// Encoded a block at a time (each code is encoded by itself, so any cut between codes does).
void MarkupWriter::PutLongText(std::string_view latin1) {
  // Even at kRoomPerCode bytes for each code, a part this long fits the emptied block; the last
  // part stays there, counted in used_.
  constexpr size_t kCodesPerBlock = kBlockSize / kRoomPerCode;
  while (!latin1.empty()) {
    Flush();
    std::string_view part = latin1.substr(0, kCodesPerBlock);
    latin1.remove_prefix(part.size());
    used_ = static_cast<size_t>(encoder_.Write(block_.data(), part) - block_.data());
  }
}

char* WriteLongDecimal(char* out, int64_t value) {
  return std::to_chars(out, out + kDecimalRoom, value).ptr;
}

}  // namespace zyk::inspector
