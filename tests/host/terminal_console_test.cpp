// The console on a terminal, through a pseudo-terminal and the real binary: line editing,
// the histories of the prompts, the command history kept across runs; and piped input that
// reads exactly as it always has.
#include <gtest/gtest.h>

#include "support/terminal_zyk.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;
using zyk::testing::TerminalZyk;

const char* const kUp = "\x1b[A";
const char* const kListed = "Valid commands:";
const char* const kPrompt = "ZYK> ";
const char* const kNoTemplate = "File does not exist - FENLOFNS.SRC";

// Lines are edited where the program was built with a line-editing library.
class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(ZYK_LINE_EDITOR).empty()) GTEST_SKIP() << "built without line editing";
  }
};

TEST_F(TerminalConsoleTest, UpAndEnterRunsTheCommandAgain) {
  TempDir dir;
  TerminalZyk session(dir, {});
  ASSERT_TRUE(session.WaitFor(kPrompt));
  session.Type("?\r");
  ASSERT_TRUE(session.WaitFor(kPrompt, 2));
  session.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(session.WaitFor(kPrompt, 3)) << session.output();
  EXPECT_EQ(session.Count(kListed), 2) << session.output();
  session.Type("E\r");
  EXPECT_EQ(session.Wait(), 0);
}

// Ctrl-A goes to the start of the line, Ctrl-K cuts to its end, Ctrl-U cuts it all, Ctrl-E
// goes to its end: each line below ends up as "?".
TEST_F(TerminalConsoleTest, EditingKeys) {
  TempDir dir;
  TerminalZyk session(dir, {});
  ASSERT_TRUE(session.WaitFor(kPrompt));
  const char* const lines[] = {"E\x01?\x0b\r", "bogus\x15?\r", "\x01\x05?\r"};
  int prompts = 1;
  for (const char* keys : lines) {
    session.Type(keys);
    ASSERT_TRUE(session.WaitFor(kPrompt, ++prompts)) << session.output();
  }
  EXPECT_EQ(session.Count(kListed), 3) << session.output();
  EXPECT_EQ(session.Count("?Illegal command"), 0) << session.output();
  session.Type("E\r");
  EXPECT_EQ(session.Wait(), 0);
}

// Up recalls only lines of its own prompt's kind: the game name typed at "Name of new
// game: " is not offered at "ZYK> ", where Up brings back the M command.
TEST_F(TerminalConsoleTest, EachKindOfPromptHasItsOwnHistory) {
  TempDir dir;
  TerminalZyk session(dir, {});
  ASSERT_TRUE(session.WaitFor(kPrompt));
  session.Type("M\r");
  ASSERT_TRUE(session.WaitFor("Name of new game: "));
  session.Type("ABC\r");
  ASSERT_TRUE(session.WaitFor(kPrompt, 2));
  session.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(session.WaitFor("Name of new game: ", 2)) << session.output();
  session.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(session.WaitFor(kPrompt, 3)) << session.output();
  EXPECT_EQ(session.Count(kNoTemplate), 2) << session.output();
  session.Type("E\r");
  EXPECT_EQ(session.Wait(), 0);
}

TEST_F(TerminalConsoleTest, CommandHistorySurvivesARestart) {
  TempDir dir;
  {
    TerminalZyk first(dir, {});
    ASSERT_TRUE(first.WaitFor(kPrompt));
    first.Type("?\r");
    ASSERT_TRUE(first.WaitFor(kPrompt, 2));
    first.Type("E\r");
    EXPECT_EQ(first.Wait(), 0);
  }
  EXPECT_EQ(dir.Read(".zyk_history"), "?\nE\n");
  TerminalZyk second(dir, {});
  ASSERT_TRUE(second.WaitFor(kPrompt));
  second.Type(std::string(kUp) + kUp + "\r");
  ASSERT_TRUE(second.WaitFor(kPrompt, 2)) << second.output();
  EXPECT_EQ(second.Count(kListed), 1) << second.output();
  second.Type("E\r");
  EXPECT_EQ(second.Wait(), 0);
}

// The history keeps the last 500 commands; a home where it cannot be written changes nothing.
TEST_F(TerminalConsoleTest, HistoryFileLimitAndUnwritableHome) {
  TempDir dir;
  std::string old;
  for (int i = 0; i < 600; ++i) old += "?" + std::to_string(i) + "\n";
  dir.Write(".zyk_history", old);
  {
    TerminalZyk session(dir, {});
    ASSERT_TRUE(session.WaitFor(kPrompt));
    session.Type("E\r");
    EXPECT_EQ(session.Wait(), 0);
  }
  std::string kept = dir.Read(".zyk_history");
  EXPECT_TRUE(kept.starts_with("?101\n")) << kept.substr(0, 20);
  EXPECT_TRUE(kept.ends_with("?599\nE\n"));

  TerminalZyk homeless(dir, {}, {"HOME=" + dir.path().string() + "/missing/dir"});
  ASSERT_TRUE(homeless.WaitFor(kPrompt));
  homeless.Type("?\r");
  ASSERT_TRUE(homeless.WaitFor(kPrompt, 2));
  homeless.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(homeless.WaitFor(kPrompt, 3));
  EXPECT_EQ(homeless.Count(kListed), 2) << homeless.output();
  homeless.Type("E\r");
  EXPECT_EQ(homeless.Wait(), 0);
}

// Piped input is read as it comes: no echo, no editing, no history file, and the output is
// exactly what the prompts and commands write.
TEST(PipedConsoleTest, OutputIsExactlyTheProgramsOwn) {
  TempDir dir;
  auto run = RunZyk(dir, {}, "?\n\x1b[A\nM\nABC\nE\n", {"HOME=" + dir.path().string()});
  EXPECT_EQ(run.status, 0);
  std::string rest = run.output.substr(run.output.find('\n'));
  EXPECT_EQ(rest,
            "\n\nFENLO adventure development system - by the ZYK developers\n\n"
            "ZYK> \nValid commands:\n\n"
            "?    Print this text\n"
            "C    Compile a FENLO source file\n"
            "E    Exit ZYK\n"
            "G    Create/modify graphics file\n"
            "H    Provide help\n"
            "M    Make skeleton files for a new game\n"
            "S    Squeeze (compress) a text file\n\n"
            "ZYK> ?Illegal command\n"
            "ZYK> Name of new game: File does not exist - FENLOFNS.SRC\n"
            "ZYK> ");
  EXPECT_FALSE(dir.Exists(".zyk_history"));
}

}  // namespace
}  // namespace zyk
