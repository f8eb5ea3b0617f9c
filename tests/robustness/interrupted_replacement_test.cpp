// The real program interrupted while it replaces a file: a compile of a full-size generated
// game and a squeeze of its large text, ended by a console break, terminated or killed at
// random moments.
// After each the output file is the previous one byte for byte, or the complete file of an
// uninterrupted run; a break or a termination signal leaves no temporary file, and the next
// run removes one a kill left behind.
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
  TempDir dir;
  const std::string generate = "python3 " +
                               (testing::SourceDir() / "bench" / "gen_game.py").string() + " 1 " +
                               dir.path().string() + " GAME > /dev/null";
  ASSERT_EQ(std::system(generate.c_str()), 0);
  const std::string temporary = std::string(c.output) + kReplacementSuffix;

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
    std::filesystem::remove(dir.path() / temporary);
    pid_t pid = Start(dir, c.args);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string now = dir.Read(c.output);
    EXPECT_TRUE(now == kPrevious || now == complete) << now.size() << " bytes";
    if (now == kPrevious) ++previousKept;
    if (sig != SIGKILL) {
      EXPECT_FALSE(dir.Exists(temporary));
    }
  }
  // A kill may leave the temporary file; the next run replaces and removes it.
  dir.Write(temporary, "left by a killed run");
  RunWhole(dir, c.args);
  EXPECT_EQ(dir.Read(c.output), complete);
  EXPECT_FALSE(dir.Exists(temporary));
  RecordProperty("previous_kept", previousKept);
}

INSTANTIATE_TEST_SUITE_P(CompileAndSqueeze, InterruptedReplacementTest,
                         ::testing::Values(Interrupted{"Compile", {"C", "GAME"}, "GAME.DAT"},
                                           Interrupted{"Squeeze", {"S", "GAME"}, "GAME.NEW"}),
                         [](const ::testing::TestParamInfo<Interrupted>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zyk
