/*
 * Checks how source text becomes tokens, against fixed tables and against a second, simpler
 * tokenizer. The fixture opens an in-memory file as GAME.FNS, and tests pull tokens until the
 * empty one that means end of input. Beside the tokens they compare the shared SourcePosition,
 * whose line counters advance as lines are read. The random test drives both tokenizers in step,
 * so a GiveBack or TakeRestOfLine on one must be repeated on the other before the next read.
 */
#include "compiler/source_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "host/memory_host.h"
#include "util/edit_string.h"

namespace zyk {
namespace {

// A reader over in-memory files, as a compile sets it up.
struct ReaderFixture {
  // Declaration order matters: diagnostics and reader are built from the console and position,
  // which must exist first.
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
  // Two rows split their string after \x1A because a hex escape takes in the hex digits that
  // follow it. The row 'it''s' shows that a doubled quote is no escape: one literal closes and
  // another opens.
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

// The tokenizer as it is defined: every line edited whole, then cut into words, each word of
// a line with quotes edited again. The reader must give the same tokens at the same lines.
class ReferenceReader {
 public:
  ReferenceReader(MemoryHost& host, const std::string& name, bool quotedLiterals)
      : lines_(position), quotedLiterals_(quotedLiterals) {
    int error = 0;
    lines_.OpenMain(host.files().OpenText(name, error), name);
  }

  std::string NextToken() {
    for (;;) {
      if (!EnsureLine()) return "";
      char first = line_[at_];
      if (first == '@') {
        ++at_;
        for (;;) {
          if (!EnsureLine()) return "";
          size_t mark = line_.find('@', at_);
          if (mark != std::string::npos) {
            at_ = mark + 1;
            break;
          }
          at_ = line_.size();
        }
        continue;
      }
      if (quotedLiterals_ && (first == '"' || first == '\'')) return Literal(first);
      if (first == ';' || first == '=') {
        ++at_;
        return std::string(1, first);
      }
      // If the scan stops at once, line_[at_] is a blank, the one stop character not handled
      // above; at_ still moves by one below, so the loop cannot stall.
      size_t end = at_;
      while (end < line_.size() && std::string_view(" ;=@").find(line_[end]) == std::string::npos &&
             !(quotedLiterals_ && (line_[end] == '"' || line_[end] == '\''))) {
        ++end;
      }
      // The line edit leaves text between quotes alone, but a word cut out of it may have lost its
      // opening quote. In the table, "ab c" without quoted literals gives "ab unchanged and C" in
      // capitals.
      std::string word =
          EditString(std::string_view(line_).substr(at_, end - at_), edit::kSourceLine);
      // A blank is consumed with the word, while a mark or quote stays for the next call: a;b
      // leaves at_ on the semicolon.
      at_ = end < line_.size() && line_[end] == ' ' ? end + 1 : end;
      if (!word.empty()) return word;
    }
  }
  std::string TakeRestOfLine() {
    std::string rest = line_.substr(std::min(at_, line_.size()));
    line_.clear();
    at_ = 0;
    return rest;
  }
  void GiveBack(const std::string& token) {
    // The added blank keeps the token apart from what follows. Reading Z from "Z B" has consumed
    // the blank, so without it the line would become ZB.
    line_ = token + " " + line_.substr(at_);
    at_ = 0;
  }

  SourcePosition position;

 private:
  bool EnsureLine() {
    std::string_view raw;
    // A loop, as a line may be empty or edit to nothing. On true, at_ is inside line_, so
    // NextToken can index it without a check.
    while (at_ >= line_.size()) {
      if (!lines_.ReadLine(raw)) return false;
      line_ = EditString(raw, edit::kSourceLine);
      at_ = 0;
    }
    return true;
  }
  std::string Literal(char quote) {
    line_.erase(0, at_);
    at_ = 0;
    for (;;) {
      size_t close = line_.find(quote, 1);
      if (close != std::string::npos) {
        at_ = close + 1;
        return line_.substr(0, close + 1);
      }
      std::string_view next;
      do {
        if (!lines_.ReadLine(next)) {
          line_.clear();
          return "";
        }
      } while (next.empty());
      // The next line is joined unedited, so its case and blanks stay in the literal. What follows
      // the closing quote is still raw too and gets its edit word by word in NextToken.
      line_ = line_ + "\r\n" + std::string(next);
      if (line_.size() > 255) line_.resize(255);
      // Applies to joined lines alone and counts text after the closing quote too. Two lines of
      // 100 characters make 1 + 100 + 2 + 100 = 203, so the line is dropped and an empty literal
      // returned.
      if (line_.size() > 128) {
        line_.clear();
        return std::string(2, quote);
      }
    }
  }

