#include "lsp/message_reader.h"

#include <cctype>
#include <charconv>

namespace zyk::lsp {
namespace {

constexpr std::string_view kLengthField = "content-length";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The Content-Length of a header block (its lines without the blank line), or npos when it
// has none, a bad one or one above the limit; `why` then says which.
size_t ContentLength(std::string_view headers, std::string& why) {
  size_t length = std::string_view::npos;
  why = "the header has no Content-Length";
  while (!headers.empty()) {
    size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      why = "a header line has no \":\"";
      return std::string_view::npos;
    }
    if (!EqualsIgnoringCase(Trim(line.substr(0, colon)), kLengthField)) continue;
    std::string_view value = Trim(line.substr(colon + 1));
    size_t parsed = 0;
    auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || rest != value.data() + value.size() || value.empty()) {
      why = "the Content-Length is not a number";
      return std::string_view::npos;
    }
    if (parsed > MessageReader::kLargestBody) {
      why = "the Content-Length is above the largest message taken";
      return std::string_view::npos;
    }
    length = parsed;
  }
  return length;
}

}  // namespace

void MessageReader::Compact() {
  if (start_ > 65536 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

bool MessageReader::SkipToNextHeader(size_t before) {
  // The next line that starts with the field name, ignoring case.
  for (size_t at = start_ + 1; at < before; ++at) {
    if (buffer_[at - 1] != '\n') continue;
    if (buffer_.size() - at < kLengthField.size()) break;
    if (EqualsIgnoringCase(std::string_view(buffer_).substr(at, kLengthField.size()),
                           kLengthField)) {
      start_ = at;
      return true;
    }
  }
  return false;
}

MessageReader::Status MessageReader::Next(std::string& body) {
  Compact();
  std::string_view held = std::string_view(buffer_).substr(start_);
  size_t headerEnd = held.find(kHeaderEnd);
  if (headerEnd == std::string_view::npos) {
    // A header block never grows this long; what is held is no frame.
    if (held.size() <= 4096) return Status::NeedMore;
    body = "a header longer than 4096 bytes";
    if (!SkipToNextHeader(buffer_.size())) {
      // Only the last few bytes may begin a header.
      start_ = buffer_.size() - std::min(pending(), kLengthField.size());
    }
    return Status::BadFrame;
  }
  size_t length = ContentLength(held.substr(0, headerEnd), body);
  if (length == std::string_view::npos) {
    // A header line further on in the block may start a good frame; else the block is gone.
    if (!SkipToNextHeader(start_ + headerEnd)) start_ += headerEnd + kHeaderEnd.size();
    return Status::BadFrame;
  }
  size_t bodyAt = headerEnd + kHeaderEnd.size();
  if (held.size() - bodyAt < length) return Status::NeedMore;
  body.assign(held.substr(bodyAt, length));
  start_ += bodyAt + length;
  return Status::Message;
}

std::string FrameMessage(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed.append(body);
  return framed;
}

}  // namespace zyk::lsp
