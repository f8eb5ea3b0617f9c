// The markup writer: XML and HTML written element by element into a string, every text and
// attribute value escaped as markup text on the way, every element closed in order.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_sink.h"
#include "util/utf8_encoder.h"

namespace zyk::inspector {

// Writes the decimal digits of `value` (with "-" when negative) at `out`, which has room for
// kDecimalRoom characters, and returns their end. The numbers of pages and pictures are
// mostly small: up to five digits are written two at a time from a table.
constexpr size_t kDecimalRoom = 24;
char* WriteLongDecimal(char* out, int64_t value);
inline char* WriteDecimal(char* out, int64_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (value < 0 || value >= 100000) return WriteLongDecimal(out, value);
  auto n = static_cast<unsigned>(value);
  auto pair = [&](unsigned two) {
    std::memcpy(out, kPairs + 2 * two, 2);
    out += 2;
  };
  if (n < 10) {
    *out++ = static_cast<char>('0' + n);
  } else if (n < 100) {
    pair(n);
  } else if (n < 1000) {
    *out++ = static_cast<char>('0' + n / 100);
    pair(n % 100);
  } else if (n < 10000) {
    pair(n / 100);
    pair(n % 100);
  } else {
    *out++ = static_cast<char>('0' + n / 10000);
    pair(n / 100 % 100);
    pair(n % 100);
  }
  return out;
}

// The markup is gathered in a block of the writer's own and handed on a block at a time,
// appended to a string or written to a sink: Flush (or the writer's end) before the string is
// read or changed by anyone else. With a sink, a big picture or page is never held whole.
// The steps marked always_inline are inlined wherever they are called: the names and literal
// markup they copy are then of a size the compiler knows, and Copy's moves are chosen as the
// program is built (an eighth of the instructions of a big map picture).
class MarkupWriter {
 public:
  explicit MarkupWriter(std::string& out);
  explicit MarkupWriter(TextSink& sink);
  ~MarkupWriter() { Flush(); }
  MarkupWriter(const MarkupWriter&) = delete;
  MarkupWriter& operator=(const MarkupWriter&) = delete;

  // Starts the element `name`, which Close ends with its end tag. The name is kept as a
  // view until then: give a literal.
  [[gnu::always_inline]] MarkupWriter& Open(std::string_view name) { return Start(name, false); }
  // Starts an element without content (<br/>), which Close ends with "/>".
  [[gnu::always_inline]] MarkupWriter& OpenEmpty(std::string_view name) {
    return Start(name, true);
  }
  // An attribute of the element just started: the value is a game text, escaped; or a
  // number; or a text and a number, as in id="node-12".
  [[gnu::always_inline]] MarkupWriter& Attribute(std::string_view name, std::string_view latin1) {
    BeginAttribute(name);
    PutText(latin1);
    Put('"');
    return *this;
  }
  [[gnu::always_inline]] MarkupWriter& Attribute(std::string_view name, int64_t value) {
    if (char* at = Room(name.size() + 4 + kDecimalRoom)) {
      at = WriteDecimal(AttributeStart(at, name), value);
      *at++ = '"';
      used_ = static_cast<size_t>(at - block_.data());
      return *this;
    }
    BeginAttribute(name);
    PutNumber(value);
    Put('"');
    return *this;
  }
  // An attribute whose value is already markup: a literal name or numbers (path data),
  // written as it stands.
  [[gnu::always_inline]] MarkupWriter& RawAttribute(std::string_view name,
                                                    std::string_view markup) {
    if (char* at = Room(name.size() + 4 + markup.size())) {
      at = AttributeStart(at, name);
      Copy(at, markup.data(), markup.size());
      at[markup.size()] = '"';
      used_ = static_cast<size_t>(at + markup.size() + 1 - block_.data());
      return *this;
    }
    BeginAttribute(name);
    Put(markup);
    Put('"');
    return *this;
  }
  // The value made of markup and a number, as in id="node-12", or of two parts of markup and a
  // number, as in href="rooms-2.html#" "node-" 600.
  [[gnu::always_inline]] MarkupWriter& RawAttribute(std::string_view name, std::string_view markup,
                                                    int64_t value) {
    return RawAttribute(name, markup, "", value);
  }
  [[gnu::always_inline]] MarkupWriter& RawAttribute(std::string_view name, std::string_view first,
                                                    std::string_view second, int64_t value) {
    if (char* at = Room(name.size() + 4 + first.size() + second.size() + kDecimalRoom)) {
      at = AttributeStart(at, name);
      Copy(at, first.data(), first.size());
      at += first.size();
      Copy(at, second.data(), second.size());
      at = WriteDecimal(at + second.size(), value);
      *at++ = '"';
      used_ = static_cast<size_t>(at - block_.data());
      return *this;
    }
    BeginAttribute(name);
    Put(first);
    Put(second);
    PutNumber(value);
    Put('"');
    return *this;
  }
  // The value made of two texts.
  MarkupWriter& Attribute(std::string_view name, std::string_view first, std::string_view second);
  // Content: a game text, escaped; a number.
  [[gnu::always_inline]] MarkupWriter& Text(std::string_view latin1) {
    EndStartTag();
    PutText(latin1);
    return *this;
  }
  [[gnu::always_inline]] MarkupWriter& Number(int64_t value) {
    EndStartTag();
    PutNumber(value);
    return *this;
  }
  // Markup that is already markup (a style sheet, a drawn picture, a line end between
  // elements), written as it stands.
  [[gnu::always_inline]] MarkupWriter& Raw(std::string_view markup) {
    EndStartTag();
    Put(markup);
    return *this;
  }
  // Ends the innermost element still open.
  [[gnu::always_inline]] MarkupWriter& Close() {
    if (open_.empty()) return *this;
    OpenElement element = open_.back();
    open_.pop_back();
    if (element.empty) {
      Put("/>");
      inStartTag_ = false;
      return *this;
    }
    EndStartTag();
    PutFramed("</", element.name, ">");
    return *this;
  }
  // An element holding one text: Open, Text, Close.
  MarkupWriter& Element(std::string_view name, std::string_view latin1) {
    return Open(name).Text(latin1).Close();
  }

