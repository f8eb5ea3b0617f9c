#include "compiler/source_reader.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

// A reader over in-memory files, as a compile sets it up.
struct ReaderFixture {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics{host.console(), position};
  SourceReader reader{host.console(), diagnostics, position};

  explicit ReaderFixture(const std::string& source) {
    host.files().Put("GAME.FNS", source);
    int error = 0;
    reader.OpenMain(host.files().OpenText("GAME.FNS", error), "GAME.FNS");
  }
  void Include(const std::string& content) {
    host.files().Put("INC.FNS", content);
    int error = 0;
    reader.BeginInclude(host.files().OpenText("INC.FNS", error), "INC.FNS");
  }
  std::vector<std::string> Tokens(int limit = 1000) {
    std::vector<std::string> tokens;
    for (int i = 0; i < limit; ++i) {
      std::string t = reader.NextToken();
      if (t.empty()) break;
      tokens.push_back(t);
    }
    return tokens;
  }
};

using Tokens = std::vector<std::string>;

struct TokenCase {
  const char* source;
  bool quotedLiterals;  // as in PARAMETERS
  Tokens expected;
};

TEST(SourceReaderTest, TokenTable) {
  const TokenCase cases[] = {
      {"CAT 1 NOUN;", false, {"CAT", "1", "NOUN", ";"}},
      {"a=b", false, {"A", "=", "B"}},
      {"a;b", false, {"A", ";", "B"}},
      {"ab@comment@cd", false, {"AB", "CD"}},
      {"a  \t b", false, {"A", "B"}},
      {"x \"ab c\" y", false, {"X", "\"ab", "C\"", "Y"}},
      {"TITLE = \"Mixed  Case\";", true, {"TITLE", "=", "\"Mixed  Case\"", ";"}},
      {"P='it''s';", true, {"P", "=", "'it'", "'s'", ";"}},
      {"ab\"cd\"", true, {"AB", "\"cd\""}},
      {"\x0C", false, {"\x0C"}},
      {"a @ one\ntwo\nthree @ b", false, {"A", "B"}},
      {"", false, {}},
      {"\x1A"
       "ABC",
       false,
       {}},
      {"A\nB\x1A"
       "C\nD",
       false,
       {"A", "B"}},
      {"ONE\r\nTWO\r\n", false, {"ONE", "TWO"}},
      {"LAST", false, {"LAST"}},
  };
  for (const TokenCase& c : cases) {
    ReaderFixture f(c.source);
    f.reader.SetQuotedLiterals(c.quotedLiterals);
    EXPECT_EQ(f.Tokens(), c.expected) << c.source;
  }
}

TEST(SourceReaderTest, CountsEveryLineAndShowsProgress) {
  ReaderFixture f("A\n\n  \n@x\ny@ B\nC");
  EXPECT_EQ(f.Tokens(), (Tokens{"A", "B", "C"}));
  EXPECT_EQ(f.position.lineNumber, 6);
  EXPECT_NE(f.host.console().output().find("\r      6"), std::string::npos);
  EXPECT_EQ(f.reader.NextToken(), "");
  EXPECT_EQ(f.reader.NextToken(), "");
  EXPECT_EQ(f.position.lineNumber, 6);
}

// A long line is read whole: nothing of it is lost or runs into the next statement.
TEST(SourceReaderTest, ReadsLongLinesWhole) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "WORD" + std::to_string(i) + " ";
  ReaderFixture f(std::string(300, 'W') + "\n" + words + "END;\nNEXT");
  Tokens tokens = f.Tokens();
  ASSERT_EQ(tokens.size(), 64u);
  EXPECT_EQ(tokens[0], std::string(300, 'W'));
  EXPECT_EQ(tokens[60], "WORD59");
  EXPECT_EQ(tokens[61], "END");
  EXPECT_EQ(tokens[62], ";");
  EXPECT_EQ(tokens[63], "NEXT");
}

TEST(SourceReaderTest, BinaryInputNeverHangs) {
  std::string junk;
  for (int i = 0; i < 4000; ++i) junk.push_back(static_cast<char>((i * 37) % 256));
  for (bool quotedLiterals : {false, true}) {
    ReaderFixture f(junk);
    f.reader.SetQuotedLiterals(quotedLiterals);
    f.Tokens(100000);
    EXPECT_EQ(f.reader.NextToken(), "");
  }
}

TEST(SourceReaderTest, IncludeSwitchesAndCountsLines) {
  ReaderFixture f("A\nB\nC");
  EXPECT_EQ(f.reader.NextToken(), "A");
  f.reader.TakeRestOfLine();
  f.Include("X\nY");
  EXPECT_EQ(f.reader.NextToken(), "X");
  EXPECT_TRUE(f.position.includeActive);
  EXPECT_EQ(f.position.lineNumber, 2);
  EXPECT_EQ(f.position.includeLineNumber, 1);
  EXPECT_NE(f.host.console().output().find("\rI     2"), std::string::npos);
  EXPECT_EQ(f.reader.NextToken(), "Y");
  EXPECT_EQ(f.reader.NextToken(), "B");
  EXPECT_FALSE(f.position.includeActive);
  EXPECT_EQ(f.position.lineNumber, 4);
  EXPECT_EQ(f.reader.NextToken(), "C");
}

TEST(SourceReaderTest, LiteralRunsOverLinesWithCrLf) {
  ReaderFixture f("T = \"one\n\ntwo  \" ;");
  f.reader.SetQuotedLiterals(true);
  EXPECT_EQ(f.Tokens(), (Tokens{"T", "=", "\"one\r\ntwo  \"", ";"}));
  EXPECT_EQ(f.position.lineNumber, 3);
}

TEST(SourceReaderTest, OverlongJoinedLiteralIsReportedOnce) {
  std::string source = "T = \"" + std::string(100, 'a') + "\n" + std::string(100, 'b') + "\nX;";
  ReaderFixture f(source);
  f.reader.SetQuotedLiterals(true);
  EXPECT_EQ(f.Tokens(), (Tokens{"T", "=", "\"\"", "X", ";"}));
  EXPECT_EQ(f.diagnostics.errorCount, 1);
  EXPECT_NE(f.host.console().output().find("?Quoted literal is too long or unterminated\n"),
            std::string::npos);
}

TEST(SourceReaderTest, UnterminatedLiteralEndsInput) {
  ReaderFixture f("T = 'abc\nmore");
  f.reader.SetQuotedLiterals(true);
  EXPECT_EQ(f.Tokens(), (Tokens{"T", "="}));
  EXPECT_EQ(f.diagnostics.errorCount, 0);
}

TEST(SourceReaderTest, LinesBeyond32767AreNotNegative) {
  std::string source;
  for (int i = 0; i < 40000; ++i) source += "\n";
  source += "X";
  ReaderFixture f(source);
  EXPECT_EQ(f.reader.NextToken(), "X");
  EXPECT_EQ(f.position.lineNumber, 40001);
  f.diagnostics.Report("?Oops");
  EXPECT_NE(f.host.console().output().find("?Oops at line 40001\n"), std::string::npos);
}

}  // namespace
}  // namespace zyk
