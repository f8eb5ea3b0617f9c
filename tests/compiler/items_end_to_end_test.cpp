#include <gtest/gtest.h>

#include <string>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;

// The ITEMS section through the real program: CR LF source lines, an include file, the
// messages of the section, of the link steps and of the checks after the source.
TEST(ItemsEndToEndTest, ItemMessagesCarryTheirLinesAndTheCompileEnds) {
  TempDir dir;
  dir.Write("GAME.FNS",
            "DEFINE ITEMS;\r\n"
            "LAMP BRASS LAMP 1 WEIGHT = 3 ;\r\n"
            "LAMP 2 HOLD = 1 ON = 1 ;\r\n"
            "INCLUDE MORE\r\n"
            "BOX 4 HOLD = 900 ;\r\n");
  dir.Write("MORE.FNS", "KEY 3 ALIVE DEAD ;\r\n");
  dir.Write("GAME.TXT", "");
  auto run = RunZyk(dir, {"C", "GAME"}, "\n\n");
  EXPECT_EQ(run.status, 0);
  const std::string& out = run.output;
  EXPECT_NE(out.find("%Item #1 not linked at line 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("?Item #2 multiply linked at line 3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("?Type mismatch at line 5 (1) - DEAD\n"), std::string::npos) << out;
  EXPECT_NE(out.find("?Item #900 referenced but not defined at line 6\n"), std::string::npos)
      << out;
  EXPECT_TRUE(dir.Exists("GAME.DAT"));
}

}  // namespace
}  // namespace zyk
