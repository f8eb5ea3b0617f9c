/*
 * Checks the command that rewrites a message text in fewer lines by joining neighbouring lines of
 * the same number. Most tests use the Squeeze fixture, which stores GAME.TXT on a MemoryHost,
 * queues the console answers, runs the command and splits the result into lines. They fix the
 * exact console text, the rules for joining and breaking, and the counts in the summary. Two
 * random tests go further: one compiles the text before and after squeezing and compares the
 * messages, the other feeds arbitrary bytes.
 */
#include "squeeze/squeeze_command.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler/message_text.h"
#include "host/memory_host.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using Lines = std::vector<std::string>;

std::string CrLf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Splits a file written with CR LF line ends; a line without CR LF fails the test.
Lines SplitCrLf(const std::string& text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    // EXPECT does not leave the function, so the loop must be left here: npos + 2 would wrap round
    // to a position near the start.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Squeezes GAME.TXT into GAME.NEW (unless the answers say otherwise) on a MemoryHost.
struct Squeeze {
  MemoryHost host;

  // The single empty answer accepts the proposed output name. When `argument` is empty, the first
  // answer goes to the question for the input file instead.
  void Run(const Lines& input, const std::string& argument = "GAME",
           const std::vector<std::string>& answers = {""}) {
    host.files().Put("GAME.TXT", CrLf(input));
    for (const std::string& answer : answers) host.console().AddInput(answer);
    RunSqueeze(host, argument);
  }
  Lines Output(const std::string& name = "GAME.NEW") {
    EXPECT_TRUE(host.files().Has(name)) << name;
    return SplitCrLf(host.files().Get(name));
  }
  const std::string& out() { return host.console().output(); }
  // The console text from the last progress display on.
  std::string Summary() {
    // Each progress display starts with a carriage return, and so does the final line count, so
    // the last one marks the start of the summary. Output to the console has none, and then the
    // whole text is returned.
    size_t at = out().rfind('\r');
    return at == std::string::npos ? out() : out().substr(at);
  }
};

std::string Progress(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\rT%6d", i);
    text += buffer;
  }
  return text;
}

TEST(SqueezeTest, ExampleOfFiveLines) {
  Squeeze s;
  s.Run({"10,The quick brown fox", "10,jumps over the lazy dog.", "10,", "10,  Indented paragraph.",
         "11,Next."});
  // The first two lines join with one blank. The empty line and the indented one each start a
  // paragraph, so they stay apart.
  EXPECT_EQ(s.Output(), (Lines{"10,The quick brown fox jumps over the lazy dog.", "10,",
                               "10,  Indented paragraph.", "11,Next."}));
  // Five lines read and four written save one, and a line counts as 82 bytes, the size of a
  // compiled record.
  EXPECT_EQ(s.out(), "Output file <GAME.NEW> : " + Progress(5) +
                         "\rT     5 lines\nErrors: 0\nWarnings: 0\nSavings: 1 lines (82 bytes)\n");
}

TEST(SqueezeTest, DialogueDefaultsAndEnds) {
  Squeeze defaults;
  defaults.host.files().Put("FENLO.TXT", "1,a\r\n");
  defaults.host.console().AddInput("");
  defaults.host.console().AddInput("");
  RunSqueeze(defaults.host, "");
  EXPECT_EQ(defaults.Output("FENLO.NEW"), (Lines{"1,a"}));
  // The two questions are 30 and 26 characters long, so nothing may be printed between them.
  EXPECT_EQ(defaults.out().substr(0, 56),
            "File to squeeze <FENLO.TXT> : Output file <FENLO.NEW> : ");
  EXPECT_NE(defaults.out().find("No space savings\n"), std::string::npos);

  Squeeze ended;  // console input ends: both answers are empty
  ended.host.files().Put("FENLO.TXT", "");
  RunSqueeze(ended.host, "");
  EXPECT_TRUE(ended.host.files().Has("FENLO.NEW"));

  Squeeze quit;
  // "/e" at the first question ends the command. The one file left is the GAME.TXT that Run
  // stored.
  quit.Run({"1,a"}, "", {"/e"});
  EXPECT_EQ(quit.out(), "File to squeeze <FENLO.TXT> : ");
  EXPECT_EQ(quit.host.files().Names().size(), 1u);

  Squeeze named;  // an extension given at both prompts is kept
  named.host.files().Put("MY.T", "1,a\r\n");
  named.host.console().AddInput("out . x");
  RunSqueeze(named.host, "my.t");
  EXPECT_EQ(named.Output("OUT.X"), (Lines{"1,a"}));
  // The proposed name comes from the input name with its extension replaced, so MY.T gives MY.NEW.
  EXPECT_EQ(named.out().substr(0, 23), "Output file <MY.NEW> : ");
}

