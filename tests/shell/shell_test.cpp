/*
 * Checks the command shell at two levels: RunShell called directly on a MemoryHost with queued
 * console lines, and the real binary run in a temporary directory. With no parameters the shell
 * shows a banner and prompts until an ending command or the end of input; with parameters it runs
 * that one command and prints neither. The later tests cover the exit status, which reports errors
 * and fatal faults only for a one-shot run whose environment asks for it. The Ctrl-C tests drive a
 * child process through pipes, because the signal must arrive while the program waits for input.
 */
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

// The full answer to "?", including its leading and trailing blank lines. Both the in-process and
// the end-to-end tests compare it byte for byte, so a change of wording in the shell has to be
// repeated here.
const char* const kCommandList =
    "\nValid commands:\n\n"
    "?    Print this text\n"
    "C    Compile a FENLO source file\n"
    "E    Exit ZYK\n"
    "G    Create/modify graphics file\n"
    "H    Provide help\n"
    "M    Make skeleton files for a new game\n"
    "S    Squeeze (compress) a text file\n\n";

// Queues all console lines before the shell starts. When they run out the shell sees the end of
// input and returns, so callers need no closing "E". A non-empty `parameters` selects one-shot
// mode, and each call also checks that the shell returns 0.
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
    // The "?" that follows shows that the shell carries on after the tested line, and its known
    // answer marks where the tested answer stops.
    std::string out = RunInProcess({line, "?"});
    size_t first = out.find("ZYK> ");
    ASSERT_NE(first, std::string::npos);
    // Three prompts are expected: one for the tested line, one for "?", and one at which the input
    // ends.
    std::string expected = std::string("ZYK> ") + answer + "ZYK> " + kCommandList + "ZYK> ";
    EXPECT_EQ(out.substr(first), expected) << line;
  }
}

TEST(ShellTest, EndingTheProgram) {
  // Covers the single letter, the whole word in lower case, a leading slash, and extra words after
  // the command. The queued "?" would print the command list if the shell went on.
  for (const char* end : {"E", "exit", "/END", "e now"}) {
    std::string out = RunInProcess({end, "?"});
    EXPECT_TRUE(out.ends_with("ZYK> ")) << end;
    EXPECT_EQ(out.find("Valid"), std::string::npos) << end;
  }
}

TEST(ShellTest, OneShotModePrintsNoBanner) {
  EXPECT_EQ(RunInProcess({}, {"?"}), kCommandList);
  EXPECT_EQ(RunInProcess({}, {"BAD", "x"}), "?Illegal command\n");
  // The queued "?" must stay unread: a one-shot run takes its command from the parameters and not
  // from the console.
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
    // Reached only if the write throws nothing. An exception of another type leaves the test body
    // and fails the test as well.
    FAIL();
  } catch (const IoFault& fault) {
    EXPECT_EQ(PlaceText(fault.place).size(), 9u);
  }
}

TEST(ShellEndToEndTest, BannerPromptAndEndOfInput) {
  TempDir dir;
  // Blanks around "?" are ignored, a line with just a tab gets no answer, and the end of input
  // closes the session at the fourth prompt.
  auto run = RunZyk(dir, {}, "  ?  \n\t\nbogus\n");
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_TRUE(run.output.rfind("ZYK    V1.0C MSDOS V", 0) == 0) << run.output;
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(rest, std::string("ZYK> ") + kCommandList + "ZYK> ZYK> ?Illegal command\nZYK> ");
}

