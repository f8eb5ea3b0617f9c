#include "compiler/parameters_section.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"

namespace zyk {
namespace {

using testing::CompilerFixture;
using Messages = std::vector<std::string>;

int16_t Parameter(CompilerFixture& f, int word) {
  return f.state->items.gameParameters().Word(word);
}

TEST(ParametersSectionTest, InitialRecordsWithoutParameters) {
  CompilerFixture f;
  f.Compile("DEFINE WORDS;\n");
  const ItemRecord& parameters = f.state->items.gameParameters();
  for (int w = 0; w < ItemRecord::kWords; ++w) {
    int16_t expected = w == 20 ? 2 : w == 21 ? 62 : w == 22 ? 32 : 0;
    EXPECT_EQ(parameters.Word(w), expected) << w;
  }
  for (int record : {-2, -1}) {
    ASSERT_NE(f.state->items.Find(record), nullptr);
    EXPECT_EQ(f.state->items.Find(record)->Bytes(), std::string(112, '\0'));
  }
  EXPECT_EQ(f.state->items.Find(1), nullptr);
  EXPECT_EQ(f.state->items.highestItemNumber, 0);
}

TEST(ParametersSectionTest, SwitchesStatusLineSeasonAndWeather) {
  CompilerFixture f;
  f.Compile(
      "DEFINE PARAMETERS\n"
      "VERBOSE ; DECRYPT;\nVERBOSE;\nSTATUS_LINE;\nSEASON = WINTER;\nWEATHER = CLEAR_SKY;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  EXPECT_EQ(static_cast<uint16_t>(Parameter(f, 0)), 32776u + 512u);
  EXPECT_EQ(Parameter(f, 19), 16);
  EXPECT_EQ(Parameter(f, 3), 3);
  EXPECT_EQ(Parameter(f, 4), 0);
}

TEST(ParametersSectionTest, ValueStatementsGoToTheirWords) {
  CompilerFixture f;
  f.Compile(
      "DEFINE PARAMETERS\n"
      "TIME = 800; DAY = 2; DEATHS = $10; STACK = 40; INTERVAL = 5; WEATHER = PRECIPITATION;\n"
      "SCORING(0) = 10; SCORING(22) = 1; SCORING(23) = 2; SCORING(29) = 3; SCORING(0) = 11;\n"
      "ITEMS = 300; ITEMS = 20;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  EXPECT_EQ(Parameter(f, 1), 800);
  EXPECT_EQ(Parameter(f, 2), 2);
  EXPECT_EQ(Parameter(f, 17), 16);
  EXPECT_EQ(Parameter(f, 37), 40);
  EXPECT_EQ(Parameter(f, 38), 5);
  EXPECT_EQ(Parameter(f, 4), 2);
  EXPECT_EQ(Parameter(f, 0), 512);
  EXPECT_EQ(Parameter(f, 18), 20);                   // the last value is stored ...
  EXPECT_EQ(f.state->items.highestItemNumber, 300);  // ... the highest item number only rises
  const ItemRecord& low = *f.state->items.Find(-2);
  const ItemRecord& high = *f.state->items.Find(-1);
  EXPECT_EQ(low.Word(0), 11);
  EXPECT_EQ(low.Word(44), 1);
  EXPECT_EQ(high.Word(2), 2);
  EXPECT_EQ(high.Word(14), 3);
  EXPECT_EQ(high.Word(0), 0);
}

TEST(ParametersSectionTest, PromptFromAQuotedLiteral) {
  const std::tuple<const char*, std::string, Messages> cases[] = {
      {"PROMPT = 'What now? ';", "What now? ", {}},
      {"PROMPT = \"a;b=c\" ;", "a;b=c", {}},
      {"PROMPT = '';", "", {}},
      {"PROMPT = 'Twenty characters..!';",
       "Twenty character",
       {"%Prompt truncated to 16 characters at line 2"}},
      {"PROMPT = WHAT ;", "> ", {"?Expected quote at line 2"}},
      {"PROMPT 'x';", "> ", {"?Expected \"=\" at line 2"}},
      {"PROMPT = 'x' y;", "x", {"?Expected \";\" at line 2"}},
  };
  for (const auto& [statement, prompt, messages] : cases) {
    SCOPED_TRACE(statement);
    CompilerFixture f;
    f.Compile(std::string("DEFINE PARAMETERS\n") + statement + "\nVERBOSE;\n");
    EXPECT_EQ(f.Messages(), messages);
    EXPECT_EQ(Parameter(f, 20), static_cast<int16_t>(prompt.size()));
    for (int w = 21; w <= 36; ++w) {
      size_t at = static_cast<size_t>(w - 21);
      EXPECT_EQ(Parameter(f, w), at < prompt.size() ? static_cast<uint8_t>(prompt[at]) : 0) << w;
    }
    EXPECT_EQ(Parameter(f, 0), 8);  // the statement after it is compiled
  }
}

TEST(ParametersSectionTest, PromptKeepsEightBitCharacters) {
  CompilerFixture f;
  f.Compile("DEFINE PARAMETERS\nPROMPT = '\xE9>';\n");
  EXPECT_EQ(Parameter(f, 20), 2);
  EXPECT_EQ(Parameter(f, 21), 0xE9);
  EXPECT_EQ(Parameter(f, 22), '>');
}

TEST(ParametersSectionTest, FailuresAndTheirRecovery) {
  const std::pair<const char*, Messages> cases[] = {
      {"TEMPO = 5; VERBOSE;", {"?Illegal parameter name at line 2"}},
      {"TIME = NOON; VERBOSE;", {"?Illegal value at line 2"}},
      {"TIME 5; VERBOSE;", {"?Expected \"=\" at line 2"}},
      {"TIME; VERBOSE;", {"?Expected \"=\" at line 2"}},
      {"TIME = ; VERBOSE;", {"?Missing parameter value at line 2"}},
      {"STACK = 5 6 7; VERBOSE;", {"?Expected \";\" at line 2", "?Expected \";\" at line 2"}},
      {"SEASON = 3; VERBOSE;", {"?Expected season specification at line 2"}},
      {"WEATHER = RAIN; VERBOSE;", {"?Expected weather specification at line 2"}},
      {"SCORING(30) = 1; VERBOSE;", {"?Illegal value at line 2"}},
      {"SCORING(-1) = 1; VERBOSE;", {"?Illegal value at line 2"}},
      {"SCORING() = 1; VERBOSE;", {"?Illegal value at line 2"}},
      {"SCORING(X) = 1; VERBOSE;", {"?Illegal value at line 2"}},
      {"SCORING(1 = 1; VERBOSE;", {"?Illegal parameter name at line 2"}},
      {"SCORING(1) = X; VERBOSE;", {"?Illegal value at line 2"}},
      {"VERBOSE X; ;", {"?Expected \";\" at line 2"}},
      {"STATUS_LINE X; VERBOSE;", {"?Expected \";\" at line 2"}},
  };
  for (const auto& [statement, messages] : cases) {
    SCOPED_TRACE(statement);
    CompilerFixture f;
    f.Compile(std::string("DEFINE PARAMETERS\n") + statement + "\n");
    EXPECT_EQ(f.Messages(), messages);
    EXPECT_EQ(Parameter(f, 0) & 8, 8);
    EXPECT_EQ(Parameter(f, 1), 0);
    EXPECT_EQ(Parameter(f, 3), 0);
    EXPECT_EQ(f.state->items.Find(-1)->Word(2), 0);
  }
}

TEST(ParametersSectionTest, EndOfInputInsideAStatement) {
  for (const char* tail :
       {"VERBOSE", "PROMPT", "PROMPT =", "PROMPT = 'abc", "STATUS_LINE", "TIME", "TIME ="}) {
    SCOPED_TRACE(tail);
    CompilerFixture f;
    f.Compile(std::string("DEFINE PARAMETERS\n") + tail);
    EXPECT_EQ(f.Messages().back(), "?Unxpected end of source file at line 2");
  }
  // The closing ";" missing after a complete prompt or value is a missing ";", not an end.
  CompilerFixture f;
  f.Compile("DEFINE PARAMETERS\nTIME = 5");
  EXPECT_EQ(f.Messages(), Messages{"?Expected \";\" at line 2"});
  EXPECT_EQ(Parameter(f, 1), 5);
}

TEST(ParametersSectionTest, ValueStatementAtTheEndOfAnIncludeFile) {
  CompilerFixture f;
  f.host.files().Put("PARMS.FNS", "DEFINE PARAMETERS\nTIME = NOON;\nDAY = X;\n");
  f.Compile("INCLUDE PARMS\nSEASON = JUNE;\n");
  // The include file is finished when its last statement is checked.
  EXPECT_EQ(f.Messages(), (Messages{"?Illegal value at line 3 (2)", "?Illegal value at line 4",
                                    "?Expected season specification at line 5"}));
}

TEST(ParametersSectionTest, NodePointsAndScoringPlaces) {
  EXPECT_EQ(ScoringValuePlace(0).record, -2);
  EXPECT_EQ(ScoringValuePlace(22).word, 44);
  EXPECT_EQ(ScoringValuePlace(23).record, -1);
  EXPECT_EQ(ScoringValuePlace(23).word, 2);
  EXPECT_EQ(ScoringValuePlace(29).word, 14);
  CompilerFixture f;
  f.Compile("DEFINE PARAMETERS\nNODE_POINTS = -2;\n");
  EXPECT_EQ(f.state->nodes.defaultNodePoints, -2);
}

}  // namespace
}  // namespace zyk
