// tools/install-deps on a machine that lacks every package, with stand-ins for the system's
// id, dpkg-query and apt-get on PATH: as another user it names the one apt-get command and
// stops; as root it installs the list without asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunProgram;
using zyk::testing::SourceDir;
using zyk::testing::TempDir;

const char* const kEveryPackage =
    "cmake ninja-build g++ libreadline-dev libhunspell-dev hunspell-en-us libgtest-dev "
    "nlohmann-json3-dev libexpat1-dev python3 groff-base chromium nodejs npm neovim dpkg-dev "
    "lintian bash-completion jq";

// A directory for PATH holding only what the script may use: the shell and a few tools, and
// stand-ins that report user `uid`, no package installed, and record each apt-get call.
void MakeBareSystem(const TempDir& bin, const TempDir& log, int uid) {
  for (const char* tool : {"bash", "grep", "dirname"}) {
    std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / tool, bin.path() / tool);
  }
  auto script = [&](const std::string& name, const std::string& body) {
    bin.Write(name, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(bin.path() / name, std::filesystem::perms::owner_all);
  };
  script("id", "echo " + std::to_string(uid));
  script("dpkg-query", "exit 1");
  script("apt-get",
         "echo \"$DEBIAN_FRONTEND apt-get $*\" >> '" + (log.path() / "calls").string() + "'");
}

TEST(InstallDepsTest, NotRootNamesTheInstallCommandAndStops) {
  TempDir bin;
  TempDir log;
  MakeBareSystem(bin, log, 1000);
  auto run = RunProgram((SourceDir() / "tools" / "install-deps").string(), log, {}, "",
                        {"PATH=" + bin.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, std::string("ZYK needs packages this machine lacks; as root run: "
                                    "apt-get install -y ") +
                            kEveryPackage + "\n");
  EXPECT_FALSE(log.Exists("calls"));
}

TEST(InstallDepsTest, RootInstallsTheMissingPackagesWithoutAsking) {
  TempDir bin;
  TempDir log;
  MakeBareSystem(bin, log, 0);
  auto run = RunProgram((SourceDir() / "tools" / "install-deps").string(), log, {}, "",
                        {"PATH=" + bin.path().string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(log.Read("calls"), std::string(" apt-get update -qq\n") +
                                   "noninteractive apt-get install -y -qq " + kEveryPackage + "\n");
}

}  // namespace
}  // namespace zyk
