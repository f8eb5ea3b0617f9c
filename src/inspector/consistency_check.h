// The --check report: the decoder's structural faults, broken chains, and the author
// mistakes the compiler does not report (bad exits, missing texts, unreachable nodes, items
// on no chain, UTF-8 text), one line per finding with where it is.
#pragma once

#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// Every finding as "<where>: <what>"; empty when the file is clean.
std::vector<std::string> CheckDataFile(const GameData& game);

}  // namespace zyk::inspector
