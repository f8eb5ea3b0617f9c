/*
 * Finds Neovim through the shell and runs a Lua test script in it, passing the script its settings
 * through the environment and collecting its notes from a result file.
 */
#include "support/neovim_lsp.h"

#include <cstdio>

namespace zyk::testing {

std::string FindNeovim() {
  FILE* pipe = ::popen("command -v nvim 2> /dev/null", "r");
  if (pipe == nullptr) return {};
  char line[4096] = {};
  // fgets keeps the line's newline, which the loop below strips; no output at all leaves the path
  // empty.
  std::string path = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  ::pclose(pipe);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

NeovimRun RunNeovimScript(const std::string& nvim, const TempDir& dir, const std::string& script) {
  dir.Write("neovim_lsp.lua", ReadFile(SourceDir() / "tests" / "support" / "neovim_lsp.lua"));
  dir.Write("client.lua", ReadFile(SourceDir() / "tests" / "lsp" / script));
  std::string result = (dir.path() / "result.txt").string();
  NeovimRun neovim;
  neovim.run = RunProgram(
      nvim, dir, {"--headless", "--clean", "-u", "NONE", "-c", "luafile client.lua"}, "",
      {"HOME=" + dir.path().string(), "ZYK_NVIM_RESULT=" + result,
       std::string("ZYK_LSP=") + ZYK_LSP_BINARY, "ZYK_DATA_DIR=" ZYK_SOURCE_DIR "/share"});
  // Stays empty when the script ended before it wrote the result file.
  neovim.seen = ReadFile(result);
  return neovim;
}

}  // namespace zyk::testing
