// The markup writer: XML and HTML written element by element into a string, every text and
// attribute value escaped as markup text on the way, every element closed in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zyk::inspector {

class MarkupWriter {
 public:
  explicit MarkupWriter(std::string& out) : out_(out) {}

  // Starts the element `name`, which Close ends with its end tag. The name is kept as a
  // view until then: give a literal.
  MarkupWriter& Open(std::string_view name);
  // Starts an element without content (<br/>), which Close ends with "/>".
  MarkupWriter& OpenEmpty(std::string_view name);
  // An attribute of the element just started: the value is a game text, escaped; or a
  // number; or a text and a number, as in id="node-12".
  MarkupWriter& Attribute(std::string_view name, std::string_view latin1);
  MarkupWriter& Attribute(std::string_view name, int64_t value);
  MarkupWriter& Attribute(std::string_view name, std::string_view latin1, int64_t value);
  // An attribute whose value is already markup: a literal name or numbers (path data),
  // written as it stands.
  MarkupWriter& RawAttribute(std::string_view name, std::string_view markup);
  // The value made of texts and a number, as in href="rooms-2.html#node-600".
  MarkupWriter& Attribute(std::string_view name, std::string_view first, std::string_view second,
                          std::string_view third, int64_t value);
  // Content: a game text, escaped; a number.
  MarkupWriter& Text(std::string_view latin1);
  MarkupWriter& Number(int64_t value);
  // Markup that is already markup (a style sheet, a drawn picture, a line end between
  // elements), written as it stands.
  MarkupWriter& Raw(std::string_view markup);
  // Ends the innermost element still open.
  MarkupWriter& Close();
  // An element holding one text: Open, Text, Close.
  MarkupWriter& Element(std::string_view name, std::string_view latin1);

  size_t Depth() const { return open_.size(); }

 private:
  struct OpenElement {
    std::string_view name;
    bool empty;
  };
  MarkupWriter& Start(std::string_view name, bool empty);
  void EndStartTag();
  void AppendNumber(int64_t value);

  std::string& out_;
  std::vector<OpenElement> open_;
  bool inStartTag_ = false;  // the last start tag still takes attributes
};

}  // namespace zyk::inspector
