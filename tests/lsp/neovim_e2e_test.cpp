// A real client: Neovim run headless with its built-in LSP client on the example game
// (tests/lsp/neovim_client.lua drives it): the diagnostic of a broken line at that line, go to
// definition of an exit's node number onto the node's MAP statement, hover on MESSAGE(0).
#include <gtest/gtest.h>

#include "support/neovim_lsp.h"

namespace zyk::testing {
namespace {

TEST(NeovimClientTest, SeesDiagnosticsJumpsToDefinitionsAndHovers) {
  std::string nvim = FindNeovim();
  if (nvim.empty()) GTEST_SKIP() << kNoNeovim;
  TempDir dir;
  for (const char* name : {"CAVE.FNS", "CAVE.TXT"}) dir.Write(name, ReadExample(name));
  NeovimRun neovim = RunNeovimScript(nvim, dir, "neovim_client.lua");
  EXPECT_EQ(neovim.run.status, 0) << neovim.run.output;
  const std::string& seen = neovim.seen;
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
