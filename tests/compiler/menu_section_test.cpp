#include "compiler/menu_section.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"

namespace zyk {
namespace {

using testing::CompilerFixture;
using Messages = std::vector<std::string>;
using Entry = ValueChunkList::Chunk;

std::vector<int16_t> AllValues(const ValueChunkList& list) {
  std::vector<int16_t> values;
  for (const Entry& chunk : list.chunks()) values.insert(values.end(), chunk.begin(), chunk.end());
  for (int i = 0; i < list.fillIndex(); ++i)
    values.push_back(list.openChunk()[static_cast<size_t>(i)]);
  return values;
}

const char* const kWords = "DEFINE WORDS;\nTAKE 12 VERB;\nLAMP 40 NOUN;\nBIG 5000;\nDEFINE MENU\n";

TEST(MenuSectionTest, EntriesFromNumbersWordsAndFlags) {
  CompilerFixture f;
  f.Compile(std::string(kWords) +
            "1 2 3 4 5 6 7 100 0 0 ;\n"
            "TAKE -5 0 0 0 0 $FFFB 12 LAMP 4096 SINGLE_DIRECT NO_EXIT CHECK_LIGHT NO_EXIT;\n"
            "0 0 0 0 0 0 0 0 0 0 NO_INDIRECT_PLAYER NO_DIRECT_ALL\n;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  const auto& chunks = f.state->menuTable.chunks();
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0], (Entry{1, 2, 3, 4, 5, 6, 7, 100, 0, 0, 0}));
  EXPECT_EQ(chunks[1], (Entry{12, -5, 0, 0, 0, 0, -5, 12, 40, 4096, 4 | 16 | 32}));
  EXPECT_EQ(chunks[2], (Entry{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16385}));
  EXPECT_EQ(f.state->menuTable.fillIndex(), 0);
}

TEST(MenuSectionTest, IllegalValuesAreReportedAndStillStored) {
  CompilerFixture f;
  f.Compile(std::string(kWords) + "-6 0 0 0 0 0 BIG X 4097 GOLD;\n");
  EXPECT_EQ(f.Messages(),
            (Messages{"?Illegal value at line 6", "?Illegal routine value at line 6",
                      "?Illegal value at line 6 - 4097", "?Illegal value at line 6 - GOLD"}));
  ASSERT_EQ(f.state->menuTable.chunks().size(), 1u);
  EXPECT_EQ(f.state->menuTable.chunks()[0], (Entry{-6, 0, 0, 0, 0, 0, 5000, 0, 4097, -1, 0}));
}

TEST(MenuSectionTest, FailuresEndTheStatement) {
  const std::tuple<const char*, Messages, std::vector<int16_t>> cases[] = {
      {"1 2 3 4 5 ;", {"?Missing value(s) at line 6"}, {1, 2, 3, 4, 5}},
      {"1 GOLD 3 4 5 6 7 8 9 10 ;",
       {"?Undefined word at line 6 - GOLD", "?Missing value(s) at line 6"},
       {1, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"1 2 3 4 5 6 7 ;", {"?Missing routine value at line 6"}, {1, 2, 3, 4, 5, 6, 7}},
      {"1 2 3 4 5 6 7 8 9 ;", {"?Missing value(s) at line 6"}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"1 2 3 4 5 6 7 8 9 10 NO_EXIT SHINY X; 1 2 3 4 5 6 7 8 9 10;",
       {"?Illegal flag specification at line 6 - SHINY"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
  };
  for (const auto& [statement, messages, values] : cases) {
    SCOPED_TRACE(statement);
    CompilerFixture f;
    f.Compile(std::string(kWords) + statement + "\n");
    EXPECT_EQ(f.Messages(), messages);
    EXPECT_EQ(AllValues(f.state->menuTable), values);
  }
}

TEST(MenuSectionTest, UndefinedWordLeavesTheRestAsTheNextStatement) {
  CompilerFixture f;
  // After "?Undefined word" the statement ends; the tokens after the word start a new one.
  f.Compile(std::string(kWords) + "GOLD 1 2 3 4 5 6 7 8 9 10;\n");
  EXPECT_EQ(f.Messages(), Messages{"?Undefined word at line 6 - GOLD"});
  ASSERT_EQ(f.state->menuTable.chunks().size(), 1u);
  EXPECT_EQ(f.state->menuTable.chunks()[0], (Entry{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
}

TEST(MenuSectionTest, EndOfInputInsideAStatement) {
  const std::pair<const char*, std::vector<int16_t>> cases[] = {
      {"1 2 3", {1, 2, 3}},
      {"1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7}},
      {"1 2 3 4 5 6 7 8 9 10 NO_EXIT", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}},
  };
  for (const auto& [statement, values] : cases) {
    SCOPED_TRACE(statement);
    CompilerFixture f;
    f.Compile(std::string(kWords) + statement);
    EXPECT_EQ(f.Messages(), Messages{"?Unxpected end of source file at line 6"});
    EXPECT_EQ(AllValues(f.state->menuTable), values);
  }
}

}  // namespace
}  // namespace zyk
