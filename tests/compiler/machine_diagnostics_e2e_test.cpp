// Compiles through the zyk binary with ZYK_DIAGNOSTICS=gnu: each diagnostic also goes to the
// error stream as FILE:LINE with the line's own number in its own file, also inside include
// files of the source and of the message text, while the console stays as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZykApart;
using zyk::testing::SourceDir;
using zyk::testing::TempDir;

const std::vector<std::string> kBothVariables = {"ZYK_DIAGNOSTICS=gnu", "ZYK_EXIT_STATUS=errors"};

// A game whose files are named in lower case on the disk and in upper case by the author.
void WriteGame(const TempDir& dir) {
  dir.Write("game.fns",
            "DEFINE WORDS ;\r\n"
            "CAT 1 NOUN ;\r\n"
            "INCLUDE rooms\r\n"
            "DOG 2 FOO ;\r\n"
            "DEFINE WORDS X ;\r\n");
  dir.Write("rooms.fns",
            "BIRD 3 NOUN ;\r\n"
            "DEFINE BOGUS ;\r\n"
            "FISH 4 NOUN ;\r\n");
  dir.Write("game.txt",
            "1,Hello.\r\n"
            ".INCLUDE more\r\n"
            "2,Bye.\r\n"
            ".FOO\r\n");
  dir.Write("more.txt",
            "5,More.\r\n"
            "no comma\r\n");
}

TEST(MachineDiagnosticsEndToEndTest, NameTheFileAndItsOwnLine) {
  TempDir dir;
  WriteGame(dir);
  auto plain = RunZykApart(dir, {"C", "GAME"}, "\n\n");
  auto machine = RunZykApart(dir, {"C", "GAME"}, "\n\n", kBothVariables);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.errors, "");
  EXPECT_EQ(machine.output, plain.output);
  EXPECT_EQ(machine.status, 1);
  // The console numbers run on through the include files; the machine lines do not.
  for (const char* console :
       {"?Illegal definition at line 5 (2)\n", "%Illegal word modifier at line 7 - FOO\n",
        "?Expected \";\" at line 8\n", "?Missing number at line 4 (2)\n",
        "?Messages not in ascending numerical order at text line 5 (5 to 2)\n",
        "?Illegal text directive at line 6 - .FOO\n"}) {
    EXPECT_NE(plain.output.find(console), std::string::npos) << console << plain.output;
  }
  EXPECT_EQ(machine.errors,
            "rooms.fns:2: error: Illegal definition\n"
            "game.fns:4: warning: Illegal word modifier - FOO\n"
            "game.fns:5: error: Expected \";\"\n"
            "more.txt:2: error: Missing number\n"
            "game.txt:3: error: Messages not in ascending numerical order (5 to 2)\n"
            "game.txt:4: error: Illegal text directive - .FOO\n");
}

// The pattern of the editor extension's problem matcher, as its package.json writes it.
std::string ProblemMatcherPattern() {
  std::ifstream in(SourceDir() / "editors" / "vscode" / "package.json");
  nlohmann::json extension = nlohmann::json::parse(in);
  return extension["contributes"]["problemMatchers"][0]["pattern"]["regexp"];
}

// Every line the compile writes for the editor is read by the problem matcher as a file of
// the game and a line within it.
TEST(MachineDiagnosticsEndToEndTest, ProblemMatcherReadsEveryLine) {
  TempDir dir;
  WriteGame(dir);
  auto run = RunZykApart(dir, {"C", "GAME"}, "\n\n", kBothVariables);
  std::regex matcher(ProblemMatcherPattern());  // the editor's patterns are ECMAScript too
  std::istringstream lines(run.errors);
  int matched = 0;
  for (std::string line; std::getline(lines, line); ++matched) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, matcher)) << line;
    std::string content = dir.Read(m[1].str());
    long fileLines = static_cast<long>(std::count(content.begin(), content.end(), '\n'));
    EXPECT_GE(std::stol(m[2].str()), 1) << line;
    EXPECT_LE(std::stol(m[2].str()), fileLines) << line;
    EXPECT_TRUE(m[3] == "error" || m[3] == "warning") << line;
  }
  EXPECT_EQ(matched, 6);
}

TEST(MachineDiagnosticsEndToEndTest, OtherValuesChangeNothing) {
  TempDir dir;
  WriteGame(dir);
  auto plain = RunZykApart(dir, {"C", "GAME"}, "\n\n");
  for (const char* value : {"ZYK_DIAGNOSTICS=GNU", "ZYK_DIAGNOSTICS=", "ZYK_DIAGNOSTIC=gnu"}) {
    auto run = RunZykApart(dir, {"C", "GAME"}, "\n\n", {value, "ZYK_EXIT_STATUS=1"});
    EXPECT_EQ(run.output, plain.output) << value;
    EXPECT_EQ(run.errors, "") << value;
    EXPECT_EQ(run.status, 0) << value;
  }
}

