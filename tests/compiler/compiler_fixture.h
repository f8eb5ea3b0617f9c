// A compile over in-memory files: the source, its include files and the data file live in a
// MemoryHost; tests read back the tables, the data file and the diagnostic lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/compile_state.h"
#include "host/memory_host.h"

namespace zyk::testing {

class CompilerFixture {
 public:
  MemoryHost host;
  std::unique_ptr<CompileState> state;

  // Puts the tables of a fresh compile into the initial state of the C command, with an
  // empty data file holding the header placeholder; no source is open yet.
  void StartTables(bool noWarnings = false);
  // Reads `source` as the game source of the compile started, whose tables stay as they are.
  void CompileMore(const std::string& source);
  // Starts a compile of `source` (lines separated by "\n") in the initial state of the C
  // command, with an empty data file holding the header placeholder.
  void Start(const std::string& source, bool noWarnings = false);
  // Starts and reads the whole source.
  void Compile(const std::string& source, bool noWarnings = false);

  // The console output with the progress display removed: one entry per line written.
  std::vector<std::string> Messages();
  // The data file as written so far (through the open file while the compile runs).
  std::string DataFile();
  // Word `word` of node record n as the data file holds it.
  int16_t NodeWord(int n, int word);
};

// Console output without the progress display: for each line, the text after the last
// carriage return and the line counter that follows it (7 columns for the source, 8 with
// the "T" of the message text).
std::vector<std::string> WithoutProgress(const std::string& output);

// Little-endian 16-bit word at byte offset `at` of `bytes`.
int16_t WordAt(const std::string& bytes, size_t at);

}  // namespace zyk::testing
