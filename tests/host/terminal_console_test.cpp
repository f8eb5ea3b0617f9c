// The console on a terminal, through a pseudo-terminal and the real binary: line editing,
// the histories of the prompts, the command history kept across runs; and piped input that
// reads exactly as it always has.
#include <gtest/gtest.h>

#include "support/run_zyk.h"
#include "support/terminal_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;
using zyk::testing::TerminalZyk;

const char* const kUp = "\x1b[A";
const char* const kListed = "Valid commands:";
const char* const kPromptLine = "\nZYK> ";
const char* const kNamePrompt = "Name of new game: ";
const char* const kNoTemplate = "File does not exist - FENLOFNS.SRC";

// Lines are edited where the program was built with a line-editing library.
class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(ZYK_LINE_EDITOR).empty()) GTEST_SKIP() << "built without line editing";
  }
};

// Types each line's keys once the next "ZYK> " prompt has appeared on a line of its own
// (the editor may redraw a prompt in place), then ends the program with E.
int TypeAtPrompts(TerminalZyk& session, const std::vector<std::string>& lines) {
  int prompts = 0;
  for (const std::string& keys : lines) {
    EXPECT_TRUE(session.WaitFor(kPromptLine, ++prompts)) << session.output();
    session.Type(keys);
  }
  EXPECT_TRUE(session.WaitFor(kPromptLine, ++prompts)) << session.output();
  session.Type("E\r");
  return session.Wait();
}

TEST_F(TerminalConsoleTest, UpAndEnterRunsTheCommandAgain) {
  TempDir dir;
  TerminalZyk session(dir, {});
  EXPECT_EQ(TypeAtPrompts(session, {"?\r", std::string(kUp) + "\r"}), 0);
  EXPECT_EQ(session.Count(kListed), 2) << session.output();
}

// Ctrl-A goes to the start of the line, Ctrl-K cuts to its end, Ctrl-U cuts it all, Ctrl-E
// goes to its end: each of the first three lines ends up as "?". A tab stays a blank between
// command and argument, as in piped input, so M gets its name without asking.
TEST_F(TerminalConsoleTest, EditingKeys) {
  TempDir dir;
  TerminalZyk session(dir, {});
  EXPECT_EQ(TypeAtPrompts(session, {"E\x01?\x0b\r", "bogus\x15?\r", "\x01\x05?\r", "M\tABC\r"}), 0);
  EXPECT_EQ(session.Count(kListed), 3) << session.output();
  EXPECT_EQ(session.Count("?Illegal command"), 0) << session.output();
  EXPECT_EQ(session.Count(kNoTemplate), 1) << session.output();
  EXPECT_EQ(session.Count(kNamePrompt), 0) << session.output();
}

// Up recalls only lines of its own prompt's kind: the game name typed at "Name of new
// game: " is not offered at "ZYK> ", where Up brings back the M command, and Up at the name
// prompt brings back the name.
TEST_F(TerminalConsoleTest, EachKindOfPromptHasItsOwnHistory) {
  TempDir dir;
  TerminalZyk session(dir, {});
  ASSERT_TRUE(session.WaitFor(kPromptLine));
  session.Type("M\r");
  ASSERT_TRUE(session.WaitFor(kNamePrompt));
  session.Type("ABC\r");
  ASSERT_TRUE(session.WaitFor(kPromptLine, 2));
  session.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(session.WaitFor(kNamePrompt, 2)) << session.output();
  session.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(session.WaitFor(kPromptLine, 3)) << session.output();
  session.Type("E\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(session.Count(kNoTemplate), 2) << session.output();
}

TEST_F(TerminalConsoleTest, CommandHistorySurvivesARestart) {
  TempDir dir;
  {
    TerminalZyk first(dir, {});
    EXPECT_EQ(TypeAtPrompts(first, {"?\r"}), 0);
  }
  EXPECT_EQ(dir.Read(".zyk_history"), "?\nE\n");
  // The file is replaced whole, never rewritten in place, so that a session writing it at the
  // same time cannot cut it: a second name of the old file keeps the old lines.
  std::filesystem::create_hard_link(dir.path() / ".zyk_history", dir.path() / "old_history");
  {
    TerminalZyk second(dir, {});
    EXPECT_EQ(TypeAtPrompts(second, {std::string(kUp) + kUp + "\r"}), 0);
    EXPECT_EQ(second.Count(kListed), 1) << second.output();
  }
  EXPECT_EQ(dir.Read("old_history"), "?\nE\n");
  EXPECT_EQ(dir.Read(".zyk_history"), "?\nE\n?\nE\n");
  EXPECT_FALSE(dir.HasTemporaryOf(".zyk_history"));
}

// The history keeps the last 500 commands; a home where it cannot be written changes nothing.
TEST_F(TerminalConsoleTest, HistoryFileLimitAndUnwritableHome) {
  TempDir dir;
  std::string old;
  for (int i = 0; i < 600; ++i) old += "?" + std::to_string(i) + "\n";
  dir.Write(".zyk_history", old);
  {
    TerminalZyk session(dir, {});
    EXPECT_EQ(TypeAtPrompts(session, {}), 0);
  }
  std::string kept = dir.Read(".zyk_history");
  EXPECT_TRUE(kept.starts_with("?101\n")) << kept.substr(0, 20);
  EXPECT_TRUE(kept.ends_with("?599\nE\n"));

  TerminalZyk homeless(dir, {}, {"HOME=" + dir.path().string() + "/missing/dir"});
  EXPECT_EQ(TypeAtPrompts(homeless, {"?\r", std::string(kUp) + "\r"}), 0);
  EXPECT_EQ(homeless.Count(kListed), 2) << homeless.output();
}

// Ctrl-D at a prompt is the end of input there, which the terminal does not echo as a line
// end: the line is ended all the same, so that what follows starts a line of its own (with
// line editing or without). At a file prompt it takes the default, at "FGR> " it ends the
// command, and at "ZYK> " the program.
TEST(TerminalEndOfInputTest, CtrlDEndsThePromptsLine) {
  TempDir dir;
  TerminalZyk session(dir, {});
  ASSERT_TRUE(session.WaitFor(kPromptLine));
  session.Type("G\r");
  ASSERT_TRUE(session.WaitFor("filename: "));
  session.Type("\x04");
  ASSERT_TRUE(session.WaitFor("ZYK> ", 2)) << session.output();
  session.Type("G PIC\r10\r512\r0\r0\r");
  ASSERT_TRUE(session.WaitFor("FGR> ")) << session.output();
  session.Type("\x04");
  ASSERT_TRUE(session.WaitFor("ZYK> ", 3)) << session.output();
  session.Type("C\r");
  ASSERT_TRUE(session.WaitFor("> : ")) << session.output();
  session.Type("\x04");
  ASSERT_TRUE(session.WaitFor("ZYK> ", 4)) << session.output();
  session.Type("\x04");
  EXPECT_EQ(session.Wait(), 0);
  const std::string& shown = session.output();
  for (const char* ended : {"Grahics image filename: \r\nZYK> ", "FGR> \r\nZYK> ",
                            "Source file <FENLO.FNS> : \r\nFile does not exist"}) {
    EXPECT_NE(shown.find(ended), std::string::npos) << ended << "\n" << shown;
  }
  EXPECT_TRUE(shown.ends_with("ZYK> \r\n")) << shown;
  EXPECT_TRUE(dir.Exists("PIC.IMG"));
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
