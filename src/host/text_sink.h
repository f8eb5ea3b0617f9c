// Text sinks: the write-only places where the text views put their lines. The console is
// one; a string and a file being written are the others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyk {

class BinaryFile;

// Text written in order, with "\n" line ends; what it goes to is the sink's business.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

// Appends what is written to a string.
class StringSink : public TextSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void Write(std::string_view text) override { out_ += text; }

 private:
  std::string& out_;
};

// Writes what is written to a binary file from its start on, as it comes; a failure to
// write is the file's fatal fault.
class FileSink : public TextSink {
 public:
  explicit FileSink(BinaryFile& file) : file_(file) {}
  void Write(std::string_view text) override;

 private:
  BinaryFile& file_;
  int64_t offset_ = 0;
};

}  // namespace zyk
