// zyk-lsp --check through make: the findings at their own FILE:LINE:COLUMN, and a make rule
// that stops at an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

// Runs zyk-lsp --check on a small game, both directly and from a make rule, and compares its
// findings and exit status. The rule touches GAME.DAT only after the checker has succeeded, so the
// presence of that file tells whether make went on. An error ends with a status other than 0,
// warnings alone with 0, and a game source that cannot be opened with 2.
const char* const kMakefile =
    "GAME.DAT: GAME.FNS ROOMS.FNS GAME.TXT\n"
    "\t$(ZYK_LSP) --check GAME\n"
    "\ttouch GAME.DAT\n";

// Only the include file differs between tests. A second call in the same directory overwrites the
// files of the first.
void WriteGame(const TempDir& dir, const std::string& rooms) {
  dir.Write("Makefile", kMakefile);
  dir.Write("GAME.FNS",
            "DEFINE MAP\nINCLUDE ROOMS\nDEFINE ITEMS ;\nME YOURSELF 1 PLAYER LOCATION = 1 ;\n");
  dir.Write("ROOMS.FNS", rooms);
  dir.Write("GAME.TXT", "1,The first room.\n2,The second room.\n");
}

ZykRun RunMake(const TempDir& dir) {
  // With -s make does not echo its commands, so a clean run prints nothing. PATH is there for the
  // recipe, which has to find touch.
  return RunProgram("/usr/bin/make", dir, {"-s", std::string("ZYK_LSP=") + ZYK_LSP_BINARY}, "",
                    {"PATH=/usr/bin:/bin"});
}

TEST(LspCheckModeTest, ABrokenIncludeFileStopsMakeAtItsOwnLine) {
  if (!std::filesystem::exists("/usr/bin/make")) GTEST_SKIP() << "make is not installed";
  TempDir dir;
  // Columns count from 1: in the second line the 9 of "E = 9" is the 28th character, and BOGUS
  // starts at the third of its own line.
  WriteGame(dir, "1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 E = 9 ;\n3 BOGUS ;\n");
  ZykRun run = RunMake(dir);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("ROOMS.FNS:3:3: error: Illegal node attribute - BOGUS\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("ROOMS.FNS:2:28: warning: node 2: exit E leads to node 9, which has "
                            "no record\n"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(dir.Exists("GAME.DAT"));

  // GAME.DAT was not made by the failed run, so make runs the rule again whatever the file times
  // are.
  WriteGame(dir, "1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 ;\n");
  run = RunMake(dir);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(dir.Exists("GAME.DAT"));
}

// zykinfo's finding of a UTF-8 message line stands at that line of the message text.
TEST(LspCheckModeTest, Utf8TextIsNamedAtItsOwnLine) {
  TempDir dir;
  WriteGame(dir, "1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 ;\n");
  dir.Write("GAME.TXT", "1,The first room.\n2,The second room,\n2,its caf\xC3\xA9.\n");
  ZykRun run = RunProgram(ZYK_LSP_BINARY, dir, {"--check", "GAME"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "GAME.TXT:3:1: warning: message 2 line 2: UTF-8 text, the game shows its bytes\n");
}

// A compile that cannot begin is one error at the top of the game source, naming the file.
TEST(LspCheckModeTest, AMissingMessageTextIsOneError) {
  TempDir dir;
  WriteGame(dir, "1 MESSAGE(0) = 1 ;\n");
  // Removed after WriteGame has made it, so the missing text is the only thing wrong with the
  // game.
  std::filesystem::remove(dir.path() / "GAME.TXT");
  ZykRun run = RunProgram(ZYK_LSP_BINARY, dir, {"--check", "GAME"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "GAME.FNS:1:1: error: GAME.TXT: File does not exist\n");
}

TEST(LspCheckModeTest, StatusTwoWithoutAGameSource) {
  TempDir dir;
  ZykRun run = RunProgram(ZYK_LSP_BINARY, dir, {"--check", "NONE"});
  // Status 2 keeps "nothing could be checked" apart from the 1 of a game with errors.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("cannot open the game source NONE.FNS"), std::string::npos);
  EXPECT_EQ(RunProgram(ZYK_LSP_BINARY, dir, {"--bogus"}).status, 2);
  EXPECT_EQ(RunProgram(ZYK_LSP_BINARY, dir, {"--version"}).output, "zyk-lsp 1.0\n");
}

}  // namespace
}  // namespace zyk::testing
