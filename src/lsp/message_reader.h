// The base protocol of the language server: messages framed by a "Content-Length" header,
// cut out of the bytes as they come, and the framing of the messages the server sends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zyk::lsp {

class MessageReader {
 public:
  // The largest body taken; a longer one is passed over as a bad frame.
  static constexpr size_t kLargestBody = 64u << 20;

  enum class Status { Message, NeedMore, BadFrame };

  // Appends bytes read from the client.
  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next message's body into `body`, NeedMore when its bytes have not all come yet, or
  // BadFrame when the bytes before the next header are not a frame (they are then dropped, and
  // `body` says what was wrong).
  Status Next(std::string& body);
  // Bytes held that are not yet a whole message.
  size_t pending() const { return buffer_.size() - start_; }

 private:
  // Drops what has been taken from the front of the buffer once it is large.
  void Compact();
  // Passes over bytes up to the next line, before `before`, that starts with a
  // "Content-Length" header; false when there is none.
  bool SkipToNextHeader(size_t before);

  std::string buffer_;
  size_t start_ = 0;
};

// A message body framed for the client.
std::string FrameMessage(std::string_view body);

}  // namespace zyk::lsp
