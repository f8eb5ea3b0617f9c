#include "shell/shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/memory_host.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;

const char* const kCommandList =
    "\nValid commands:\n\n"
    "?    Print this text\n"
    "C    Compile a FENLO source file\n"
    "E    Exit ZYK\n"
    "G    Create/modify graphics file\n"
    "H    Provide help\n"
    "M    Make skeleton files for a new game\n"
    "S    Squeeze (compress) a text file\n\n";

std::string RunInProcess(const std::vector<std::string>& lines,
                         const std::vector<std::string>& parameters = {}) {
  MemoryHost host;
  for (const auto& line : lines) host.console().AddInput(line);
  EXPECT_EQ(RunShell(host, parameters), 0);
  return host.console().output();
}

TEST(ShellTest, BannerShape) {
  std::string out = RunInProcess({});
  EXPECT_EQ(out.substr(0, out.find('\n')), "ZYK    V1.0C MSDOS V3.30 on 05-Mar-88 at 3:07 PM");
  EXPECT_TRUE(out.ends_with("\n\nZYK> ")) << out;
}

TEST(ShellTest, PromptAnswers) {
  const std::pair<const char*, const char*> cases[] = {
      {"?", kCommandList},
      {"/x", "?Illegal command\n"},
      {"\"c", "?Illegal command\n"},
      {"X", "?Illegal command\n"},
      {"   ", ""},
      {"\x01\x02\r", "?Illegal command\n"},
      {"\x7F\r", ""},
  };
  for (const auto& [line, answer] : cases) {
    std::string out = RunInProcess({line, "?"});
    size_t first = out.find("ZYK> ");
    ASSERT_NE(first, std::string::npos);
    std::string expected = std::string("ZYK> ") + answer + "ZYK> " + kCommandList + "ZYK> ";
    EXPECT_EQ(out.substr(first), expected) << line;
  }
}

TEST(ShellTest, EndingTheProgram) {
  for (const char* end : {"E", "exit", "/END", "e now"}) {
    std::string out = RunInProcess({end, "?"});
    EXPECT_TRUE(out.ends_with("ZYK> ")) << end;
    EXPECT_EQ(out.find("Valid"), std::string::npos) << end;
  }
}

TEST(ShellTest, OneShotModePrintsNoBanner) {
  EXPECT_EQ(RunInProcess({}, {"?"}), kCommandList);
  EXPECT_EQ(RunInProcess({}, {"BAD", "x"}), "?Illegal command\n");
  EXPECT_EQ(RunInProcess({"?"}, {"E"}), "");
}

TEST(ShellTest, FatalFaultsEndWithAPlace) {
  // A write to a read-only file is an I/O failure nobody tests for.
  MemoryHost host;
  host.files().Put("X", "");
  int error = 0;
  auto file = host.files().OpenBinary("X", false, error);
  try {
    file->Write(0, "x");
    FAIL();
  } catch (const IoFault& fault) {
    EXPECT_EQ(PlaceText(fault.place).size(), 9u);
  }
}

TEST(ShellEndToEnd, BannerPromptAndEndOfInput) {
  TempDir dir;
  auto run = RunZyk(dir, {}, "  ?  \n\t\nbogus\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.output.rfind("ZYK    V1.0C MSDOS V", 0) == 0) << run.output;
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(rest, std::string("ZYK> ") + kCommandList + "ZYK> ZYK> ?Illegal command\nZYK> ");
}

TEST(ShellEndToEnd, OneShotJoinsParameters) {
  TempDir dir;
  auto run = RunZyk(dir, {"?"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kCommandList);
  run = RunZyk(dir, {"/x"}, "?\n");
  EXPECT_EQ(run.output, "?Illegal command\n");
  run = RunZyk(dir, {"exit"});
  EXPECT_EQ(run.output, "");
}

TEST(ShellEndToEnd, LastLineWithoutLineEndAndCrLf) {
  TempDir dir;
  auto run = RunZyk(dir, {}, "?\r\nx");
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(rest, std::string("ZYK> ") + kCommandList + "ZYK> ?Illegal command\nZYK> ");
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// Ctrl-C at the prompt: "^C" on a line of its own, exit status 0.
TEST(ShellEndToEnd, ConsoleBreakEndsWithStatusZero) {
  int input[2];
  int output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], 0);
    ::dup2(output[1], 1);
    ::close(input[1]);
    ::close(output[0]);
    ::execl(ZYK_BINARY, ZYK_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  // Wait for the prompt, so that the break arrives while the shell reads.
  std::string out;
  char buffer[256];
  while (out.find("ZYK> ") == std::string::npos) {
    ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::kill(pid, SIGINT);
  for (;;) {
    ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(input[1]);
  ::close(output[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(out.ends_with("ZYK> \n^C\n")) << ::testing::PrintToString(out);
}

}  // namespace
}  // namespace zyk
