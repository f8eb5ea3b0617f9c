// The data file as the C command leaves it: complete, whatever the compile reported, with a
// "Total" line that is its length.
#include <gtest/gtest.h>

#include <string>

#include "support/run_zyk.h"
#include "util/data_file_layout.h"

namespace zyk {
namespace {

using zyk::testing::ReadExample;
using zyk::testing::RunZyk;
using zyk::testing::TempDir;

std::string PrintedTotal(const std::string& output) {
  size_t at = output.find("\nTotal       ");
  if (at == std::string::npos) return "(missing)";
  size_t start = at + 13;
  return output.substr(start, output.find('\n', start) - start);
}

TEST(DataFileCommandTest, FileIsWrittenInFullAfterErrors) {
  TempDir dir;
  dir.Write("BAD.FNS", "FOO 1 ;\nDEFINE NOTHING ;\n");
  dir.Write("BAD.TXT", "1,one\r\n.bad\r\n2,two\r\n");
  auto run = RunZyk(dir, {"C", "BAD"}, "\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\nErrors:     3\n"), std::string::npos) << run.output;
  std::string data = dir.Read("BAD.DAT");
  EXPECT_EQ(PrintedTotal(run.output), std::to_string(data.size()));
  EXPECT_EQ(data.size() % kIndexBytes, 0u);
  // The header holds the sizes, not the placeholder.
  EXPECT_EQ(static_cast<unsigned char>(data[50]), 0);  // NodesSizeLow 256
  EXPECT_EQ(static_cast<unsigned char>(data[51]), 1);
  EXPECT_EQ(static_cast<unsigned char>(data[52]), 164);  // two text records
}

// The README's `make run`: the example game compiles from the empty standard input, the
// text and object prompts taking their defaults.
TEST(DataFileCommandTest, ExampleGameCompilesNonInteractively) {
  TempDir dir;
  for (const char* name : {"CAVE.FNS", "CAVE.TXT"}) {
    std::string text = ReadExample(name);
    ASSERT_FALSE(text.empty()) << name;
    dir.Write(name, text);
  }
  auto run = RunZyk(dir, {"C", "CAVE"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Text source file <CAVE.TXT> : Object file <CAVE.DAT> : "),
            std::string::npos);
  ASSERT_TRUE(dir.Exists("CAVE.DAT"));
  EXPECT_EQ(PrintedTotal(run.output), std::to_string(dir.Read("CAVE.DAT").size()));
}

}  // namespace
}  // namespace zyk
