// Text files as other editors save them, through the real binary: a UTF-8 byte-order mark at
// the start, or CR alone ending each line; every kind of text the program reads works exactly
// as the plain file with LF line ends does.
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

class SavedTextFormTest : public ::testing::TestWithParam<MarkedFile> {};

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files = testing::GameFiles();
  files["ZYK.HLP"] = "Introduction\n*TOPIC\nThe topic's text.\n";
  return files;
}

std::string Unchanged(const std::string& content) { return content; }
std::string Marked(const std::string& content) { return "\xEF\xBB\xBF" + content; }

// Every line end, CR LF or LF, becomes a CR alone.
std::string CarriageReturnsOnly(const std::string& content) {
  std::string saved;
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    saved += content[i] == '\n' ? '\r' : content[i];
  }
  return saved;
}

// Runs the case in a fresh directory, its file saved by `form`; the output and the file made.
std::pair<std::string, std::string> RunCase(const MarkedFile& c,
                                            std::string (*form)(const std::string&)) {
  TempDir dir;
  for (const auto& [name, content] : Files()) {
    dir.Write(name, name == c.name ? form(content) : content);
  }
  auto run = RunZyk(dir, c.args, c.input, {"PATH=" + dir.path().string()});
  return {run.output, *c.written != '\0' ? dir.Read(c.written) : ""};
}

TEST_P(SavedTextFormTest, MarkedFileWorksLikeThePlainOne) {
  auto plain = RunCase(GetParam(), Unchanged);
  auto marked = RunCase(GetParam(), Marked);
  EXPECT_EQ(marked.first, plain.first);
  EXPECT_EQ(marked.second, plain.second);
}

TEST_P(SavedTextFormTest, CarriageReturnLineEndsWorkLikeLineFeeds) {
  auto plain = RunCase(GetParam(), Unchanged);
  auto saved = RunCase(GetParam(), CarriageReturnsOnly);
  EXPECT_EQ(saved.first, plain.first);
  EXPECT_EQ(saved.second, plain.second);
  EXPECT_EQ(plain.first.find("Not within definition"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedTextFormTest,
    ::testing::Values(MarkedFile{"GAME.FNS", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"EXTRA.FNS", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"GAME.TXT", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"MORE.TXT", {"C", "GAME"}, "\n\n", "GAME.DAT"},
                      MarkedFile{"GAME.TXT", {"S", "GAME"}, "\n", "GAME.NEW"},
                      MarkedFile{"ZYK.HLP", {"H"}, "topic\n\n", ""}),
    CaseName);

}  // namespace
}  // namespace zyk
