// Raw standard input and output for a program that speaks a byte protocol on them (the
// language server), and the listing of the files of a directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zyk {

// Standard input as bytes, with a wait that can end before any come.
class ByteInput {
 public:
  enum class Result { Data, Timeout, End };
  virtual ~ByteInput() = default;
  // Appends the bytes that have come to `out`, waiting up to `timeoutMs` for them (-1: as
  // long as it takes). End at the end of input or when it cannot be read.
  virtual Result Read(std::string& out, int timeoutMs) = 0;
};

// Standard output as bytes, written out at once.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // False when the bytes could not all be written (nobody reads them any more).
  virtual bool Write(std::string_view bytes) = 0;
};

std::unique_ptr<ByteInput> StandardByteInput();
std::unique_ptr<ByteOutput> StandardByteOutput();

// The names of the plain files in `directory`, sorted; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& directory);

// The absolute form of `path` (against the current directory), with "." and ".." resolved
// as far as the path's text allows.
std::string AbsolutePath(const std::string& path);

}  // namespace zyk