TEST(ShellEndToEndTest, OneShotJoinsParameters) {
  TempDir dir;
  auto run = RunZyk(dir, {"?"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kCommandList);
  // The "?" on standard input would add the command list to the output if the one-shot run went on
  // to read it.
  run = RunZyk(dir, {"/x"}, "?\n");
  EXPECT_EQ(run.output, "?Illegal command\n");
  run = RunZyk(dir, {"exit"});
  EXPECT_EQ(run.output, "");
}

TEST(ShellEndToEndTest, LastLineWithoutLineEndAndCrLf) {
  TempDir dir;
  // The CR before the line feed is not part of the command, and the final "x" counts as a line
  // although nothing ends it.
  auto run = RunZyk(dir, {}, "?\r\nx");
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(rest, std::string("ZYK> ") + kCommandList + "ZYK> ?Illegal command\nZYK> ");
}

// The exit status of a run: 0 unless a one-shot run asks for it with ZYK_EXIT_STATUS=errors.
struct StatusCase {
  // Also becomes the suffix of the GoogleTest name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // Empty for an interactive run, whose commands then come from `input`.
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> env;
  int status;
};

// CTest lists the case by its name.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class ExitStatusEndToEndTest : public ::testing::TestWithParam<StatusCase> {};

// The value has to match in case as well: the OtherValue case sets "ERRORS" and still expects 0.
const std::vector<std::string> kAsked = {"ZYK_EXIT_STATUS=errors"};

TEST_P(ExitStatusEndToEndTest, FollowsTheRun) {
  const StatusCase& c = GetParam();
  TempDir dir;
  // Each case gets all the files. BAD.FNS lacks the closing semicolon of its CAT line, which is an
  // error; WARN.FNS has an unknown word there, which is only a warning; STORY.TXT has descending
  // numbers, which squeezing reports as an error.
  dir.Write("GOOD.FNS", "DEFINE WORDS ;\r\nCAT 1 NOUN ;\r\n");
  dir.Write("GOOD.TXT", "1,Hello.\r\n");
  dir.Write("BAD.FNS", "DEFINE WORDS ;\r\nCAT 1 NOUN\r\n");
  dir.Write("BAD.TXT", "1,Hello.\r\n");
  dir.Write("WARN.FNS", "DEFINE WORDS ;\r\nCAT 1 FOO ;\r\n");
  dir.Write("WARN.TXT", "1,Hello.\r\n");
  dir.Write("STORY.TXT", "2,Two.\r\n1,One.\r\n");
  EXPECT_EQ(RunZyk(dir, c.args, c.input, c.env).status, c.status);
}

// The "\n\n" inputs accept the defaults at the two questions of a compile. Warnings, the help text
// and an unknown command leave the status at 0 even when it was asked for, and so does an
// interactive session in which a compile fails.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatusEndToEndTest,
    ::testing::Values(StatusCase{"CleanCompile", {"C", "GOOD"}, "\n\n", kAsked, 0},
                      StatusCase{"WarningsOnly", {"C", "WARN"}, "\n\n", kAsked, 0},
                      StatusCase{"CompileErrors", {"C", "BAD"}, "\n\n", kAsked, 1},
                      StatusCase{"CompileErrorsNotAsked", {"C", "BAD"}, "\n\n", {}, 0},
                      StatusCase{"OtherValue", {"C", "BAD"}, "\n\n", {"ZYK_EXIT_STATUS=ERRORS"}, 0},
                      StatusCase{"MissingSource", {"C", "NONE"}, "", kAsked, 1},
                      StatusCase{"MissingText", {"C", "GOOD"}, "NONE\n", kAsked, 1},
                      StatusCase{"SqueezeErrors", {"S", "STORY"}, "\n", kAsked, 1},
                      StatusCase{"HelpOfCompile", {"C", "?"}, "", kAsked, 0},
                      StatusCase{"IllegalCommand", {"X"}, "", kAsked, 0},
                      StatusCase{"Interactive", {}, "C BAD\n\n\n", kAsked, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& run) { return run.param.name; });

// A fatal fault ends a one-shot run that asked for it with status 2.
TEST(ExitStatusTest, FatalFaultGivesTwo) {
  for (bool asked : {false, true}) {
    MemoryHost host;
    host.files().Put("GAME.FNS", "DEFINE WORDS ;\r\nCAT 1 NOUN ;\r\n");
    host.files().Put("GAME.TXT", "1,Hello.\r\n");
    // The source is 30 bytes long, so the limit is 130 bytes. That lets the compile begin and then
    // makes a write fail.
    host.files().SetDiskLimit(static_cast<long>(host.files().Get("GAME.FNS").size() + 100));
    if (asked) host.SetEnvironment(kAsked);
    host.console().AddInput("");
    host.console().AddInput("");
    // The fault and its message are the same in both rounds; only the status depends on the
    // environment.
    EXPECT_EQ(RunShell(host, {"C", "GAME"}), asked ? 2 : 0);
    EXPECT_NE(host.console().output().find("Disk write error at address "), std::string::npos);
  }
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// Runs zyk with `args` and `env`, sends Ctrl-C once `prompt` has been written, and returns
// what it wrote; `status` is its exit status (128 + the signal when a signal ended it).
std::string BreakAtPrompt(std::vector<std::string> args, std::vector<std::string> env,
                          const std::string& prompt, int& status) {
  int input[2];
  int output[2];
  // Without pipes no child is started and `status` keeps the caller's value, -1, so the status
  // check fails too.
  if (::pipe(input) != 0 || ::pipe(output) != 0) return "(no pipe)";
  testing::ChildSetup setup;
  setup.input = input[0];
  setup.output = output[1];
  setup.errors = STDERR_FILENO;
  // Must run in the child, since the parent still reads from output[0] and holds input[1] open.
  setup.beforeExec = [&] {
    ::close(input[1]);
    ::close(output[0]);
  };
  TempDir dir;
  // Once the child is running, the parent closes its own copies of the child's ends. If it kept
  // output[1], the reads below would not come to an end of file after the child exits.
  pid_t pid = testing::StartZyk(dir, args, env, setup);
  ::close(input[0]);
  ::close(output[1]);
  // Wait for the prompt, so that the break arrives while the program reads.
  std::string out;
  char buffer[256];
  // The prompt may arrive split over several reads, so the search covers everything collected so
  // far. A child that ends early gives n <= 0 and stops the loop instead of hanging the test.
  while (out.find(prompt) == std::string::npos) {
    ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::kill(pid, SIGINT);
  // Drains the pipe until the child closes it, and does so before waiting, because a child blocked
  // on a full pipe would not exit.
  for (;;) {
    ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  // input[1] is closed after this wait, so the child cannot see an end of input and stop for that
  // reason instead of the signal.
  status = testing::WaitForZyk(pid);
  ::close(input[1]);
  ::close(output[0]);
  return out;
}

// Ctrl-C at the prompt: "^C" on a line of its own, exit status 0.
TEST(ShellEndToEndTest, ConsoleBreakEndsWithStatusZero) {
  int status = -1;
  std::string out = BreakAtPrompt({}, {"ZYK_EXIT_STATUS=errors"}, "ZYK> ", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(out.ends_with("ZYK> \n^C\n")) << ::testing::PrintToString(out);
}

// A one-shot run that asked for an exit status ends a break with the fault's status 2.
TEST(ShellEndToEndTest, ConsoleBreakOfAOneShotRunGivesTwoWhenAsked) {
  int status = -1;
  // "C" without a game name asks for one, and the " : " that ends the question shows that the
  // program has reached its read.
  std::string out = BreakAtPrompt({"C"}, {"ZYK_EXIT_STATUS=errors"}, " : ", status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(out.ends_with(" : \n^C\n")) << ::testing::PrintToString(out);
}

}  // namespace
}  // namespace zyk
