#include "compiler/message_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler/compiler_fixture.h"
#include "host/memory_host.h"
#include "util/message_format.h"

namespace zyk {
namespace {

struct Record {
  int number;
  std::string text;
  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << r.number << ",\"" << r.text << "\"";
}

// A data file that already holds `prefix` bytes (the segments before the text) and a
// message text file, compiled through a MemoryHost.
struct TextCompile {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics{host.console(), position};
  MessageTextResult result;
  size_t prefix = 100;

  void Run(const std::string& text, int16_t switches = 0) {
    host.files().Put("GAME.TXT", text);
    host.files().Put("GAME.DAT", std::string(prefix, '\x55'));
    int error = 0;
    auto data = host.files().OpenBinary("GAME.DAT", true, error);
    ASSERT_NE(data, nullptr);
    result =
        CompileMessageText(host, diagnostics, position, host.files().OpenText("GAME.TXT", error),
                           "GAME.TXT", *data, switches);
    data->Close();
  }
  std::string data() { return host.files().Get("GAME.DAT"); }
  const std::string& out() { return host.console().output(); }
  size_t firstRecord() const { return (prefix + 81) / 82; }

  std::vector<Record> Records() {
    std::string bytes = data();
    std::vector<Record> records;
    for (long k = 0; k < result.recordCount; ++k) {
      size_t at = (firstRecord() + static_cast<size_t>(k)) * 82;
      const unsigned char* r = reinterpret_cast<const unsigned char*>(bytes.data() + at);
      int number = static_cast<int16_t>(r[0] | (r[1] << 8));
      records.push_back({number, bytes.substr(at + 3, r[2])});
    }
    return records;
  }
  int IndexEntry(int d) {
    std::string bytes = data();
    size_t at = bytes.size() - kIndexBytes + 2 * static_cast<size_t>(d);
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
  }
  // The console lines without the progress display in front of them.
  std::vector<std::string> Messages() { return testing::WithoutProgress(out()); }
};

TEST(MessageTextTest, EmptyTextGivesEmptySegmentAndZeroIndexAfterPadding) {
  TextCompile c;
  c.Run("");
  EXPECT_EQ(c.result.recordCount, 0);
  EXPECT_EQ(c.result.textFill, 64);  // 100 bytes padded to 164
  EXPECT_EQ(c.result.indexSize, kIndexBytes + (6554 - 164));
  std::string data = c.data();
  ASSERT_EQ(data.size(), 2u * kIndexBytes);
  EXPECT_EQ(data.substr(0, 100), std::string(100, '\x55'));
  EXPECT_EQ(data.substr(100), std::string(data.size() - 100, '\0'));
  EXPECT_EQ(c.out(), "\r T     0 lines\n");
}

TEST(MessageTextTest, StoresRecordsInFileOrderWithExactLayout) {
  TextCompile c;
  c.prefix = 164;  // already a multiple of 82: no fill
  c.Run("5,Hello\r\n5, world   \t\r\n3000,a,b,c\r\n3001,\r\n");
  EXPECT_EQ(c.result.textFill, 0);
  EXPECT_EQ(c.result.recordCount, 4);
  EXPECT_EQ(c.Records(),
            (std::vector<Record>{{5, "Hello"}, {5, " world"}, {3000, "a,b,c"}, {3001, ""}}));
  std::string data = c.data();
  std::string first = data.substr(164, 82);
  EXPECT_EQ(first, std::string("\x05\x00\x05Hello", 8) + std::string(74, '\0'));
  std::string third = data.substr(164 + 2 * 82, 5);
  EXPECT_EQ(third, std::string("\xB8\x0B\x05"
                               "a,",
                               5));
  EXPECT_EQ(c.diagnostics.errorCount, 0);
  EXPECT_EQ(c.diagnostics.warningCount, 1);  // "Hello" and " world" fit in one record
  EXPECT_EQ(c.out(),
            "%Multi-line message #5 text not necessary at line 3\n\r T     3"
            "\r T     4\r T     4 lines\n");
}

TEST(MessageTextTest, IndexHoldsOneBasedRecordOfFirstLineOfEachDecade) {
  TextCompile c;
  c.Run("5,a\n7,b\n31,c\n32767,d\n");
  int first = static_cast<int>(c.firstRecord());
  EXPECT_EQ(c.IndexEntry(0), first + 1);
  EXPECT_EQ(c.IndexEntry(1), 0);
  EXPECT_EQ(c.IndexEntry(2), 0);
  EXPECT_EQ(c.IndexEntry(3), first + 3);
  EXPECT_EQ(c.IndexEntry(3276), first + 4);
  EXPECT_EQ(c.data().size() % kIndexBytes, 0u);
}

TEST(MessageTextTest, DirectivesSetTheBase) {
  TextCompile c;
  c.Run(".ITEMS\n12,x\n.FIRST\n-1,y\n.LONG\n1,z\n.SHORT\n1,w\n8193,v\n.RESET\n32767,u\n");
  EXPECT_EQ(c.Records(),
            (std::vector<Record>{{12299, "x"}, {16384, "z"}, {24576, "w"}, {32767, "u"}}));
  EXPECT_EQ(c.IndexEntry(1229), static_cast<int>(c.firstRecord()) + 1);
  // -1 under .FIRST is 8190, below 12299; 8193 under .SHORT is out of range.
  EXPECT_EQ(c.diagnostics.errorCount, 2);
  std::vector<std::string> lines = c.Messages();
  EXPECT_EQ(lines[0], "?Messages not in ascending numerical order at text line 4 (12299 to 8190)");
  EXPECT_EQ(lines[1], "?Illegal number at line 9");
}

TEST(MessageTextTest, NumberFieldForms) {
  struct Case {
    const char* line;
    int stored;  // -1: "?Illegal number"; -2: "?Missing number"
  };
  const Case cases[] = {
      {"3,", 3},    {"$7FFF,x", 32767}, {"$1f,x", 31},    {"007,x", 7},    {",x", -1},
      {" 3,x", -1}, {"3 ,x", -1},       {"+3,x", -1},     {"32768,x", -1}, {"-1,x", -1},
      {"$,x", -1},  {"-,x", -1},        {"$10000,x", -1}, {"$8000,x", -1}, {"1e,x", -1},
      {"x", -2},    {"   ", -2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    TextCompile c;
    c.Run(std::string(k.line) + "\n");
    if (k.stored >= 0) {
      ASSERT_EQ(c.result.recordCount, 1);
      EXPECT_EQ(c.Records()[0].number, k.stored);
      EXPECT_EQ(c.diagnostics.errorCount, 0);
    } else {
      EXPECT_EQ(c.result.recordCount, 0);
      EXPECT_EQ(c.diagnostics.errorCount, 1);
      EXPECT_EQ(c.Messages()[0],
                k.stored == -1 ? "?Illegal number at line 1" : "?Missing number at line 1");
    }
  }
}

TEST(MessageTextTest, NegativeNumbersUnderBases) {
  EXPECT_EQ(ReadMessageNumber("-32768"), -32768);
  EXPECT_EQ(ReadMessageNumber("-$10"), -16);
  EXPECT_EQ(ReadMessageNumber("$FFFF"), -1);
  EXPECT_EQ(ReadMessageNumber("-32769"), std::nullopt);
  EXPECT_EQ(ReadMessageNumber("00000000000000000000032767"), 32767);
  TextCompile c;
  c.Run(".SHORT\n-24575,a\n-24576,b\n.FIRST\n24576,c\n24577,d\n");
  EXPECT_EQ(c.Records(), (std::vector<Record>{{0, "a"}, {32767, "c"}}));
  EXPECT_EQ(c.diagnostics.errorCount, 2);
}

TEST(MessageTextTest, OrderErrorSkipsLineAndKeepsLastNumber) {
  TextCompile c;
  c.Run("7,a\n6,b\n7,c\n");
  EXPECT_EQ(c.Records(), (std::vector<Record>{{7, "a"}, {7, "c"}}));
  EXPECT_EQ(c.diagnostics.errorCount, 1);
  EXPECT_EQ(c.out(),
            "?Messages not in ascending numerical order at text line 2 (7 to 6)\n"
            "\r T     2\r T     3 lines\n");
}

TEST(MessageTextTest, DiagnosticsAndTheirProgressDisplay) {
  TextCompile c;
  c.diagnostics.errorCount = 3;  // carried over from the source compile
  c.diagnostics.warningCount = 1;
  std::string longText(100, 'x');
  longText[0] = 'A';
  c.Run("\n.reset\n.RESET \nx\n1,a\n1," + longText + "\n.FOO\n");
  EXPECT_EQ(c.out(),
            "%Blank line at line 1\n\r T     1"
            "?Illegal text directive at line 2 - .reset\n\r T     2"
            "?Illegal text directive at line 3 - .RESET \n\r T     3"
            "\r T     4?Missing number at line 4\n\r T     4"
            "%Truncating text at line 6\n"
            "?Illegal text directive at line 7 - .FOO\n\r T     7"
            "\r T     7 lines\n");
  EXPECT_EQ(c.diagnostics.errorCount, 3 + 4);
  EXPECT_EQ(c.diagnostics.warningCount, 1 + 2);
  EXPECT_EQ(c.Records(), (std::vector<Record>{{1, "a"}, {1, longText.substr(0, 79)}}));
}

TEST(MessageTextTest, MultiLineWarning) {
  TextCompile c;
  c.Run("4,The cat\n4,sat.\n5,x\n6,  A\n6,b\n7,y\n");
  EXPECT_EQ(c.Messages(), (std::vector<std::string>{
                              "%Multi-line message #4 text not necessary at line 3",
                              "%Multi-line message #6 text not necessary at line 6", " lines"}));
  TextCompile empty;  // an empty continuation exempts the message
  empty.Run("4,The cat\n4,\n4,sat.\n5,x\n");
  EXPECT_EQ(empty.diagnostics.warningCount, 0);
  TextCompile tooLong;  // 40 + 40 characters do not fit in one record
  tooLong.Run("4," + std::string(40, 'a') + "\n4," + std::string(40, 'b') + "\n5,x\n5,y\n");
  EXPECT_EQ(tooLong.diagnostics.warningCount, 0);  // the last message is never checked
}

TEST(MessageTextTest, NoWarningsSkipsBlankLinesButCountsOtherWarnings) {
  TextCompile c;
  c.diagnostics.noWarnings = true;
  c.Run("\n\n4,The cat\n4,sat.\n5," + std::string(90, 'y') + "\n\n");
  EXPECT_EQ(c.diagnostics.warningCount, 2);
  EXPECT_EQ(c.out(), "\r T     4\r T     5\r T     6 lines\n");
}

TEST(MessageTextTest, DecryptScramblesTextBytes) {
  TextCompile c;
  c.Run("1,abc\n300,\xFF\n", static_cast<int16_t>(0x8000));
  std::string data = c.data();
  size_t at = c.firstRecord() * 82;
  EXPECT_EQ(data.substr(at, 6), std::string("\x01\x00\x03\x66\x68\x6A", 6));
  EXPECT_EQ(data.substr(at + 6, 76), std::string(76, '\0'));
  // 255 + 1 + 1 + 300 = 557 = 45 mod 256
  EXPECT_EQ(static_cast<unsigned char>(data[at + 82 + 3]), 45);
  TextCompile plain;
  plain.Run("1,abc\n", 0x7FFF);
  EXPECT_EQ(plain.Records()[0].text, "abc");
}

TEST(MessageTextTest, IncludeFiles) {
  TextCompile c;
  c.host.files().Put("MORE.TXT", "2,in\n\n.INCLUDE other\n");
  c.Run("1,a\n.INCLUDE more\n3,b\n.INCLUDE a:x.y\n.INCLUDE  Mi ss\n");
  EXPECT_EQ(c.Records(), (std::vector<Record>{{1, "a"}, {2, "in"}, {3, "b"}}));
  EXPECT_EQ(c.Messages(),
            (std::vector<std::string>{"%Blank line at line 4 (2)",
                                      "?Nested include files not allowed at line 5 (3)",
                                      "File does not exist - A:X.Y at line 7",
                                      "File does not exist - MISS.TXT at line 8", " lines"}));
  EXPECT_NE(c.out().find("\rIT     4"), std::string::npos);
  EXPECT_NE(c.out().find("\r T     8 lines\n"), std::string::npos);
  EXPECT_EQ(c.diagnostics.errorCount, 3);
  EXPECT_FALSE(c.position.includeActive);
}

TEST(MessageTextTest, BaseCarriesAcrossIncludeAndEmptyIncludeEnds) {
  TextCompile c;
  c.host.files().Put("B.TXT", ".ITEMS\n");
  c.host.files().Put("E.TXT", "");
  c.Run(".INCLUDE E\n.INCLUDE B\n1,x\n");
  EXPECT_EQ(c.Records(), (std::vector<Record>{{12288, "x"}}));
  EXPECT_EQ(c.diagnostics.errorCount, 0);
}

TEST(MessageTextTest, ArbitraryBytesNeverBreakTheDataFile) {
  std::mt19937 random(7);
  const std::string pieces[] = {"1,",   ",",  ".INCLUDE X",         ".ITEMS", "$", "-",
                                "\r\n", "\n", std::string(1, '\0'), "\x1A",   " ", "999,",
                                "abc"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      if (random() % 3 == 0) {
        text += static_cast<char>(random() % 256);
      } else {
        text += pieces[random() % std::size(pieces)];
      }
    }
    if (round % 10 == 0) text += std::string(1000, 'q');
    TextCompile c;
    c.host.files().Put("X.TXT", text.substr(0, text.size() / 2));
    c.Run(text, static_cast<int16_t>(random()));
    std::string data = c.data();
    ASSERT_EQ(data.size() % kIndexBytes, 0u);
    ASSERT_EQ(static_cast<size_t>(c.result.indexSize + c.result.textFill) +
                  82 * static_cast<size_t>(c.result.recordCount) + c.prefix,
              data.size());
    for (const Record& r : c.Records()) {
      ASSERT_GE(r.number, 0);
      ASSERT_LE(r.text.size(), 79u);
    }
  }
}

}  // namespace
}  // namespace zyk
