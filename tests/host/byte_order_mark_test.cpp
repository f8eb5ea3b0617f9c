// A UTF-8 byte-order mark at the start of a text file, as some editors save one, through the
// real binary: every kind of text the program reads works exactly as without it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "robustness/compile_game.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;

struct MarkedFile {
  const char* name;  // the file that starts with the mark
  std::vector<std::string> args;
  const char* input;
  const char* written;  // the file the command makes, compared too ("" for none)
};

void PrintTo(const MarkedFile& c, std::ostream* os) { *os << c.args[0] << " on " << c.name; }

// The command and the file: C_GAME_FNS.
std::string CaseName(const ::testing::TestParamInfo<MarkedFile>& info) {
  std::string name = info.param.args[0] + "_";
  for (char c : std::string(info.param.name)) name += c == '.' ? '_' : c;
  return name;
}

class ByteOrderMarkTest : public ::testing::TestWithParam<MarkedFile> {};

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files = testing::GameFiles();
  files["ZYK.HLP"] = "Introduction\n*TOPIC\nThe topic's text.\n";
  return files;
}

// Runs the case in a fresh directory, with or without the mark; the output and the file made.
std::pair<std::string, std::string> RunCase(const MarkedFile& c, bool marked) {
  TempDir dir;
  for (const auto& [name, content] : Files()) {
    dir.Write(name, (marked && name == c.name ? "\xEF\xBB\xBF" : "") + content);
  }
  auto run = RunZyk(dir, c.args, c.input, {"PATH=" + dir.path().string()});
  return {run.output, *c.written != '\0' ? dir.Read(c.written) : ""};
}

TEST_P(ByteOrderMarkTest, MarkedFileWorksLikeThePlainOne) {
  auto plain = RunCase(GetParam(), false);
  auto marked = RunCase(GetParam(), true);
  EXPECT_EQ(marked.first, plain.first);
  EXPECT_EQ(marked.second, plain.second);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ByteOrderMarkTest,
    ::testing::Values(MarkedFile{"GAME.FNS", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"EXTRA.FNS", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"GAME.TXT", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"MORE.TXT", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"GAME.TXT", {"S", "GAME"}, "\n", "GAME.NEW"},
                      MarkedFile{"ZYK.HLP", {"H"}, "topic\n\n", ""}),
    CaseName);

}  // namespace
}  // namespace zyk
