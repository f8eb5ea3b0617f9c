// The writing of the game data file's layout (util/data_file_layout.h): the zero padding
// that rounds a segment up to the record size of the next.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host.h"
#include "util/data_file_layout.h"

namespace zyk {

// Extends the file with zero words up to the next multiple of `blockSize` bytes and
// returns the number of words added.
long PadDataFile(BinaryFile& file, uint16_t blockSize);

}  // namespace zyk
