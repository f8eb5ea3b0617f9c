// The game data file's layout as the compiler writes it: the zero padding that rounds a
// segment up to its block size.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace zyk {

// Extends the file with zero words up to the next multiple of `blockSize` bytes and
// returns the number of words added.
long PadDataFile(BinaryFile& file, uint16_t blockSize);

}  // namespace zyk
