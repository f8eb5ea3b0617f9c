// Data files for the inspector's tests: compiled in memory from a source and a message text
// given as lines, or the example game; and the decoded result of such a file.
#pragma once

#include <string>

#include "inspector/data_file_decoder.h"
#include "support/run_zyk.h"

namespace zyk::testing {

// The data file that "C GAME" writes for these files (lines separated by "\n").
std::string CompileDataFile(const std::string& source, const std::string& text);

// The example game's data file.
std::string ExampleDataFile();

// A game of tools/gen_game.py at `scale` (1: 8191 nodes, 4096 items, 32767 message lines),
// compiled in `dir` as BENCH.DAT without errors. A test calling it first skips without
// Python: if (!HavePython()) GTEST_SKIP() << kNoPython;
void CompileGeneratedGame(const TempDir& dir, double scale);

}  // namespace zyk::testing
