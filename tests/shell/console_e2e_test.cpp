// The console of the real program: closed standard streams, and the terminal as the help
// viewer's key wait leaves it (run on a pseudo-terminal).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/run_zyk.h"
#include "support/terminal_zyk.h"

namespace zyk {
namespace {

using testing::TempDir;
using testing::TerminalZyk;

constexpr const char* kSource = "DEFINE WORDS;\r\nLAMP 12 NOUN;\r\nGET 5 VERB;\r\n";
constexpr const char* kText = "1,The lamp\r\n1,is lit.\r\n2,Nothing happens.\r\n";

// Runs zyk with `args` in `dir` with standard stream `closed` closed: the others read
// `input` and write to .out.
void RunWithClosedStream(const TempDir& dir, const std::vector<std::string>& args, int closed,
                         const std::string& input) {
  dir.Write(".in", input);
  testing::ChildSetup setup;
  setup.input = ::open((dir.path() / ".in").c_str(), O_RDONLY);
  setup.output = ::open((dir.path() / ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  setup.beforeExec = [closed] { ::close(closed); };
  pid_t pid = testing::StartZyk(dir, args, {}, setup);
  ::close(setup.input);
  ::close(setup.output);
  testing::WaitForZyk(pid);
  std::filesystem::remove(dir.path() / ".in");
  std::filesystem::remove(dir.path() / ".out");
}

std::set<std::string> FileNames(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct ClosedStream {
  const char* name;
  int fd;
  std::vector<std::string> args;
  const char* output;  // the file the command makes
};

// ctest and failure messages name the case, not its bytes.
void PrintTo(const ClosedStream& tested, std::ostream* out) { *out << tested.name; }

class ClosedStreamTest : public ::testing::TestWithParam<ClosedStream> {};

// A closed standard stream is the null device: no file the command opens takes its place, so
// the prompts never read the source, and nothing is written into the text or a stray file.
TEST_P(ClosedStreamTest, CommandMakesTheSameFilesAsWithTheStreamOpen) {
  const ClosedStream& c = GetParam();
  TempDir open;
  open.Write("GAME.FNS", kSource);
  open.Write("GAME.TXT", kText);
  testing::RunZyk(open, c.args, "\n\n");
  const std::string expected = open.Read(c.output);
  ASSERT_FALSE(expected.empty());

  TempDir dir;
  dir.Write("GAME.FNS", kSource);
  dir.Write("GAME.TXT", kText);
  RunWithClosedStream(dir, c.args, c.fd, "\n\n");
  EXPECT_EQ(dir.Read(c.output), expected);
  EXPECT_EQ(dir.Read("GAME.FNS"), kSource);
  EXPECT_EQ(dir.Read("GAME.TXT"), kText);
  EXPECT_EQ(FileNames(dir), (std::set<std::string>{"GAME.FNS", "GAME.TXT", c.output}));
}

INSTANTIATE_TEST_SUITE_P(
    Console, ClosedStreamTest,
    ::testing::Values(ClosedStream{"InputCompile", 0, {"C", "GAME"}, "GAME.DAT"},
                      ClosedStream{"OutputSqueeze", 1, {"S", "GAME"}, "GAME.NEW"},
                      ClosedStream{"ErrorCompile", 2, {"C", "GAME"}, "GAME.DAT"}),
    [](const ::testing::TestParamInfo<ClosedStream>& tested) {
      return std::string(tested.param.name);
    });

constexpr const char* kPause = "Press any key to continue...";

// A help file whose introduction fills three pages: a pause after each, then "Topic? ".
void WriteThreePageHelp(const TempDir& dir) {
  std::string help;
  for (int i = 1; i <= 69; ++i) help += "Line " + std::to_string(i) + "\r\n";
  dir.Write("ZYK.HLP", help);
}

bool LineModeWithEcho(const termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

// Ctrl-C while the viewer waits for a key ends the program with the terminal in the mode it
// was found in.
TEST(TerminalEndToEndTest, ConsoleBreakAtAKeyWaitRestoresTheTerminal) {
  TempDir dir;
  WriteThreePageHelp(dir);
  TerminalZyk zyk(dir, {"H"});
  ASSERT_TRUE(LineModeWithEcho(zyk.InitialMode()));
  ASSERT_TRUE(zyk.WaitFor(kPause)) << zyk.output();
  EXPECT_FALSE(LineModeWithEcho(zyk.Mode()));  // the wait takes single keys without echo
  zyk.Type("\x03");
  EXPECT_EQ(zyk.Wait(), 0);
  EXPECT_NE(zyk.output().find("^C"), std::string::npos) << zyk.output();
  termios after = zyk.Mode();
  EXPECT_EQ(after.c_lflag, zyk.InitialMode().c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], zyk.InitialMode().c_cc[VMIN]);
}

// The same at the "ZYK> " prompt, where the line editor has the terminal.
TEST(TerminalEndToEndTest, ConsoleBreakAtThePromptRestoresTheTerminal) {
  TempDir dir;
  TerminalZyk zyk(dir, {});
  ASSERT_TRUE(zyk.WaitFor("ZYK> ")) << zyk.output();
  zyk.Type("?\r");
  ASSERT_TRUE(zyk.WaitFor("ZYK> ", 2)) << zyk.output();
  zyk.Type("\x03");
  EXPECT_EQ(zyk.Wait(), 0);
  EXPECT_NE(zyk.output().find("^C"), std::string::npos) << zyk.output();
  EXPECT_EQ(zyk.Mode().c_lflag, zyk.InitialMode().c_lflag);
}

// An arrow key sends three bytes at once; it continues one page, not three.
TEST(TerminalEndToEndTest, OneKeyPressContinuesOnePage) {
  TempDir dir;
  WriteThreePageHelp(dir);
  TerminalZyk zyk(dir, {"H"});
  ASSERT_TRUE(zyk.WaitFor(kPause)) << zyk.output();
  zyk.Type("\x1b[A");
  ASSERT_TRUE(zyk.WaitFor(kPause, 2)) << zyk.output();
  zyk.Type("x");
  ASSERT_TRUE(zyk.WaitFor(kPause, 3)) << zyk.output();
  EXPECT_EQ(zyk.Count("Topic? "), 0) << zyk.output();
  zyk.Type("y");
  ASSERT_TRUE(zyk.WaitFor("Topic? ")) << zyk.output();
  zyk.Type("\r");
  EXPECT_EQ(zyk.Wait(), 0);
  EXPECT_EQ(zyk.Count(kPause), 3);
  EXPECT_TRUE(LineModeWithEcho(zyk.Mode()));
}

}  // namespace
}  // namespace zyk
