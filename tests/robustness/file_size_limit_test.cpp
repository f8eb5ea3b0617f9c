// The real program under a file size limit: a write past the limit is a failing write like
// any other, reported as the fatal fault with exit status 0, not the end of the process by
// the limit's signal; the file it was to replace survives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "robustness/write_fault_host.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::ReadExample;
using testing::TempDir;

// Runs zyk with `args` and `env` in `dir` with every file limited to `limit` bytes; returns
// the output and sets the exit status (128 + the signal when a signal ended it). With
// `errors` the error stream is kept apart, in it.
std::string RunUnderLimit(const TempDir& dir, const std::vector<std::string>& args, rlim_t limit,
                          int& status, const std::vector<std::string>& env = {},
                          std::string* errors = nullptr) {
  const std::string outPath = (dir.path() / ".out").string();
  const std::string errPath = (dir.path() / ".err").string();
  testing::ChildSetup setup;
  setup.output = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errors != nullptr) setup.errors = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  setup.beforeExec = [limit] {
    struct rlimit size;
    ::getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &size);
  };
  pid_t pid = testing::StartZyk(dir, args, env, setup);
  ::close(setup.output);
  if (errors != nullptr) ::close(setup.errors);
  status = testing::WaitForZyk(pid);
  if (errors != nullptr) *errors = dir.Read(".err");
  return dir.Read(".out");
}

struct LimitedRun {
  const char* name;
  std::vector<std::string> args;
  const char* output;  // the file the command replaces
};

// CTest lists the case by its name.
void PrintTo(const LimitedRun& c, std::ostream* os) { *os << c.name; }

class FileSizeLimitTest : public ::testing::TestWithParam<LimitedRun> {};

// A full disk half-way through the output: the fault is reported, and the previous output
// file is still there, byte for byte, with no temporary file beside it.
TEST_P(FileSizeLimitTest, WritePastTheLimitIsTheDiskWriteFaultAndKeepsThePreviousFile) {
  const LimitedRun& c = GetParam();
  TempDir dir;
  // A message text whose squeezed form, like the data file, passes the limit.
  std::string text = ReadExample("CAVE.TXT");
  for (int n = 1000; n < 1400; ++n)
    text += std::to_string(n) + ",A message of the game, number " + std::to_string(n) + ".\r\n";
  dir.Write("CAVE.FNS", ReadExample("CAVE.FNS"));
  dir.Write("CAVE.TXT", text);
  const std::string previous = "the output of an earlier run\r\n";
  dir.Write(c.output, previous);
  int status = -1;
  std::string output = RunUnderLimit(dir, c.args, 8192, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(testing::EndsInFault(output, "Disk write error")) << output;
  EXPECT_EQ(dir.Read(c.output), previous);
  EXPECT_FALSE(dir.HasTemporaryOf(c.output));
  EXPECT_EQ(dir.Read("CAVE.FNS"), ReadExample("CAVE.FNS"));
  EXPECT_EQ(dir.Read("CAVE.TXT"), text);

  // The editor is told the fault and the file it befell; the console is as it was.
  std::string errors;
  EXPECT_EQ(RunUnderLimit(dir, c.args, 8192, status, {"ZYK_DIAGNOSTICS=gnu"}, &errors), output);
  std::string fault = output.substr(output.rfind("Disk write error"));
  fault.erase(fault.find_last_not_of("\r\n") + 1);
  EXPECT_EQ(errors, "zyk: error: " + std::string(c.output) + ": " + fault + "\n");
}

INSTANTIATE_TEST_SUITE_P(CompileAndSqueeze, FileSizeLimitTest,
                         ::testing::Values(LimitedRun{"Compile", {"C", "CAVE"}, "CAVE.DAT"},
                                           LimitedRun{"Squeeze", {"S", "CAVE"}, "CAVE.NEW"}),
                         [](const ::testing::TestParamInfo<LimitedRun>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// Console output into a pipe that nobody reads: the compile still completes its data file
// and the program ends with status 0.
TEST(ClosedOutputTest, CompileCompletesWhenNobodyReadsTheConsole) {
  TempDir dir;
  dir.Write("CAVE.FNS", ReadExample("CAVE.FNS"));
  dir.Write("CAVE.TXT", ReadExample("CAVE.TXT"));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // the reader is gone before the first byte
  testing::ChildSetup setup;
  setup.output = pipeEnds[1];
  setup.errors = STDERR_FILENO;
  pid_t pid = testing::StartZyk(dir, {"C", "CAVE"}, {}, setup);
  ::close(pipeEnds[1]);
  EXPECT_EQ(testing::WaitForZyk(pid), 0);
  EXPECT_EQ(dir.Read("CAVE.DAT").size(), 13108u);
}

}  // namespace
}  // namespace zyk
