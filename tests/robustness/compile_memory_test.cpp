// A whole compile with each memory-budget check point made to fail in turn: every run reports
// "?Not enough memory" and either writes a complete data file or ends the program where a
// compile cannot go on (its start, a new item name page, a spare item record), leaving the
// previous data file as it was.
#include <gtest/gtest.h>

#include <set>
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
// The data file of an earlier compile, which a compile that ends early keeps.
constexpr const char* kPreviousData = "the data file of an earlier compile";

// A compile with the memory budget set up by `arrange`, over a previous data file.
struct CompileRun {
  std::string output;
  bool dataFileMade = false;
  std::string data;
  std::set<std::string> names;
};

template <typename Arrange>
CompileRun CompileWith(Arrange arrange) {
  MemoryHost host;
  PutGame(host);
  host.files().Put("GAME.DAT", kPreviousData);
  arrange(host.memory());
  CompileGame(host);
  std::string data = host.files().Get("GAME.DAT");
  return {host.console().output(), data != kPreviousData, data, host.files().Names()};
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
  // The program ended at the message: nothing follows it, the previous data file is as it
  // was and the unfinished one is gone.
  std::vector<std::string> lines = testing::WithoutProgress(run.output);
  ASSERT_FALSE(lines.empty()) << what;
  EXPECT_NE(lines.back().find(kNoMemory), std::string::npos) << what << run.output;
  EXPECT_FALSE(run.dataFileMade) << what;
  EXPECT_EQ(run.names,
            (std::set<std::string>{"GAME.DAT", "GAME.FNS", "EXTRA.FNS", "GAME.TXT", "MORE.TXT"}))
      << what;
}

// True when the run ended at a spare item record (its message has the line part).
bool EndedAtSpareItem(const CompileRun& run) {
  std::vector<std::string> lines = testing::WithoutProgress(run.output);
  return !lines.empty() &&
         lines.back().find(std::string(kNoMemory) + " at line ") != std::string::npos;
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
    if (EndedAtSpareItem(run)) ++runsEndedAtSpareItems;
    if (Ended(run)) ++endedRuns;
    if (!run.dataFileMade) ++runsWithoutDataFile;
  }
  // The program ends at the three records of the start, at each name page and at each spare
  // item record; every other check point lets the compile finish.
  EXPECT_EQ(endedRuns, 3 + pages + testing::kGameSpareItems);
  EXPECT_EQ(runsWithoutDataFile, endedRuns);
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
