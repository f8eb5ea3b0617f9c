// Fuzz target: the message text compiler on a message text and one include file (MORE.TXT),
// appending to a data file of any even length; checks the layout of what it appended.
//
// Input: byte 0 = switches (bit 0 DECRYPT, bit 1 no warnings), byte 1 = data file length in
// words before the compile, then the message text, the separator line and the include file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "compiler/message_text.h"
#include "fuzz_input.h"
#include "util/message_format.h"

namespace zyk::fuzz {
namespace {

constexpr int64_t kIndexBlock = kIndexBytes;  // the Index segment starts at a multiple of this

unsigned Byte(const std::string& data, size_t at) { return static_cast<unsigned char>(data[at]); }
unsigned Word(const std::string& data, size_t at) {
  return Byte(data, at) | (Byte(data, at + 1) << 8);
}

int64_t FillTo(int64_t length, int64_t block) { return (block - length % block) % block; }

bool AllZero(const std::string& data, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (data[i] != '\0') return false;
  }
  return true;
}

// The Text segment: numbers in range and never decreasing, lengths within a record, zero
// bytes after each text; and the index entry of each decade names its first record.
void CheckSegments(const std::string& data, int64_t firstRecord, long records) {
  std::vector<unsigned> firstOfDecade(kIndexEntries, 0);
  int lastNumber = -1;
  for (long k = 0; k < records; ++k) {
    size_t at = static_cast<size_t>((firstRecord + k) * kTextBytes);
    int number = static_cast<int16_t>(Word(data, at));
    unsigned length = Byte(data, at + 2);
    Require(number >= 0 && number <= kMaxMessageNumber, "record number out of range");
    Require(number >= lastNumber, "records out of order");
    Require(length <= static_cast<unsigned>(kTextCapacity), "record length byte above 79");
    Require(AllZero(data, at + 3 + length, at + kTextBytes), "bytes after the text not 0");
    lastNumber = number;
    unsigned& first = firstOfDecade[static_cast<size_t>(number / 10)];
    if (first == 0) first = static_cast<unsigned>(firstRecord + k + 1);
  }
  size_t index = data.size() - kIndexBytes;
  for (size_t d = 0; d < firstOfDecade.size(); ++d) {
    Require(Word(data, index + 2 * d) == (firstOfDecade[d] & 0xFFFF), "wrong index entry");
  }
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t switches = input.TakeByte();
  size_t before = 2u * input.TakeByte();
  std::string mainText = input.TakePart();
  std::string includeText = input.TakeRest();

  MemoryHost host;
  host.files().Put("GAME.TXT", mainText);
  host.files().Put("MORE.TXT", includeText);
  std::string prefix(before, '\x55');
  host.files().Put("GAME.DAT", prefix);
  int error = 0;
  std::unique_ptr<BinaryFile> dataFile = host.files().OpenBinary("GAME.DAT", true, error);
  SourcePosition position;
  Diagnostics diagnostics(host.console(), position);
  diagnostics.noWarnings = (switches & 2) != 0;
  int16_t parameterSwitches = (switches & 1) ? static_cast<int16_t>(0x8000) : 0;
  MessageTextResult result =
      CompileMessageText(host, diagnostics, position, host.files().OpenText("GAME.TXT", error),
                         "GAME.TXT", *dataFile, parameterSwitches);
  dataFile->Close();

  std::string after = host.files().Get("GAME.DAT");
  int64_t textStart = static_cast<int64_t>(before) + result.textFill;
  int64_t textEnd = textStart + kTextBytes * static_cast<int64_t>(result.recordCount);
  Require(result.textFill == fuzz::FillTo(static_cast<int64_t>(before), kTextBytes),
          "text fill is not the fill to a multiple of 82");
  Require(result.indexSize - kIndexBytes == fuzz::FillTo(textEnd, fuzz::kIndexBlock),
          "IndexSize - 6554 is not the fill to a multiple of 6554");
  Require(static_cast<int64_t>(after.size()) == textEnd + result.indexSize,
          "the data file did not grow by fill + 82 * records + IndexSize");
  Require(after.compare(0, before, prefix) == 0, "the data file before the text changed");
  Require(fuzz::AllZero(after, before, static_cast<size_t>(textStart)), "text fill not zero");
  Require(fuzz::AllZero(after, static_cast<size_t>(textEnd), after.size() - kIndexBytes),
          "index fill not zero");
  Require(result.recordCount <= position.lineNumber, "more records than lines read");
  char total[32];
  std::snprintf(total, sizeof total, "\r T%6ld lines\n", position.lineNumber);
  const std::string& console = host.console().output();
  Require(console.size() >= std::strlen(total) &&
              console.compare(console.size() - std::strlen(total), std::string::npos, total) == 0,
          "the console does not end with the line total");
  fuzz::CheckSegments(after, textStart / kTextBytes, result.recordCount);
  Require(host.files().Get("GAME.TXT") == mainText && host.files().Get("MORE.TXT") == includeText,
          "a message text file changed");
  return 0;
}
