// Fuzz target: the language server's message reader on any bytes, fed in pieces of the sizes
// the first byte chooses; every body taken is a part of the input, nothing held grows past
// the input, and a body framed again reads back whole.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lsp/message_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zyk::fuzz::Require;
  using zyk::lsp::MessageReader;
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 64;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  MessageReader reader;
  std::string body;
  size_t taken = 0;
  for (size_t at = 0; at < input.size(); at += piece) {
    reader.Feed(std::string_view(input).substr(at, piece));
    for (;;) {
      MessageReader::Status status = reader.Next(body);
      if (status == MessageReader::Status::NeedMore) break;
      if (status != MessageReader::Status::Message) continue;
      Require(input.find(body) != std::string::npos, "a body that is not part of the input");
      Require(body.size() <= MessageReader::kLargestBody, "a body above the limit");
      ++taken;
    }
    Require(reader.pending() <= input.size(), "more held than was fed");
  }
  MessageReader again;
  again.Feed(zyk::lsp::FrameMessage(input));
  Require(again.Next(body) == MessageReader::Status::Message && body == input,
          "a framed body does not read back");
  (void)taken;
  return 0;
}
