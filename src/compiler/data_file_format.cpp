/*
 * Measures the file's current end and appends zeros there: with 256-byte blocks, a 300-byte file
 * gains 106 words and ends at 512.
 */
#include "compiler/data_file_format.h"

namespace zyk {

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