TEST(SqueezeTest, FilesThatCannotBeOpened) {
  Squeeze missing;
  missing.host.console().AddInput("");
  RunSqueeze(missing.host, "NONE");
  EXPECT_EQ(missing.out(), "File does not exist - while opening text source\n");
  // The answer is still waiting, which shows that the output name is not asked for when the input
  // is missing.
  EXPECT_EQ(missing.host.console().pendingInput(), 1u);

  Squeeze locked;
  locked.host.files().FailOpen("GAME.NEW");
  locked.Run({"1,a"});
  EXPECT_EQ(locked.out(),
            "Output file <GAME.NEW> : Directory is full - while opening text output file\n");
}

TEST(SqueezeTest, RefusesToReplaceTheInput) {
  // Three spellings of the input's own name: other case, added blanks, and a path to the current
  // directory. Opening any of them for output would destroy the text before it was read.
  for (const char* answer : {"game.txt", " GAME . TXT", "./GAME.TXT"}) {
    SCOPED_TRACE(answer);
    Squeeze s;
    s.Run({"1,a", "1,b"}, "GAME", {answer});
    EXPECT_EQ(s.host.files().Get("GAME.TXT"), "1,a\r\n1,b\r\n");
    EXPECT_EQ(s.host.files().Names().size(), 1u);
    EXPECT_NE(s.out().find("?Output file is the file to squeeze, not replaced - "),
              std::string::npos);
    // No summary appears, so the command stopped before squeezing.
    EXPECT_EQ(s.out().find("Errors:"), std::string::npos);
  }
  Squeeze noExtension;  // the output ".NEW" is added first: GAME becomes GAME.NEW
  noExtension.Run({"1,a"}, "GAME.TXT", {"game"});
  EXPECT_EQ(noExtension.Output(), (Lines{"1,a"}));
}

TEST(SqueezeTest, BreaksJoinedTextAtBlanksWithinTheLine) {
  std::string word30 = "abcdefghi abcdefghi abcdefghi.";  // 30 characters
  Squeeze s;
  s.Run({"1," + word30, "1," + word30, "1," + word30});
  Lines out = s.Output();
  ASSERT_EQ(out.size(), 2u);
  // 30 + 1 + 30 + 1 + 9 = 71. The next word would make it 81, and a line holds at most 79
  // characters of text.
  EXPECT_EQ(out[0], "1," + word30 + " " + word30 + " abcdefghi");  // 71 characters
  EXPECT_EQ(out[1], "1,abcdefghi abcdefghi.");

  struct Case {
    std::string start;
    size_t limit;
  };
  // Each '$' or '~' in a line lowers its limit by ten, from 79 to 69 and then 59. The starts
  // contain none, one and two of them.
  for (const Case& k : {Case{"$", 69}, Case{"$~", 59}, Case{"x", 79}}) {
    SCOPED_TRACE(k.start);
    std::string text = k.start;
    while (text.size() < 130) text += " abcd";
    Squeeze b;
    b.Run({"2," + text});
    Lines lines = b.Output();
    ASSERT_EQ(lines.size(), 2u);
    std::string first = lines[0].substr(2);
    EXPECT_LE(first.size(), k.limit - 1);
    // The two bounds leave five possible lengths, and a blank comes every five characters, so
    // exactly one break fits. For "x" it is after 76 characters.
    EXPECT_GT(first.size(), k.limit - 6);
    // The break takes the place of one blank; everything else must be unchanged.
    EXPECT_EQ(first + " " + lines[1].substr(2), text);
    EXPECT_NE(b.Summary().find("No space savings"), std::string::npos);  // 1 read, 2 written
  }
}

