// The real program interrupted while it replaces a file: a compile of a full-size generated
// game and a squeeze of its large text, ended by a console break, terminated or killed at
// random moments.
// After each the output file is the previous one byte for byte, or the complete file of an
// uninterrupted run; a break or a termination signal leaves no temporary file, and the next
// run removes one a kill left behind. And several compiles of the same game at once, which
// each finish as a single run does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "host/host.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::TempDir;

constexpr int kInterruptions = 24;
constexpr const char* kPrevious = "the output of an earlier run\r\n";

// Starts zyk with `args` in `dir`, its console on the null device (every prompt answered
// by the end of input, so the defaults are taken).
pid_t Start(const TempDir& dir, const std::vector<std::string>& args) {
  return testing::StartZyk(dir, args);
}

// Runs to the end; the time it took.
std::chrono::microseconds RunWhole(const TempDir& dir, const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = Start(dir, args);
  ::waitpid(pid, nullptr, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

void RemoveTemporaries(const TempDir& dir, const std::string& output) {
  const std::string prefix = output + kReplacementSuffix;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry);
  }
}

struct Interrupted {
  const char* name;
  std::vector<std::string> args;
  const char* output;  // the file the command replaces
};

// CTest lists the case by its name.
void PrintTo(const Interrupted& c, std::ostream* os) { *os << c.name; }

class InterruptedReplacementTest : public ::testing::TestWithParam<Interrupted> {};

TEST_P(InterruptedReplacementTest, OutputIsThePreviousOrTheCompleteFile) {
  const Interrupted& c = GetParam();
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  TempDir dir;
  ASSERT_TRUE(testing::GenerateGame(dir, "1", "GAME"));

  std::chrono::microseconds whole = RunWhole(dir, c.args);
  const std::string complete = dir.Read(c.output);
  ASSERT_GT(complete.size(), 1000000u);

  std::random_device seed;
  const unsigned seedValue = seed();
  SCOPED_TRACE("seed " + std::to_string(seedValue));
  std::mt19937 random(seedValue);
  std::uniform_int_distribution<long> moment(0, whole.count() * 13 / 10);
  int previousKept = 0;
  for (int i = 0; i < kInterruptions; ++i) {
    const int signals[] = {SIGINT, SIGTERM, SIGKILL};
    const int sig = signals[i % 3];
    const long after = moment(random);
    SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(after) + " us");
    dir.Write(c.output, kPrevious);
    // What an earlier kill left is for the last run to remove; a break here is to leave none.
    RemoveTemporaries(dir, c.output);
    pid_t pid = Start(dir, c.args);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string now = dir.Read(c.output);
    EXPECT_TRUE(now == kPrevious || now == complete) << now.size() << " bytes";
    if (now == kPrevious) ++previousKept;
    if (sig != SIGKILL) {
      EXPECT_FALSE(dir.HasTemporaryOf(c.output));
    }
  }
  // A kill may leave its temporary file; the next run removes it.
  RemoveTemporaries(dir, c.output);
  pid_t killed = Start(dir, c.args);
  std::this_thread::sleep_for(whole / 2);
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  RunWhole(dir, c.args);
  EXPECT_EQ(dir.Read(c.output), complete);
  EXPECT_FALSE(dir.HasTemporaryOf(c.output));
  RecordProperty("previous_kept", previousKept);
}

// The console output of a compile started with `output` as its console, and its exit status.
struct Finished {
  std::string output;
  int status;
};

std::vector<Finished> CompileAtOnce(const TempDir& dir, int runs) {
  std::vector<pid_t> started;
  std::vector<std::filesystem::path> outputs;
  for (int i = 0; i < runs; ++i) {
    outputs.push_back(dir.path() / ("console." + std::to_string(i)));
    testing::ChildSetup setup;
    setup.output = ::open(outputs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    started.push_back(testing::StartZyk(dir, {"C", "GAME"}, {"ZYK_EXIT_STATUS=errors"}, setup));
    ::close(setup.output);
  }
  std::vector<Finished> finished;
  for (size_t i = 0; i < started.size(); ++i) {
    int status = testing::WaitForZyk(started[i]);
    finished.push_back({dir.Read(outputs[i].filename().string()), status});
    std::filesystem::remove(outputs[i]);
  }
  return finished;
}

// Compiles of one game started at once each write a temporary file of their own: every one
// ends as a single run does, and the data file is always one whole file.
TEST(ConcurrentReplacementTest, CompilesOfOneGameAtOnceEachFinishCleanly) {
  constexpr int kRounds = 5;
  constexpr int kRunsAtOnce = 6;
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  TempDir dir;
  ASSERT_TRUE(testing::GenerateGame(dir, "1", "GAME"));
  const Finished single = CompileAtOnce(dir, 1).front();
  ASSERT_EQ(single.status, 0) << single.output;
  const std::string complete = dir.Read("GAME.DAT");
  ASSERT_GT(complete.size(), 1000000u);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const Finished& run : CompileAtOnce(dir, kRunsAtOnce)) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.output, single.output);
    }
    EXPECT_TRUE(dir.Read("GAME.DAT") == complete);
    EXPECT_FALSE(dir.HasTemporaryOf("GAME.DAT"));
  }
}

INSTANTIATE_TEST_SUITE_P(CompileAndSqueeze, InterruptedReplacementTest,
                         ::testing::Values(Interrupted{"Compile", {"C", "GAME"}, "GAME.DAT"},
                                           Interrupted{"Squeeze", {"S", "GAME"}, "GAME.NEW"}),
                         [](const ::testing::TestParamInfo<Interrupted>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zyk
