#include "graphics/image_file.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

// The header record: lines at byte 1, segment and offset little-endian at 2 and 4, R at 6,
// the entry flags at 7 and the format mark at 8; every other byte of the 256 is 0.
TEST(ImageFileTest, HeaderLayout) {
  ImageFileHeader header;
  header.lines = 23;
  header.segment = 0xB800;
  header.offset = 0x0102;
  header.recordsPerImage = 16;
  header.entryFlags = image_flags::kSegmentInHex | image_flags::kOffsetInHex;
  std::string record = EncodeImageHeader(header);
  ASSERT_EQ(record.size(), kImageRecordSize);
  EXPECT_EQ(record.substr(0, 9), std::string("\0\x17\x00\xB8\x02\x01\x10\x06\0", 9));
  EXPECT_EQ(record.substr(9), std::string(kImageRecordSize - 9, '\0'));
  ImageFileHeader decoded = DecodeImageHeader(record);
  EXPECT_EQ(decoded.lines, 23);
  EXPECT_EQ(decoded.segment, 0xB800);
  EXPECT_EQ(decoded.offset, 0x0102);
  EXPECT_EQ(decoded.recordsPerImage, 16);
  EXPECT_EQ(decoded.entryFlags, 6);
  EXPECT_EQ(decoded.formatMark, 0);
  // Missing bytes of a short record read as 0.
  EXPECT_EQ(DecodeImageHeader(std::string("\0\x05\x34", 3)).segment, 0x34);
  EXPECT_EQ(DecodeImageHeader(std::string("\0\x05\x34", 3)).recordsPerImage, 0);
}

TEST(ImageFileTest, SlotsAndImageCount) {
  EXPECT_EQ(FirstRecordOfSlot(1, 16), 1);
  EXPECT_EQ(FirstRecordOfSlot(3, 16), 33);
  EXPECT_EQ(FirstRecordOfSlot(2, 1), 2);
  EXPECT_EQ(ImageCount(1, 16), 0);  // the header alone
  EXPECT_EQ(ImageCount(0, 16), 0);
  EXPECT_EQ(ImageCount(49, 16), 3);  // three whole slots
  EXPECT_EQ(ImageCount(41, 16), 3);  // 2.5 slots round up
  EXPECT_EQ(ImageCount(40, 16), 2);  // 2.44 round down
  EXPECT_EQ(ImageCount(49, 0), 0);
}

}  // namespace
}  // namespace zyk
