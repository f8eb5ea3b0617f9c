// The program's own options through the real binary, and the manual pages that describe them.
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::ReadFile;
using zyk::testing::RunZyk;
using zyk::testing::SourceDir;
using zyk::testing::TempDir;

// Runs the real binary in a fresh directory and returns just its output; the exit status is
// dropped here because HelpDescribesTheProgram checks it.
std::string HelpText() {
  TempDir dir;
  return RunZyk(dir, {"--help"}).output;
}

TEST(ProgramOptionsTest, HelpDescribesTheProgram) {
  TempDir dir;
  auto run = RunZyk(dir, {"--help"}, "E\n");
  EXPECT_EQ(run.status, 0);
  // Anchored at the first character, so a banner or prompt printed ahead of the usage text would
  // fail here.
  EXPECT_TRUE(run.output.starts_with("Usage: zyk [COMMAND [ARGUMENT...]]\n")) << run.output;
  for (const char* part :
       {"zyk C GAME /N", "C [GAME [/N]]", "S [FILE]", "G [FILE]", "M [NAME]", "H [TOPIC...]",
        ".FNS", ".TXT", ".DAT", ".IMG", ".HLP", ".SRC", "PATH", "ZYK_DATA_DIR", "HOME",
        "ZYK_DIAGNOSTICS", "ZYK_EXIT_STATUS", "share/zyk", "< /dev/null"}) {
    EXPECT_NE(run.output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(run.output.find("ZYK> \n"), std::string::npos) << "no prompt, no banner";
  EXPECT_EQ(RunZyk(dir, {"-h"}).output, run.output);
}

TEST(ProgramOptionsTest, VersionIsOneLine) {
  TempDir dir;
  auto run = RunZyk(dir, {"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("zyk ") + kProgramVersion + "\n");
}

// An option counts only as the one parameter; everything else is a command line as before.
TEST(ProgramOptionsTest, OtherParametersStayCommands) {
  TempDir dir;
  // An option beside another parameter, before or after it, in capitals, or with a letter too
  // many: each must reach the shell as a command it does not know.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-x"}, {"--help", "x"}, {"x", "--version"}, {"--HELP"}, {"--versions"}}) {
    auto run = RunZyk(dir, args);
    EXPECT_EQ(run.output, "?Illegal command\n") << args[0];
    EXPECT_EQ(run.status, 0);
  }
}

std::vector<std::filesystem::path> ManualPages() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "man")) {
    if (entry.path().extension() == ".1") pages.push_back(entry.path());
  }
  return pages;
}

// What groff makes of `page` with `options`, its warnings included; `status` its exit status.
std::string Groff(const std::string& options, const std::filesystem::path& page, int& status) {
  std::string command = "groff -man " + options + " '" + page.string() + "' 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  status = ::pclose(pipe);
  return output;
}

// groff in its strictest mode, with every warning on, reports nothing.
TEST(ManualPageTest, PagesLintClean) {
  if (std::system("command -v groff > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff missing";
  ASSERT_FALSE(ManualPages().empty());
  for (const auto& page : ManualPages()) {
    int status = 0;
    EXPECT_EQ(Groff("-ww -z", page, status), "") << page;
    EXPECT_EQ(status, 0) << page;
  }
}

// A quoted prompt or message is the program's text alone: the punctuation of the sentence
// stays outside the closing quote ("ZYK> ", not "ZYK> ,").
TEST(ManualPageTest, QuotedTextsEndAtTheirQuote) {
  if (std::system("command -v groff > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff missing";
  for (const auto& page : ManualPages()) {
    int status = 0;
    std::istringstream shown(Groff("-Tutf8 -P-cbu", page, status));
    ASSERT_EQ(status, 0) << page;
    std::string line;
    while (std::getline(shown, line)) {
      for (const char* stray : {",\u201D", ".\u201D", ";\u201D", ":\u201D"}) {
        EXPECT_EQ(line.find(stray), std::string::npos) << page << ": " << line;
      }
    }
  }
}

// Each environment variable and option of the usage text is in the manual page too.
TEST(ManualPageTest, PageCoversTheUsageText) {
  std::string page = ReadFile(SourceDir() / "man" / "zyk.1");
  for (const char* section : {".SH SYNOPSIS", ".SH OPTIONS", ".SH COMMANDS", ".SH FILES",
                              ".SH ENVIRONMENT", ".SH \"EXIT STATUS\"", ".SH EXAMPLES"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  std::istringstream help(HelpText());
  std::string line;
  // True while the lines belong to the environment section. An entry has exactly two blanks before
  // its name, a line with four or more continues the entry, and other lines end the section.
  bool inEnvironment = false;
  int variables = 0;
  while (std::getline(help, line)) {
    if (line == "Environment:") {
      inEnvironment = true;
    } else if (inEnvironment && line.starts_with("  ") && line[2] != ' ') {
      // In "  PATH  text" the next blank is found at 6, so 6 - 2 = 4 characters from position 2
      // give "PATH".
      std::string name = line.substr(2, line.find(' ', 2) - 2);
      EXPECT_NE(page.find(".B " + name + "\n"), std::string::npos) << name;
      ++variables;
    } else if (!line.starts_with("    ")) {
      inEnvironment = false;
    }
  }
  // Guards against a changed usage layout in which the loop recognizes no entries and so checks
  // nothing.
  EXPECT_GE(variables, 5);
  // The page source writes a hyphen as \-, so "--help" has to be looked up in its escaped form.
  for (const char* option : {"\\-\\-help", "\\-h", "\\-\\-version"}) {
    EXPECT_NE(page.find(option), std::string::npos) << option;
  }
}

// Each option of zykinfo's usage text is described in its manual page.
TEST(ManualPageTest, InspectorPageCoversItsOptions) {
  std::string page = ReadFile(SourceDir() / "man" / "zykinfo.1");
  TempDir dir;
  std::istringstream help(zyk::testing::RunZykInfo(dir, {"--help"}).output);
  std::string line;
  int options = 0;
  while (std::getline(help, line)) {
    if (!line.starts_with("  --")) continue;
    // Takes the name without its dashes: in "  --json FILE" the blank is at 8, so 8 - 4 = 4
    // characters from position 4 give "json".
    std::string option = line.substr(4, line.find(' ', 2) - 4);
    EXPECT_NE(page.find("\\-\\-" + option), std::string::npos) << option;
    ++options;
  }
  EXPECT_GE(options, 10);
  for (const char* section :
       {".SH SYNOPSIS", ".SH OPTIONS", ".SH \"EXIT STATUS\"", ".SH EXAMPLES"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
}

}  // namespace
}  // namespace zyk
