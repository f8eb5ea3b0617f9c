// The base protocol's framing: messages cut out of bytes that come in any pieces, and bad
// frames passed over up to the next header.
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

namespace zyk::lsp {
namespace {

// Every outcome of feeding `input` at once: the bodies, and "!" for each bad frame.
std::vector<std::string> Outcomes(const std::string& input, size_t piece) {
  MessageReader reader;
  std::vector<std::string> outcomes;
  for (size_t at = 0; at < input.size(); at += piece) {
    reader.Feed(std::string_view(input).substr(at, piece));
    std::string body;
    for (MessageReader::Status status;
         (status = reader.Next(body)) != MessageReader::Status::NeedMore;) {
      outcomes.push_back(status == MessageReader::Status::Message ? body : "!");
    }
  }
  return outcomes;
}

TEST(MessageReaderTest, CutsMessagesOutOfAnyPieces) {
  struct Case {
    std::string input;
    std::vector<std::string> outcomes;
  };
  const Case cases[] = {
      {"Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", {"{}", "[1]"}},
      {"content-length:  4 \r\nContent-Type: x\r\n\r\nnull", {"null"}},
      {"Content-Length: 0\r\n\r\n", {""}},
      // No length, a bad one, one past the limit: passed over up to the next header.
      {"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\n1", {"!", "1"}},
      {"Content-Length: 1x\r\n\r\nContent-Length: 1\r\n\r\n2", {"!", "2"}},
      {"Content-Length: 99999999999\r\n\r\nContent-Length: 1\r\n\r\n3", {"!", "3"}},
      {"garbage\r\nContent-Length: 1\r\n\r\n4", {"!", "4"}},
      // A body still to come is waited for.
      {"Content-Length: 10\r\n\r\n12345", {}},
  };
  for (const Case& c : cases) {
    for (size_t piece : {c.input.size(), size_t{1}, size_t{7}}) {
      EXPECT_EQ(Outcomes(c.input, piece), c.outcomes) << c.input << " in pieces of " << piece;
    }
  }
}

TEST(MessageReaderTest, AHeaderThatNeverEndsIsDropped) {
  MessageReader reader;
  reader.Feed(std::string(10000, 'x'));
  std::string body;
  EXPECT_EQ(reader.Next(body), MessageReader::Status::BadFrame);
  EXPECT_LE(reader.pending(), 16u);
  reader.Feed("\r\nContent-Length: 1\r\n\r\n5");
  EXPECT_EQ(reader.Next(body), MessageReader::Status::BadFrame);
  EXPECT_EQ(reader.Next(body), MessageReader::Status::Message);
  EXPECT_EQ(body, "5");
  EXPECT_EQ(FrameMessage("{}"), "Content-Length: 2\r\n\r\n{}");
}

}  // namespace
}  // namespace zyk::lsp
