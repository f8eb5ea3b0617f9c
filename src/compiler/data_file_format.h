// The game data file's layout: the header record with its segment sizes, the record sizes
// of the segments and the zero padding that rounds a segment up to its block size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/item_table.h"
#include "host/host.h"

namespace zyk {

constexpr size_t kDataFileHeaderBytes = 84;    // the header record, also node record 0
constexpr long kWordRecordBytes = 256;         // one WordPool record
constexpr long kNameBlockBytes = 256;          // the Names segment is whole blocks of these
constexpr long kMenuRecordBytes = 22;          // one MenuEntry
constexpr uint16_t kDataFileBlockBytes = 256;  // Nodes and Items end on a multiple of this
// The Nodes and Text sizes are kept in two fields: high * 16384 + low.
constexpr long kSizeSplitUnit = 16384;

// The header fields, little-endian words at bytes 36..55; every other byte is 0.
struct DataFileHeader {
  uint16_t nodesSizeHigh = 0;
  uint16_t itemRecordCount = 0;  // HighestItemNumber + 3
  uint16_t wordsSize = 0;
  uint16_t namesSize = 0;
  uint16_t menuSize = 0;
  uint16_t itemsFill = 0;
  uint16_t indexSize = 0;
  uint16_t nodesSizeLow = 0;
  uint16_t textSizeLow = 0;
  uint16_t textSizeHigh = 0;

  // Where the segments start as the game finds them from the header, and where the file
  // it describes ends.
  long NodesEnd() const { return nodesSizeHigh * kSizeSplitUnit + nodesSizeLow; }
  long TextSize() const { return textSizeHigh * kSizeSplitUnit + textSizeLow; }
  long WordsStart() const { return NodesEnd(); }
  long ItemsStart() const { return WordsStart() + wordsSize; }
  long NamesStart() const {
    return ItemsStart() + static_cast<long>(ItemRecord::kBytes) * itemRecordCount + itemsFill;
  }
  long MenuStart() const { return NamesStart() + namesSize; }
  long TextStart() const { return MenuStart() + menuSize; }
  long DescribedLength() const { return TextStart() + TextSize() + indexSize; }
};

// The header record, 84 bytes.
std::string EncodeDataFileHeader(const DataFileHeader& header);
// The fields of a header record; bytes beyond the end of `record` read as 0.
DataFileHeader DecodeDataFileHeader(std::string_view record);

// Extends the file with zero words up to the next multiple of `blockSize` bytes and
// returns the number of words added.
long PadDataFile(BinaryFile& file, uint16_t blockSize);

}  // namespace zyk
