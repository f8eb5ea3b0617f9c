// The data-file layout that the writer and the reader share: the header fields at their
// offsets, and the text scrambling, whose two directions undo each other.
#include "util/data_file_layout.h"
#include "util/little_endian.h"

#include <gtest/gtest.h>

#include <string>

namespace zyk {
namespace {

// Values are handed out by place in kAll, 1, 2, 3 and so on, so swapped or skipped fields show up
// as a wrong number. kIndexSize reads back 7 because it is the seventh field, and textSizeHigh 10
// because it is the tenth.
TEST(DataFileLayoutTest, HeaderFieldsAreConsecutiveWordsFromTheirFirstOffset) {
  size_t at = header_field::kFirstAt;
  DataFileHeader header;
  uint16_t value = 1;
  for (const HeaderField& field : header_field::kAll) {
    EXPECT_EQ(field.offset, at) << field.name;
    header.*field.member = value++;
    at += 2;
  }
  EXPECT_EQ(at, header_field::kEndAt);
  std::string record = EncodeDataFileHeader(header);
  ASSERT_EQ(record.size(), size_t{kHeaderBytes});
  // The offset names the low byte of the word; 7 fits in it, so one byte is enough to compare.
  EXPECT_EQ(record[header_field::kIndexSize.offset], 7);
  EXPECT_EQ(DecodeDataFileHeader(record).textSizeHigh, 10);
}

// A record's words stored at once come out low byte first, as word by word.
TEST(DataFileLayoutTest, WordsStoredAtOnceAreLowByteFirst) {
  const int16_t words[] = {0, 1, -1, 0x1234, -32768, 32767, 0x00FF};
  char atOnce[sizeof words];
  std::string oneByOne(sizeof words, '\0');
  PutWords(atOnce, words, std::size(words));
  for (size_t i = 0; i < std::size(words); ++i) {
    PutWord(oneByOne, 2 * i, static_cast<uint16_t>(words[i]));
  }
  EXPECT_EQ(std::string(atOnce, sizeof atOnce), oneByOne);
  // words[3] starts at byte 6. Comparing it with literal bytes keeps the check independent of
  // PutWord, which built the other expected value.
  EXPECT_EQ(std::string(atOnce + 6, 2), "\x34\x12");
}

TEST(DataFileLayoutTest, ScramblingAddsLengthPositionAndNumberAndDescramblingUndoesIt) {
  std::string text = "AB";
  ScrambleText(text.data(), text.size(), 5);
  EXPECT_EQ(text, "IK");  // 'A' + 2 + 1 + 5, 'B' + 2 + 2 + 5
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  // From 12288 on, the number alone is more than a byte holds, so the sums wrap and must still be
  // undone.
  for (int number : {0, 1, 12288, 32767}) {
    std::string stored = every.substr(0, kTextCapacity);
    ScrambleText(stored.data(), stored.size(), number);
    DescrambleText(stored.data(), stored.size(), number);
    EXPECT_EQ(stored, every.substr(0, kTextCapacity)) << number;
  }
}

TEST(DataFileLayoutTest, ScramblingAWholeFieldLeavesItsZeroTailAndScramblesTheTextAlike) {
  for (int number : {0, 255, 12345, 32767}) {
    for (size_t length = 0; length <= size_t{kTextCapacity}; ++length) {
      std::string text;
      // The codes wrap past 255: at i = 8 the sum is 256, which gives a zero byte inside the text.
      // That byte has to be scrambled as text, so the end must come from length and not from the
      // first zero.
      for (size_t i = 0; i < length; ++i) text += static_cast<char>(200 + 7 * i);
      std::string field = text + std::string(kScrambleFieldRoom - length, '\0');
      ScrambleText(text.data(), text.size(), number);
      ScrambleTextField(field.data(), length, number);
      EXPECT_EQ(field, text + std::string(kScrambleFieldRoom - length, '\0')) << length;
    }
  }
}

}  // namespace
}  // namespace zyk
