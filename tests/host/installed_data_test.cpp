// The installed tree and the data directories: cmake --install puts the program into bin/,
// its help files and templates into share/zyk/ and its manual page into share/man/man1/, and
// the program finds its data from its own location, with an empty PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::ReadFile;
using zyk::testing::RunProgram;
using zyk::testing::RunZyk;
using zyk::testing::SourceDir;
using zyk::testing::TempDir;

// The first line of the shipped help file's introduction.
const char* const kIntroduction = "ZYK is the development tool of the FENLO adventure system";

// Nothing but the program's own location leads to the data.
const std::vector<std::string> kNoSearchPath = {"PATH=", "ZYK_DATA_DIR="};

TEST(InstalledDataTest, InstalledProgramFindsItsData) {
  TempDir prefix;
  std::string install = std::string("'") + ZYK_CMAKE + "' --install '" + ZYK_BUILD_DIR +
                        "' --prefix '" + prefix.path().string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  for (const char* file : {"bin/zyk", "bin/zykinfo", "share/zyk/ZYK.HLP", "share/zyk/ZYKSRC.HLP",
                           "share/zyk/FENLOEXE.SRC", "share/man/man1/zyk.1.gz",
                           "share/man/man1/zykinfo.1.gz", "share/bash-completion/completions/zyk",
                           "share/bash-completion/completions/zykinfo", "share/doc/zyk/copyright",
                           "share/doc/zyk/changelog.gz", "share/zyk/editors/vscode/package.json"}) {
    EXPECT_TRUE(prefix.Exists(file)) << file;
  }
  EXPECT_FALSE(prefix.Exists("bin/ZYK.HLP"));

  TempDir work;
  std::string program = (prefix.path() / "bin" / "zyk").string();
  auto help = RunProgram(program, work, {"H"}, "", kNoSearchPath);
  EXPECT_TRUE(help.output.starts_with(kIntroduction)) << help.output;
  EXPECT_NE(help.output.find("Topic? "), std::string::npos);
  // A chained help file is found the same way.
  help = RunProgram(program, work, {"H", "SOURCE"}, "", kNoSearchPath);
  EXPECT_EQ(help.output.find("File does not exist"), std::string::npos) << help.output;

  auto made = RunProgram(program, work, {"M", "newgame"}, "", kNoSearchPath);
  EXPECT_EQ(made.output, "");
  EXPECT_EQ(work.Read("NEWGAME.FNS"), ReadFile(SourceDir() / "share" / "FENLOFNS.SRC"));
  EXPECT_TRUE(work.Exists("NEWGAME.EXE"));
}

TEST(InstalledDataTest, BuiltProgramFindsTheSourceTreeData) {
  TempDir work;
  auto help = RunZyk(work, {"H"}, "", kNoSearchPath);
  EXPECT_TRUE(help.output.starts_with(kIntroduction)) << help.output;
}

// ZYK_DATA_DIR takes the place of the data beside the program; PATH still comes first.
TEST(InstalledDataTest, DataDirectoryFromTheEnvironment) {
  TempDir work;
  TempDir data;
  data.Write("ZYK.HLP", "Own help\n");
  auto help = RunZyk(work, {"H"}, "", {"PATH=", "ZYK_DATA_DIR=" + data.path().string()});
  EXPECT_EQ(help.output, "Own help\nTopic? ");
  TempDir onPath;
  onPath.Write("ZYK.HLP", "Help on PATH\n");
  help = RunZyk(work, {"H"}, "",
                {"PATH=" + onPath.path().string(), "ZYK_DATA_DIR=" + data.path().string()});
  EXPECT_EQ(help.output, "Help on PATH\nTopic? ");
}

}  // namespace
}  // namespace zyk
