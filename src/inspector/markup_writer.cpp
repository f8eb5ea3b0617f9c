#include "inspector/markup_writer.h"

#include <charconv>

#include "inspector/markup_text.h"

namespace zyk::inspector {

MarkupWriter::MarkupWriter(std::string& out) : out_(out), encoder_(MarkupEncoder()) {}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view latin1,
                                      int64_t value) {
  BeginAttribute(name);
  PutText(latin1);
  PutNumber(value);
  Put('"');
  return *this;
}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view first,
                                      std::string_view second, std::string_view third,
                                      int64_t value) {
  BeginAttribute(name);
  PutText(first);
  PutText(second);
  PutText(third);
  PutNumber(value);
  Put('"');
  return *this;
}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view first,
                                      std::string_view second) {
  BeginAttribute(name);
  PutText(first);
  PutText(second);
  Put('"');
  return *this;
}

void MarkupWriter::Flush() {
  out_.append(block_.data(), used_);
  used_ = 0;
}

void MarkupWriter::PutLong(std::string_view bytes) {
  Flush();
  out_ += bytes;
}

void MarkupWriter::PutLongText(std::string_view latin1) {
  Flush();
  if (latin1.size() * kRoomPerCode > kBlockSize) {
    encoder_.Append(out_, latin1);
    return;
  }
  char* start = block_.data() + used_;
  used_ += static_cast<size_t>(encoder_.Write(start, latin1) - start);
}

char* WriteLongDecimal(char* out, int64_t value) {
  return std::to_chars(out, out + kDecimalRoom, value).ptr;
}

}  // namespace zyk::inspector
