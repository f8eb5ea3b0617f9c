#include "compiler/data_file_format.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

// The header fields are the words at bytes 36..55 in this order; all else is zero.
TEST(DataFileFormatTest, HeaderLayout) {
  DataFileHeader header;
  header.nodesSizeHigh = 1;
  header.itemRecordCount = 2;
  header.wordsSize = 3;
  header.namesSize = 4;
  header.menuSize = 5;
  header.itemsFill = 6;
  header.indexSize = 7;
  header.nodesSizeLow = 8;
  header.textSizeLow = 9;
  header.textSizeHigh = 0xABCD;
  std::string record = EncodeDataFileHeader(header);
  ASSERT_EQ(record.size(), kHeaderBytes);
  EXPECT_EQ(record.substr(0, 36), std::string(36, '\0'));
  EXPECT_EQ(record.substr(36, 20),
            std::string("\1\0\2\0\3\0\4\0\5\0\6\0\7\0\x08\0\x09\0\xCD\xAB", 20));
  EXPECT_EQ(record.substr(56), std::string(28, '\0'));
  DataFileHeader decoded = DecodeDataFileHeader(record);
  EXPECT_EQ(EncodeDataFileHeader(decoded), record);
  EXPECT_EQ(decoded.textSizeHigh, 0xABCD);
}

// The segment starts a game finds from the header: each segment follows the one before.
TEST(DataFileFormatTest, SegmentStartsFromTheHeader) {
  DataFileHeader header;
  header.nodesSizeHigh = 1;
  header.nodesSizeLow = 256;   // Nodes end at 16640
  header.wordsSize = 512;      // Items from 17152
  header.itemRecordCount = 5;  // 5 records of 112 bytes
  header.itemsFill = 48;       // Names from 17760
  header.namesSize = 256;      // Menu from 18016
  header.menuSize = 44;        // Text from 18060
  header.textSizeHigh = 2;
  header.textSizeLow = 82;  // 32850 bytes of text
  header.indexSize = kIndexBytes;
  EXPECT_EQ(header.NodesEnd(), 16640);
  EXPECT_EQ(header.WordsStart(), 16640);
  EXPECT_EQ(header.ItemsStart(), 17152);
  EXPECT_EQ(header.NamesStart(), 17760);
  EXPECT_EQ(header.MenuStart(), 18016);
  EXPECT_EQ(header.TextStart(), 18060);
  EXPECT_EQ(header.TextSize(), 32850);
  EXPECT_EQ(header.DescribedLength(), 18060 + 32850 + kIndexBytes);
  // A short record reads its missing bytes as 0.
  EXPECT_EQ(DecodeDataFileHeader(std::string(37, '\x01')).nodesSizeHigh, 1);
  EXPECT_EQ(DecodeDataFileHeader(std::string(37, '\x01')).itemRecordCount, 0);
}

TEST(DataFileFormatTest, PadDataFile) {
  MemoryHost host;
  host.files().Put("G.DAT", std::string(1000, 'x'));
  int error = 0;
  auto file = host.files().OpenBinary("G.DAT", true, error);
  EXPECT_EQ(PadDataFile(*file, 256), 12);
  EXPECT_EQ(file->Size(), 1024);
  EXPECT_EQ(PadDataFile(*file, 256), 0);
  EXPECT_EQ(host.files().Get("G.DAT").substr(1000), std::string(24, '\0'));
}

TEST(DataFileFormatTest, PadDataFileWriteFailureIsFatal) {
  MemoryHost host;
  host.files().Put("G.DAT", std::string(10, 'x'));
  int error = 0;
  auto file = host.files().OpenBinary("G.DAT", true, error);
  host.files().SetDiskLimit(0);
  try {
    PadDataFile(*file, 256);
    FAIL() << "no fault";
  } catch (const IoFault& fault) {
    EXPECT_EQ(fault.code, 240);
  }
}

}  // namespace
}  // namespace zyk
