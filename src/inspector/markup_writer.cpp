/*
 * Builds markup directly in the caller's string, while a stack of open elements remembers what
 * Close has to write. Start leaves the start tag unfinished so that attributes can still be added,
 * and the next content or child element finishes it through EndStartTag. Attributes therefore have
 * to follow Open or OpenEmpty directly, before any content.
 */
#include "inspector/markup_writer.h"

#include <charconv>

#include "inspector/markup_text.h"

namespace zyk::inspector {

MarkupWriter& MarkupWriter::Start(std::string_view name, bool empty) {
  // Finishes the parent's start tag before the child's opening bracket is written.
  EndStartTag();
  out_ += '<';
  out_ += name;
  open_.push_back(OpenElement{name, empty});
  inStartTag_ = true;
  return *this;
}

MarkupWriter& MarkupWriter::Open(std::string_view name) { return Start(name, false); }

MarkupWriter& MarkupWriter::OpenEmpty(std::string_view name) { return Start(name, true); }

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view latin1) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendMarkupText(out_, latin1);
  out_ += '"';
  return *this;
}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, int64_t value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendNumber(value);
  out_ += '"';
  return *this;
}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view latin1,
                                      int64_t value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendMarkupText(out_, latin1);
  AppendNumber(value);
  out_ += '"';
  return *this;
}

MarkupWriter& MarkupWriter::Attribute(std::string_view name, std::string_view first,
                                      std::string_view second, std::string_view third,
                                      int64_t value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendMarkupText(out_, first);
  AppendMarkupText(out_, second);
  AppendMarkupText(out_, third);
  AppendNumber(value);
  out_ += '"';
  return *this;
}

MarkupWriter& MarkupWriter::RawAttribute(std::string_view name, std::string_view markup) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_ += markup;
  out_ += '"';
  return *this;
}

MarkupWriter& MarkupWriter::Text(std::string_view latin1) {
  EndStartTag();
  AppendMarkupText(out_, latin1);
  return *this;
}

MarkupWriter& MarkupWriter::Number(int64_t value) {
  EndStartTag();
  AppendNumber(value);
  return *this;
}

MarkupWriter& MarkupWriter::Raw(std::string_view markup) {
  EndStartTag();
  out_ += markup;
  return *this;
}

MarkupWriter& MarkupWriter::Close() {
  // With nothing open, Close writes nothing.
  if (open_.empty()) return *this;
  OpenElement element = open_.back();
  open_.pop_back();
  if (element.empty) {
    out_ += "/>";
    // The slash and bracket have ended the start tag, so later content must not add another
    // bracket.
    inStartTag_ = false;
    return *this;
  }
  EndStartTag();
  out_ += "</";
  out_ += element.name;
  out_ += '>';
  return *this;
}

MarkupWriter& MarkupWriter::Element(std::string_view name, std::string_view latin1) {
  return Open(name).Text(latin1).Close();
}

// Does nothing unless a start tag is unfinished, so content methods can call it each time. An
// empty element gets no bracket here because Close ends it.
void MarkupWriter::EndStartTag() {
  if (!inStartTag_) return;
  inStartTag_ = false;
  if (!open_.back().empty) out_ += '>';
}

void MarkupWriter::AppendNumber(int64_t value) {
  // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
}

}  // namespace zyk::inspector