  size_t Depth() const { return open_.size(); }
  // Hands what is gathered to the string or the sink.
  void Flush();

 private:
  struct OpenElement {
    std::string_view name;
    bool empty;
  };
  static constexpr size_t kBlockSize = 8192;

  [[gnu::always_inline]] MarkupWriter& Start(std::string_view name, bool empty) {
    EndStartTag();
    Put('<');
    Put(name);
    open_.push_back(OpenElement{name, empty});
    inStartTag_ = true;
    return *this;
  }
  void EndStartTag() {
    if (!inStartTag_) return;
    inStartTag_ = false;
    if (!open_.back().empty) Put('>');
  }
  // ` name="`, which the value and the closing quote follow.
  void BeginAttribute(std::string_view name) { PutFramed(" ", name, "=\""); }
  // Where `size` bytes may be written in the block, making room for them; null when they are
  // more than a block holds.
  char* Room(size_t size) {
    if (size > kBlockSize - used_) {
      if (size > kBlockSize) return nullptr;
      Flush();
    }
    return block_.data() + used_;
  }
  // Writes ` name="` at `at`, which has room for it; returns its end.
  [[gnu::always_inline]] static char* AttributeStart(char* at, std::string_view name) {
    *at++ = ' ';
    Copy(at, name.data(), name.size());
    at += name.size();
    at[0] = '=';
    at[1] = '"';
    return at + 2;
  }
  // `before`, the name and `after` (one or two characters each), with one check of the room.
  [[gnu::always_inline]] void PutFramed(std::string_view before, std::string_view name,
                                        std::string_view after) {
    size_t size = before.size() + name.size() + after.size();
    if (size > kBlockSize - used_) {
      Put(before);
      Put(name);
      Put(after);
      return;
    }
    char* at = block_.data() + used_;
    at[0] = before[0];
    at[before.size() - 1] = before.back();
    at += before.size();
    Copy(at, name.data(), name.size());
    at += name.size();
    at[0] = after[0];
    at[after.size() - 1] = after.back();
    used_ += size;
  }
  void Put(char c) {
    if (used_ == kBlockSize) Flush();
    block_[used_++] = c;
  }
  [[gnu::always_inline]] void Put(std::string_view bytes) {
    if (bytes.size() > kBlockSize - used_) {
      PutLong(bytes);
      return;
    }
    Copy(block_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // Names and short markup are copied in two overlapping moves of a fixed size, which need
  // no call; longer runs by memcpy.
  [[gnu::always_inline]] static void Copy(char* to, const char* from, size_t size) {
    if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }
  void PutLong(std::string_view bytes);
  void PutText(std::string_view latin1) {
    if (latin1.size() * kRoomPerCode > kBlockSize - used_) {
      PutLongText(latin1);
      return;
    }
    char* start = block_.data() + used_;
    used_ += static_cast<size_t>(encoder_.Write(start, latin1) - start);
  }
  // A text that may not fit in what is left of the block.
  void PutLongText(std::string_view latin1);
  static constexpr size_t kRoomPerCode = Utf8Encoder::kRoomPerCode;
  void PutNumber(int64_t value) {
    if (kDecimalRoom > kBlockSize - used_) Flush();
    char* start = block_.data() + used_;
    used_ += static_cast<size_t>(WriteDecimal(start, value) - start);
  }

  std::optional<StringSink> ownSink_;  // the string's, when the markup goes to a string
  TextSink& sink_;
  const Utf8Encoder& encoder_;
  std::vector<OpenElement> open_;
  bool inStartTag_ = false;  // the last start tag still takes attributes
  size_t used_ = 0;          // bytes of the block not yet appended to the string
  std::array<char, kBlockSize> block_;
};

}  // namespace zyk::inspector
