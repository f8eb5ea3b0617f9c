#include "compiler/data_file_format.h"

#include "util/little_endian.h"

namespace zyk {
namespace {

constexpr size_t kFieldsAt = 36;

}  // namespace

std::string EncodeDataFileHeader(const DataFileHeader& header) {
  std::string bytes(kFieldsAt, '\0');
  for (uint16_t field : {header.nodesSizeHigh, header.itemRecordCount, header.wordsSize,
                         header.namesSize, header.menuSize, header.itemsFill, header.indexSize,
                         header.nodesSizeLow, header.textSizeLow, header.textSizeHigh}) {
    AppendWord(bytes, field);
  }
  bytes.append(kDataFileHeaderBytes - bytes.size(), '\0');
  return bytes;
}

DataFileHeader DecodeDataFileHeader(std::string_view record) {
  DataFileHeader header;
  uint16_t* fields[] = {&header.nodesSizeHigh, &header.itemRecordCount, &header.wordsSize,
                        &header.namesSize,     &header.menuSize,        &header.itemsFill,
                        &header.indexSize,     &header.nodesSizeLow,    &header.textSizeLow,
                        &header.textSizeHigh};
  size_t at = kFieldsAt;
  for (uint16_t* field : fields) {
    *field = WordAt(record, at);
    at += 2;
  }
  return header;
}

long PadDataFile(BinaryFile& file, uint16_t blockSize) {
  if (blockSize == 0) return 0;
  int64_t length = file.Size();
  int64_t rounded = length - length % blockSize;
  if (rounded == length) return 0;
  long words = static_cast<long>((rounded + blockSize - length) / 2);
  file.Write(length, std::string(static_cast<size_t>(words) * 2, '\0'));
  return words;
}

}  // namespace zyk