TEST(SqueezeTest, LongWordsAndManyMarksLoseNoCharacter) {
  // There is no blank to break at, so the word has to be cut inside.
  std::string word(200, 'w');
  // At ten per mark, nine marks would bring the limit to 79 - 90 = -11. The text must still come
  // out whole.
  std::string marks = std::string(9, '$') + std::string(100, 'm');
  Squeeze s;
  s.Run({"1," + word, "2," + marks, "3,a " + std::string(120, 'z')});
  Lines out = s.Output();
  std::string joined1, joined2, joined3;
  for (const std::string& line : out) {
    ASSERT_GT(line.size(), 2u);
    std::string text = line.substr(2);
    EXPECT_LE(text.size(), 79u);
    if (line[0] == '1') joined1 += text;
    if (line[0] == '2') joined2 += text;
    // The "|" records where message 3 was broken: first at its blank, then inside the long word
    // after 79 characters.
    if (line[0] == '3') joined3 += (joined3.empty() ? "" : "|") + text;
  }
  EXPECT_EQ(joined1, word);
  EXPECT_EQ(joined2, marks);
  EXPECT_EQ(joined3, "a|" + std::string(79, 'z') + "|" + std::string(41, 'z'));
}

TEST(SqueezeTest, ParagraphLinesAreNeverJoined) {
  std::string longIndented = "   " + std::string(100, 'i');
  Squeeze s;
  // A text that is empty or begins with a blank is a paragraph line. Nothing is joined to it, nor
  // is it joined to what precedes it, so "1,four" stays apart from "1, three". The last line has
  // 103 characters of text and is still not broken.
  s.Run({"1,one", "1,two", "1, three", "1,four", "1,", "1,five", "2,  six", "2,seven",
         "3," + longIndented});
  EXPECT_EQ(s.Output(), (Lines{"1,one two", "1, three", "1,four", "1,", "1,five", "2,  six",
                               "2,seven", "3," + longIndented}));
}

TEST(SqueezeTest, DirectivesAndNumbersWrittenBack) {
  Squeeze s;
  // "$0d" is hexadecimal and "0013" has leading zeros, yet both are 13, so their texts join under
  // the plain decimal number. Directives, even unknown ones, are copied as they are and separate
  // the lines around them: "-1,w" and "16382,v" stay apart although both mean 16382.
  s.Run({"5,abc", ".ITEMS", "5,def", "12,x", "$0d,y", "0013,z", ".FOO", ".INCLUDE more", ".LONG",
         "-1,w", ".RESET", "16382,v", "4,u"});
  EXPECT_EQ(s.Output(), (Lines{"5,abc", ".ITEMS", "5,def", "12,x", "13,y z", ".FOO",
                               ".INCLUDE more", ".LONG", "-1,w", ".RESET", "16382,v", "4,u"}));
  // ".ITEMS" 5 is 12292 and ".LONG" -1 is 16382: in order. 4 after 16382 is not.
  EXPECT_NE(s.out().find("?Messages not in ascending numerical order at test line 13 "
                         "(16382 to 4)\n"),
            std::string::npos);
  // Directives count as lines read but not as lines written: 13 read less 7 message lines gives 6,
  // and 6 * 82 = 492 bytes.
  EXPECT_NE(s.Summary().find("Errors: 1\nWarnings: 0\nSavings: 6 lines (492 bytes)\n"),
            std::string::npos);
}

