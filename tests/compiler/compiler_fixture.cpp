/*
 * Drives the compiler from strings: a new CompileState gets its tables and data file, the source
 * goes into the in-memory host as GAME.FNS, and CompileSource reads it from there. The helpers
 * then turn console output and data bytes into lines and words that a test can compare.
 * StartTables has to run before CompileMore, which works on the existing state.
 */
#include "compiler/compiler_fixture.h"

#include <gtest/gtest.h>

namespace zyk::testing {

void CompilerFixture::StartTables(bool noWarnings) {
  state = std::make_unique<CompileState>(host);
  state->diagnostics.noWarnings = noWarnings;
  ASSERT_TRUE(InitializeCompileTables(*state));
  int error = 0;
  state->dataFile = host.files().CreateBinary("GAME.DAT", error);
  ASSERT_NE(state->dataFile, nullptr);
  state->dataFile->Write(0, std::string(84, '\0'));
}

void CompilerFixture::Start(const std::string& source, bool noWarnings) {
  StartTables(noWarnings);
  host.files().Put("GAME.FNS", source);
  int error = 0;
  state->reader.OpenMain(host.files().OpenText("GAME.FNS", error), "GAME.FNS");
}

void CompilerFixture::CompileMore(const std::string& source) {
  host.files().Put("GAME.FNS", source);
  int error = 0;
  state->reader.OpenMain(host.files().OpenText("GAME.FNS", error), "GAME.FNS");
  CompileSource(*state);
}

void CompilerFixture::Compile(const std::string& source, bool noWarnings) {
  Start(source, noWarnings);
  CompileSource(*state);
}

std::vector<std::string> CompilerFixture::Messages() {
  return WithoutProgress(host.console().output());
}

std::string CompilerFixture::DataFile() {
  if (state == nullptr || state->dataFile == nullptr) return host.files().Get("GAME.DAT");
  std::string bytes;
  state->dataFile->Read(0, static_cast<size_t>(state->dataFile->Size()), bytes);
  return bytes;
}

int16_t CompilerFixture::NodeWord(int n, int word) {
  // Node 1 starts kNodeBytes into the file, so the header stands where a record 0 would be.
  return WordAt(DataFile(), static_cast<size_t>(kNodeBytes * n + 2 * word));
}

std::vector<std::string> WithoutProgress(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    bool complete = end != std::string::npos;
    std::string line = output.substr(start, complete ? end - start : std::string::npos);
    size_t cr = line.rfind('\r');
    if (cr != std::string::npos) {
      // The second character after the carriage return decides the width: a 'T' there means 8
      // columns are cut, anything else 7.
      size_t counter = cr + 2 < line.size() && line[cr + 2] == 'T' ? 8 : 7;
      line.erase(0, std::min(line.size(), cr + 1 + counter));
    }
    // Blank lines that ended in a newline stay as entries; an unterminated tail is dropped if
    // removing the counter leaves nothing.
    if (complete || !line.empty()) lines.push_back(line);
    if (!complete) break;
    start = end + 1;
  }
  return lines;
}

// Bytes 7A FF give 0xFF7A, which is -134 as a signed word. A word not wholly inside `bytes` reads
// as 0.
int16_t WordAt(const std::string& bytes, size_t at) {
  if (at + 1 >= bytes.size()) return 0;
  uint16_t low = static_cast<uint8_t>(bytes[at]);
  uint16_t high = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(low | (high << 8));
}

}  // namespace zyk::testing
