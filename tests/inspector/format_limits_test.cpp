// How full a data file is: the limits of the format as used of available, and the mark at
// 90 % in the summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/format_limits.h"
#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using inspector::DecodeDataFile;
using inspector::FormatLimits;
using inspector::LimitUse;

TEST(FormatLimitsTest, TheExampleGameUsesLittleOfEachLimit) {
  inspector::GameData game = DecodeDataFile(testing::ExampleDataFile());
  std::vector<LimitUse> limits = FormatLimits(game);
  struct Expected {
    const char* name;
    int64_t used;
    int64_t available;
  };
  // Six nodes, items up to ITEMS = 12, fifteen message numbers in sixteen records, 73 name
  // bytes, two Words records and five menu entries; the text and menu room depend on where
  // their segments start.
  const std::vector<Expected> expected = {
      {"Nodes", 6, 8191},          {"Items", 12, 4096},      {"Message numbers", 15, 32768},
      {"Text records", 16, 65492}, {"Name area", 73, 65280}, {"Word records", 2, 255},
      {"Menu entries", 5, 2974}};
  ASSERT_EQ(limits.size(), expected.size());
  for (size_t k = 0; k < limits.size(); ++k) {
    EXPECT_EQ(limits[k].name, expected[k].name);
    EXPECT_EQ(limits[k].used, expected[k].used) << limits[k].name;
    EXPECT_EQ(limits[k].available, expected[k].available) << limits[k].name;
    EXPECT_FALSE(limits[k].NearlyFull()) << limits[k].name;
  }
}

TEST(FormatLimitsTest, TheSummaryMarksALimitAtNinetyPercent) {
  // Node 7372 is 90.001 % of 8191, node 7371 89.989 % (shown cut to 89.9 %).
  struct Case {
    int node;
    std::string line;
    bool marked;
  };
  const std::vector<Case> cases = {
      {7372, "  Nodes:             7372 of 8191         90.0 %  !\n", true},
      {7371, "  Nodes:             7371 of 8191         89.9 %\n", false},
  };
  for (const Case& test : cases) {
    testing::TempDir dir;
    dir.Write("GAME.DAT",
              testing::CompileDataFile("DEFINE MAP\n" + std::to_string(test.node) + " ;\n", ""));
    testing::ZykRun run = testing::RunZykInfo(dir, {"GAME"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find(test.line), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("! marks a limit") != std::string::npos, test.marked);
  }
}

}  // namespace
}  // namespace zyk
