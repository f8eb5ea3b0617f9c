// Neovim run headless with its built-in LSP client against the built zyk-lsp, as an author's
// editor runs it: a Lua script of tests/lsp, on support/neovim_lsp.lua, notes what it saw.
#pragma once

#include <string>

#include "support/run_zyk.h"

namespace zyk::testing {

// The path of nvim on PATH, or empty. The tests that need it skip without it:
//   if (nvim.empty()) GTEST_SKIP() << kNoNeovim;
std::string FindNeovim();
inline constexpr const char* kNoNeovim =
    "neovim (nvim) is not installed: tools/install-deps installs it";

struct NeovimRun {
  ZykRun run;        // Neovim's exit status and what it printed
  std::string seen;  // the script's notes, one a line ("failure ..." when it raised an error)
};

// Runs `nvim` in `dir` (which holds the game) on the script tests/lsp/SCRIPT, with zyk-lsp
// and the shipped help files.
NeovimRun RunNeovimScript(const std::string& nvim, const TempDir& dir, const std::string& script);

}  // namespace zyk::testing