  SourceLines lines_;
  bool quotedLiterals_;
  std::string line_;
  size_t at_ = 0;
};

// Random lines of blanks, tabs, quotes, marks, both cases, bytes with bit 7 set, 0 bytes
// (which may also follow a line, where they stop the scans) and CR line ends; a token
// "G" is given back as "g x", a token "Z" is given back as it was read (once), a token "R"
// takes the rest of its line.
TEST(SourceReaderTest, SameTokensAsTheWholeLineEdit) {
  const char alphabet[] = "aB\0\r ;=@\"'\t\xA0\xA2\xA7\x89zZ1\x0C\xE1GR  \n\n";
  std::mt19937 random(23);
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    size_t length = random() % 120;
    // sizeof counts the 0 byte inside the alphabet, so taking off 1 drops just the terminator.
    for (size_t i = 0; i < length; ++i) source += alphabet[random() % (sizeof alphabet - 1)];
    bool quotedLiterals = round % 2 == 1;
    ReaderFixture f(source);
    f.reader.SetQuotedLiterals(quotedLiterals);
    f.host.files().Put("REF.FNS", source);
    ReferenceReader reference(f.host, "REF.FNS", quotedLiterals);
    bool gaveBack = false;
    // A G is given back as "g x" and so is read again at the next step, without end. The cap of
    // 200 closes such a round, which would not reach the empty token.
    for (int step = 0; step < 200; ++step) {
      std::string_view read = f.reader.ReadToken();
      std::string token(read);
      ASSERT_EQ(token, reference.NextToken()) << round << ": " << source;
      ASSERT_EQ(f.position.lineNumber, reference.position.lineNumber) << source;
      if (token.empty()) {
        ASSERT_EQ(f.reader.ReadToken(), "") << "the end of input stays: " << source;
        break;
      }
      TokenColumns columns = f.reader.lastTokenColumns();
      ASSERT_LE(columns.first, columns.end) << source;
      // The first Z sets this and is given back; reading it again clears it, so the round moves
      // on.
      gaveBack = token == "Z" && !gaveBack;
      if (gaveBack) {
        f.reader.GiveBack(read);
        reference.GiveBack(token);
      } else if (token == "G") {
        f.reader.GiveBack("g x");
        reference.GiveBack("g x");
      } else if (token == "R") {
        ASSERT_EQ(f.reader.TakeRestOfLine(), reference.TakeRestOfLine()) << source;
      }
    }
  }
}

// The columns of a token in its line as read, whatever the line edit dropped before it.
TEST(SourceReaderTest, TokenColumnsInTheLineAsRead) {
  struct ColumnCase {
    const char* source;
    bool quotedLiterals;
    std::vector<std::pair<size_t, size_t>> columns;
  };
  // Columns count from 0 and the end is one past the token. In the last row the literal opens on
  // one line and closes on the next, and its columns are those on the closing line: 0 to 2.
  const ColumnCase cases[] = {
      {"  ab\t cd;=", false, {{2, 4}, {6, 8}, {8, 9}, {9, 10}}},
      {"@c@ x \t 'y  z' w", false, {{4, 5}, {8, 10}, {12, 14}, {15, 16}}},
      {"P  =  'a  b';", true, {{0, 1}, {3, 4}, {6, 12}, {12, 13}}},
      {"p = \"a\nb\"  x", true, {{0, 1}, {2, 3}, {0, 2}, {4, 5}}},
  };
  for (const ColumnCase& c : cases) {
    ReaderFixture f(c.source);
    f.reader.SetQuotedLiterals(c.quotedLiterals);
    std::vector<std::pair<size_t, size_t>> columns;
    while (!f.reader.NextToken().empty()) {
      TokenColumns at = f.reader.lastTokenColumns();
      columns.emplace_back(at.first, at.end);
    }
    EXPECT_EQ(columns, c.columns) << c.source;
  }
}

TEST(SourceReaderTest, CountsEveryLineAndShowsProgress) {
  // Six lines: the empty one, the blank one and both comment lines count too. Reads after the end
  // leave the number at 6.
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
  // 37 is odd, so its multiples pass through all 256 byte values before repeating.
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
  // Included lines add to the main count: A is 1, X is 2 and Y is 3, so B, the second line of its
  // own file, is 4.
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
  // The empty line is counted but adds nothing to the literal, so a single CR LF joins the two
  // parts.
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
  // Running out of lines inside a literal gives the empty token: the part already read is dropped
  // and no error is counted.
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
  // Held in 16 signed bits, this number would show as 40001 - 65536 = -25535.
  EXPECT_EQ(f.position.lineNumber, 40001);
  f.diagnostics.Report({Severity::Error, "Oops"}, kAtReader);
  EXPECT_NE(f.host.console().output().find("?Oops at line 40001\n"), std::string::npos);
}

}  // namespace
}  // namespace zyk