TEST(SqueezeTest, OrderErrorAndFaultyLines) {
  Squeeze s;
  s.Run({"7,a", "6,b", "6,c", "x", "", "1e,y", "40000,z", "6,d"});
  // The line out of order is kept in spite of its error. The four faulty lines are dropped, and
  // they do not prevent "6,d" from joining the text before them.
  EXPECT_EQ(s.Output(), (Lines{"7,a", "6,b c d"}));
  EXPECT_EQ(s.out(),
            "Output file <GAME.NEW> : " + Progress(2) +
                "?Messages not in ascending numerical order at test line 2 (7 to 6)\n" +
                Progress(4).substr(16) + "?Missing number at line 4\n\rT     5" +
                "?Missing number at line 5\n\rT     6?Illegal number at line 6\n\rT     7" +
                "?Illegal number at line 7\n\rT     8\rT     8 lines\n" +
                "Errors: 5\nWarnings: 0\nSavings: 6 lines (492 bytes)\n");
}

TEST(SqueezeTest, ConsoleOutputHasNoProgressDisplay) {
  Squeeze s;
  s.Run({"1,a", "1,b", "x"}, "GAME", {"con:"});
  EXPECT_EQ(s.out(),
            "Output file <GAME.NEW> : ?Missing number at line 3\n1,a b\n"
            "Errors: 1\nWarnings: 0\nSavings: 2 lines (164 bytes)\n");
  EXPECT_EQ(s.host.files().Names().size(), 1u);
}

TEST(SqueezeTest, PendingTextGrowsPastTheLineLimit) {
  // 79 characters pending, then a continuation of 200: every word must reach the output.
  std::string first, second;
  for (int i = 0; first.size() < 79; ++i)
    first += std::string(1, static_cast<char>('a' + i % 26)) + " ";
  // The loop stops at 80 characters, so both texts are cut to length. Their last character is then
  // set to a letter, so that neither ends in a blank.
  first.resize(79);
  first.back() = 'q';
  for (int i = 0; second.size() < 200; ++i) second += "word" + std::to_string(i) + " ";
  second.resize(200);
  second.back() = 'q';
  Squeeze s;
  s.Run({"1," + first, "1," + second});
  std::string joined;
  for (const std::string& line : s.Output()) {
    // 79 characters of text and the two of "1,".
    ASSERT_LE(line.size(), 81u);
    joined += (joined.empty() ? "" : " ") + line.substr(2);
  }
  EXPECT_EQ(joined, first + " " + second);
}

// The compiled records of a message text, grouped per number into paragraphs: a record
// whose text is empty or begins with a blank starts a paragraph, the others are joined to
// the paragraph before them with one blank.
std::vector<std::pair<int, std::string>> CompiledParagraphs(const std::string& text) {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics(host.console(), position);
  host.files().Put("T.TXT", text);
  host.files().Put("T.DAT", "");
  int error = 0;
  auto data = host.files().OpenBinary("T.DAT", true, error);
  MessageTextResult result = CompileMessageText(
      host, diagnostics, position, host.files().OpenText("T.TXT", error), "T.TXT", *data, 0);
  // The comparison means something only if the whole text was accepted, so a compile error fails
  // the test here.
  EXPECT_EQ(diagnostics.errorCount, 0);
  std::string bytes = host.files().Get("T.DAT");
  std::vector<std::pair<int, std::string>> paragraphs;
  // A number read from two bytes cannot be -1, so the first record opens a paragraph.
  int last = -1;
  for (long k = 0; k < result.recordCount; ++k) {
    // A record takes 82 bytes: the number in two, low byte first, the text length in one, then up
    // to 79 characters. Number 12292, which is 0x3004, is stored as 04 30.
    const char* r = bytes.data() + 82 * k;
    // Without the conversion to unsigned char, bytes from 0x80 up could be taken as negative and
    // spoil the number.
    int number = static_cast<unsigned char>(r[0]) | (static_cast<unsigned char>(r[1]) << 8);
    std::string recordText(r + 3, static_cast<unsigned char>(r[2]));
    bool paragraph = recordText.empty() || recordText[0] == ' ';
    if (number != last || paragraph || paragraphs.empty()) {
      paragraphs.emplace_back(number, recordText);
    } else {
      paragraphs.back().second += " " + recordText;
    }
    last = number;
  }
  return paragraphs;
}

