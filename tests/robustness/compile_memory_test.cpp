// A whole compile with each memory-budget check point made to fail in turn: every run reports
// "?Not enough memory" and either writes a complete data file or ends the program where a
// compile cannot go on (its start, a new item name page, a spare item record).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compiler_fixture.h"
#include "compiler/data_file_format.h"
#include "robustness/compile_game.h"

namespace zyk {
namespace {

using testing::CompileGame;
using testing::HeaderDescribedLength;
using testing::PrintedTotal;
using testing::PutGame;
using testing::WordAt;

constexpr const char* kNoMemory = "?Not enough memory";

// A compile with the memory budget set up by `arrange`.
struct CompileRun {
  std::string output;
  bool dataFileMade = false;
  std::string data;
};

template <typename Arrange>
CompileRun CompileWith(Arrange arrange) {
  MemoryHost host;
  PutGame(host);
  arrange(host.memory());
  CompileGame(host);
  return {host.console().output(), host.files().Has("GAME.DAT"), host.files().Get("GAME.DAT")};
}

long CleanRunChecks() {
  MemoryHost host;
  PutGame(host);
  CompileGame(host);
  return host.memory().checks();
}

bool Ended(const CompileRun& run) { return !PrintedTotal(run.output).has_value(); }

// The checks every run must pass; `what` names the run in failure messages.
void ExpectSoundOutcome(const CompileRun& run, const std::string& what) {
  EXPECT_NE(run.output.find(kNoMemory), std::string::npos) << what << run.output;
  EXPECT_EQ(run.output.find(" at address "), std::string::npos) << what << run.output;
  if (!Ended(run)) {
    EXPECT_EQ(*PrintedTotal(run.output), static_cast<long>(run.data.size())) << what;
    EXPECT_EQ(HeaderDescribedLength(run.data), static_cast<long>(run.data.size())) << what;
    EXPECT_EQ(run.output.find("\nErrors:     0\n"), std::string::npos) << what;
    return;
  }
  // The program ended at the message: nothing follows it, and the data file (if made yet)
  // still has the header placeholder.
  std::vector<std::string> lines = testing::WithoutProgress(run.output);
  ASSERT_FALSE(lines.empty()) << what;
  EXPECT_NE(lines.back().find(kNoMemory), std::string::npos) << what << run.output;
  if (run.dataFileMade) {
    ASSERT_GE(run.data.size(), 84u) << what;
    EXPECT_EQ(run.data.substr(0, 84), std::string(84, '\0')) << what;
  }
}

// A run that ended at a spare item record (its message has the line part) left the Nodes
// and Words segments of a clean run behind the header placeholder, and nothing more. True
// when the run was such a one.
bool ExpectSegmentsBeforeTheItems(const CompileRun& run, const std::string& cleanData,
                                  const std::string& what) {
  std::vector<std::string> lines = testing::WithoutProgress(run.output);
  if (lines.empty() || lines.back().find(std::string(kNoMemory) + " at line ") == std::string::npos) {
    return false;
  }
  const long wordsEnd = DecodeDataFileHeader(cleanData).ItemsStart();
  EXPECT_EQ(static_cast<long>(run.data.size()), wordsEnd) << what;
  EXPECT_EQ(run.data.substr(84), cleanData.substr(84, wordsEnd - 84)) << what;
  return true;
}

TEST(CompileMemoryTest, EveryCheckPointFailingAloneIsReportedAndHandled) {
  MemoryHost clean;
  PutGame(clean);
  CompileGame(clean);
  const long checks = clean.memory().checks();
  const std::string cleanData = clean.files().Get("GAME.DAT");
  ASSERT_EQ(HeaderDescribedLength(cleanData), static_cast<long>(cleanData.size()));
  ASSERT_EQ(clean.console().output().find(kNoMemory), std::string::npos);
  const long pages = testing::NamePages(cleanData);
  ASSERT_GE(pages, 3);
  ASSERT_GT(checks, 3 + pages + testing::kGameSpareItems + 10);

  long endedRuns = 0;
  long runsWithoutDataFile = 0;
  long runsEndedAtSpareItems = 0;
  for (long n = 1; n <= checks; ++n) {
    CompileRun run = CompileWith([n](MemoryBudget& memory) { memory.FailAt(n); });
    ExpectSoundOutcome(run, "check point " + std::to_string(n) + ": ");
    if (ExpectSegmentsBeforeTheItems(run, cleanData, "check point " + std::to_string(n) + ": ")) {
      ++runsEndedAtSpareItems;
    }
    if (Ended(run)) ++endedRuns;
    if (!run.dataFileMade) ++runsWithoutDataFile;
  }
  // The program ends at the three records of the start, at each name page and at each spare
  // item record; every other check point lets the compile finish.
  EXPECT_EQ(endedRuns, 3 + pages + testing::kGameSpareItems);
  EXPECT_EQ(runsWithoutDataFile, 3);
  EXPECT_EQ(runsEndedAtSpareItems, testing::kGameSpareItems);
}

TEST(CompileMemoryTest, AllCheckPointsFailingFromSomePointOnEndTheProgramCleanly) {
  const long checks = CleanRunChecks();
  for (long n : {1L, 4L, 5L, checks / 3, checks / 2, checks - testing::kGameSpareItems, checks}) {
    CompileRun run = CompileWith([n](MemoryBudget& memory) { memory.FailFrom(n); });
    ExpectSoundOutcome(run, "from check point " + std::to_string(n) + ": ");
  }
}

}  // namespace
}  // namespace zyk
