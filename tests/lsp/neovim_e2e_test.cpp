// A real client: Neovim run headless with its built-in LSP client on the example game
// (tests/lsp/neovim_client.lua drives it): the diagnostic of a broken line at that line, go to
// definition of an exit's node number onto the node's MAP statement, hover on MESSAGE(0).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The path of nvim on PATH, or empty.
std::string FindNeovim() {
  FILE* pipe = ::popen("command -v nvim 2> /dev/null", "r");
  if (pipe == nullptr) return {};
  char line[4096] = {};
  std::string path = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  ::pclose(pipe);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

TEST(NeovimClientTest, SeesDiagnosticsJumpsToDefinitionsAndHovers) {
  std::string nvim = FindNeovim();
  if (nvim.empty())
    GTEST_SKIP() << "neovim (nvim) is not installed: tools/install-deps installs it";
  TempDir dir;
  for (const char* name : {"CAVE.FNS", "CAVE.TXT"}) {
    dir.Write(name, ReadFile(SourceDir() / "examples" / name));
  }
  dir.Write("client.lua", ReadFile(SourceDir() / "tests" / "lsp" / "neovim_client.lua"));
  std::string result = (dir.path() / "result.txt").string();
  ZykRun run = RunProgram(
      nvim, dir, {"--headless", "--clean", "-u", "NONE", "-c", "luafile client.lua"}, "",
      {"HOME=" + dir.path().string(), "ZYK_NVIM_RESULT=" + result,
       std::string("ZYK_LSP=") + ZYK_LSP_BINARY, "ZYK_DATA_DIR=" ZYK_SOURCE_DIR "/share"});
  EXPECT_EQ(run.status, 0) << run.output;
  std::string seen = ReadFile(result);
  EXPECT_EQ(seen.find("failure"), std::string::npos) << seen;
  EXPECT_NE(seen.find("initialized true\n"), std::string::npos) << seen;
  // W = 4 on line 60 lands on node 4's MAP statement, line 58.
  EXPECT_NE(seen.find("definition 58 0\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("hover **Message 6**  You are in the treasure vault.\n"), std::string::npos)
      << seen;
  // ROVERX on line 75 (74 from 0), at its column.
  EXPECT_NE(seen.find("diagnostic 74 28 Illegal item attribute - ROVERX\n"), std::string::npos)
      << seen;
}

}  // namespace
}  // namespace zyk::testing