TEST(SqueezeTest, RoundTripThroughTheCompilerKeepsTheMessages) {
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    Lines input;
    int number = 1;
    for (int message = 0; message < 8; ++message) {
      // Adds 0, 1 or 2, so numbers may repeat but do not decrease, which would be an order error.
      number += static_cast<int>(random() % 3);
      if (random() % 6 == 0) input.push_back(random() % 2 ? ".ITEMS" : ".RESET");
      int marks = 0;
      int lines = 1 + static_cast<int>(random() % 6);
      for (int l = 0; l < lines; ++l) {
        std::string text = random() % 7 == 0 ? "  " : "";
        int words = static_cast<int>(random() % 14);
        for (int w = 0; w < words; ++w) {
          if (w > 0) text += ' ';
          int length = 1 + static_cast<int>(random() % 12);
          for (int c = 0; c < length; ++c) text += static_cast<char>('a' + random() % 26);
          // With at most three marks in a message, the limit of its lines stays at 79 - 30 = 49 or
          // more.
          if (marks < 3 && random() % 10 == 0) {
            text += random() % 2 ? '$' : '~';
            ++marks;
          }
        }
        if (text == "  ") text.clear();
        // A record holds 79 characters of text, so longer input lines are cut to that.
        if (text.size() > 79) text.resize(79);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        input.push_back(std::to_string(number) + "," + text);
      }
    }
    // A later ".ITEMS" makes the numbers larger; a ".RESET" must not make them decrease.
    for (size_t i = 0, base = 0; i < input.size(); ++i) {
      if (input[i] == ".ITEMS") base = 1;
      // After the first ".ITEMS" each later ".RESET" becomes ".ITEMS", because going back to the
      // plain numbers would put a small one after a large one.
      if (input[i] == ".RESET" && base == 1) input[i] = ".ITEMS";
    }
    Squeeze s;
    s.Run(input);
    std::string squeezed = s.host.files().Get("GAME.NEW");
    // The records may be divided differently, but grouped into paragraphs both texts must give the
    // same numbers and the same words.
    ASSERT_EQ(CompiledParagraphs(squeezed), CompiledParagraphs(CrLf(input))) << squeezed;
    EXPECT_NE(s.Summary().find("Errors: 0\n"), std::string::npos);
  }
}

TEST(SqueezeTest, ArbitraryBytesNeverCrash) {
  std::mt19937 random(5);
  // The fragments make numbers, directives, marks and line ends far more frequent than random
  // bytes would. The zero byte is built by count, since a string made from "\0" would be empty.
  const std::string pieces[] = {"1,",   ",",      ".ITEMS", "$", "~",
                                "-",    "\r\n",   "\n",     " ", std::string(1, '\0'),
                                "\x1A", "32767,", "abc "};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    int count = static_cast<int>(random() % 80);
    for (int i = 0; i < count; ++i) {
      if (random() % 3 == 0) {
        text += static_cast<char>(random() % 256);
      } else {
        text += pieces[random() % std::size(pieces)];
      }
    }
    // Every tenth round adds a text with 600 marks, far more than the line limit can allow for.
    if (round % 10 == 0) text += "5," + std::string(600, '$');
    MemoryHost host;
    host.files().Put("IN.TXT", text);
    host.console().AddInput("");
    RunSqueeze(host, "IN");
    // Whatever the input, the command must get as far as its summary.
    ASSERT_NE(host.console().output().find("Errors: "), std::string::npos);
    // Splitting also checks that each line of the output ends with CR LF.
    for (const std::string& line : SplitCrLf(host.files().Get("IN.NEW"))) {
      ASSERT_FALSE(line.empty());
    }
  }
}

TEST(SqueezeEndToEndTest, SqueezesFileOnDisk) {
  testing::TempDir dir;
  // The file has a lower-case name and plain line feeds. "GAME" must still find it, and the output
  // gets a name in capitals and CR LF line ends.
  dir.Write("game.txt", "1,Hello\n1,world\n");
  auto run = testing::RunZyk(dir, {"S", "GAME"}, "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("GAME.NEW"), "1,Hello world\r\n");
  EXPECT_NE(run.output.find("Savings: 1 lines (82 bytes)\n"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zyk