// A quoted literal never closed swallows the rest of the source: the console reports the end
// of the source where it is, the editor is shown the line where the literal began.
TEST(MachineDiagnosticsEndToEndTest, UnclosedLiteralPointsWhereItBegan) {
  const std::string opened = "PROMPT = \"Ready\r\nmore\r\nand more\r\n";
  const struct {
    const char* name;
    std::string source;
    std::string include;
    const char* console;
    const char* machine;
  } cases[] = {
      {"in the source", "DEFINE PARAMETERS\r\n" + opened, "",
       "?Unxpected end of source file at line 4\n",
       "game.fns:2: error: Unxpected end of source file\n"},
      {"in an include file", "DEFINE PARAMETERS\r\nINCLUDE prompt\r\n", "\r\n" + opened,
       "?Unxpected end of source file at line 6\n",
       "prompt.fns:2: error: Unxpected end of source file\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("game.fns", c.source);
    if (!c.include.empty()) dir.Write("prompt.fns", c.include);
    dir.Write("game.txt", "1,Hello.\r\n");
    auto plain = RunZykApart(dir, {"C", "GAME"}, "\n\n");
    auto machine = RunZykApart(dir, {"C", "GAME"}, "\n\n", kBothVariables);
    EXPECT_NE(plain.output.find(c.console), std::string::npos) << c.name << plain.output;
    EXPECT_EQ(machine.output, plain.output) << c.name;
    EXPECT_EQ(machine.errors, c.machine) << c.name;
    EXPECT_EQ(machine.status, 1) << c.name;
  }
}

// A compile or squeeze that cannot begin, or ends for a file it cannot use, tells the editor
// which file, while the console says what it always said.
TEST(MachineDiagnosticsEndToEndTest, EveryFailureNamesItsFile) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* input;
    const char* console;
    const char* machine;
  } cases[] = {
      {"missing source",
       {"C", "MY"},
       "",
       "File does not exist - while opening source file",
       "zyk: error: MY.FNS: File does not exist\n"},
      {"missing text",
       {"C", "GAME"},
       "NONE\n",
       "Text source file <GAME.TXT> : File does not exist - while opening text source",
       "zyk: error: NONE.TXT: File does not exist\n"},
      {"data file named like the text",
       {"C", "GAME"},
       "game.dat\n\n",
       "?Data file is a source file, not replaced - GAME.DAT",
       "zyk: error: GAME.DAT: Data file is a source file, not replaced\n"},
      {"data file named like an include file",
       {"C", "LINKED"},
       "\nGAME\n",
       "\n?Data file is a source file, not replaced - GAME.DAT\n",
       "zyk: error: Data file is a source file, not replaced - GAME.DAT\n"},
      {"directory named like the data file",
       {"C", "GAME"},
       "\nTAKEN\n",
       "Object file <GAME.DAT> : Directory is full while opening data file",
       "zyk: error: TAKEN.DAT: Is a directory\n"},
      {"data file in a missing directory",
       {"C", "GAME"},
       "\nNOWHERE/GAME\n",
       "Object file <GAME.DAT> : Directory is full while opening data file",
       "zyk: error: NOWHERE/GAME.DAT: No such file or directory\n"},
      {"missing text to squeeze",
       {"S", "NONE"},
       "",
       "File does not exist - while opening text source",
       "zyk: error: NONE.TXT: File does not exist\n"},
      {"squeezed text over its input",
       {"S", "GAME"},
       "GAME.TXT\n",
       "Output file <GAME.NEW> : ?Output file is the file to squeeze, not replaced - GAME.TXT",
       "zyk: error: GAME.TXT: Output file is the file to squeeze, not replaced\n"},
      {"directory named like the squeezed text",
       {"S", "GAME"},
       "TAKEN\n",
       "Output file <GAME.NEW> : Directory is full - while opening text output file",
       "zyk: error: TAKEN.NEW: Is a directory\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("game.fns", "DEFINE MAP\r\n1 N = 1;\r\n");
    dir.Write("game.txt", "1,Hello.\r\n");
    dir.Write("game.dat", "DEFINE MAP\r\n1 N = 1;\r\n");
    dir.Write("linked.fns", "INCLUDE GAME.DAT\r\n");
    dir.Write("linked.txt", "1,Hello.\r\n");
    std::filesystem::create_directory(dir.path() / "TAKEN.DAT");
    std::filesystem::create_directory(dir.path() / "TAKEN.NEW");
    auto plain = RunZykApart(dir, c.args, c.input);
    auto machine = RunZykApart(dir, c.args, c.input, kBothVariables);
    EXPECT_EQ(machine.output, plain.output) << c.name;
    EXPECT_NE(plain.output.find(c.console), std::string::npos) << c.name << "\n" << plain.output;
    EXPECT_EQ(plain.errors, "") << c.name;
    EXPECT_EQ(machine.errors, c.machine) << c.name;
    EXPECT_EQ(machine.status, 1) << c.name;
  }
}

// A data file in a folder that may not be written: the same line. The system lets its
// administrator write anywhere, so the case is left out for them.
TEST(MachineDiagnosticsEndToEndTest, ReadOnlyFolderNamesTheDataFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the administrator may write into a read-only folder";
  TempDir dir;
  dir.Write("game.fns", "DEFINE MAP\r\n1 N = 1;\r\n");
  dir.Write("game.txt", "1,Hello.\r\n");
  std::filesystem::create_directory(dir.path() / "KEPT");
  std::filesystem::permissions(
      dir.path() / "KEPT", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto run = RunZykApart(dir, {"C", "GAME"}, "\nKEPT/GAME\n", kBothVariables);
  std::filesystem::permissions(dir.path() / "KEPT", std::filesystem::perms::owner_all);
  EXPECT_NE(run.output.find("Directory is full while opening data file"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors, "zyk: error: KEPT/GAME.DAT: Permission denied\n");
  EXPECT_EQ(run.status, 1);
}

TEST(MachineDiagnosticsEndToEndTest, SqueezeNamesItsInput) {
  TempDir dir;
  dir.Write("story.txt", "1,One.\r\nbad\r\n3,Three.\r\n2,Two.\r\n");
  auto run = RunZykApart(dir, {"S", "STORY"}, "\n", kBothVariables);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "story.txt:2: error: Missing number\n"
            "story.txt:4: error: Messages not in ascending numerical order (3 to 2)\n");
}

}  // namespace
}  // namespace zyk
