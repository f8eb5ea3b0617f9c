/*
 * Makes data files by running the C command, in memory for small sources and through RunZyk in a
 * folder for generated games; the example is compiled once per process and then copied to each
 * caller.
 */
#include "inspector_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/memory_host.h"
#include "shell/shell.h"
#include "support/run_zyk.h"

namespace zyk::testing {

std::string CompileDataFile(const std::string& source, const std::string& text) {
  MemoryHost host;
  host.files().Put("GAME.FNS", source);
  host.files().Put("GAME.TXT", text);
  // Input must be queued before the shell runs; the generated game gets the same two empty lines.
  host.console().AddInput("");
  host.console().AddInput("");
  RunShell(host, {"C", "GAME"});
  return host.files().Get("GAME.DAT");
}

std::string ExampleDataFile() {
  static const std::string data = CompileDataFile(ReadExample("CAVE.FNS"), ReadExample("CAVE.TXT"));
  return data;
}

void CompileGeneratedGame(const TempDir& dir, double scale) {
  ASSERT_TRUE(GenerateGame(dir, std::to_string(scale), "BENCH"));
  ZykRun compile = RunZyk(dir, {"C", "BENCH"}, "\n\n");
  ASSERT_NE(compile.output.find("Errors:     0"), std::string::npos) << compile.output;
}

}  // namespace zyk::testing
