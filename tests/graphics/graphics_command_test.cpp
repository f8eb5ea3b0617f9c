/*
 * Drives RunGraphics with scripted console answers and compares the console text and the image
 * file bytes it leaves. The fixture keeps one in-memory host per test, so image files and unread
 * answers carry over from one Run to the next, while the output is cleared first. PutImage lays
 * down ready-made files for cases that start from an existing image; a run on a new name has to
 * answer four header prompts before it reaches "FGR> ". A list of answers that runs out acts as
 * end of input. The end-to-end cases run the program itself in a temporary directory, one of them
 * on a terminal.
 */
#include "graphics/graphics_command.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "graphics/image_file.h"
#include "host/memory_host.h"
#include "support/run_zyk.h"
#include "support/terminal_zyk.h"

namespace zyk {
namespace {

using zyk::testing::RunZyk;
using zyk::testing::TempDir;

// The prompts stand on one line because the captured output does not hold the typed answers or
// their line ends.
const char* const kHeaderPrompts =
    "Image size on screen (in lines): Image size (in bytes): Memory segment for image: "
    "Memory offset for image: ";

const char* const kHelpText =
    "Options:\n"
    "ADD      Add an image to the current file\n"
    "DISPLAY  Show current file characteristics\n"
    "EXIT     Return to ZYK prompt\n"
    "HELP     Display this text\n"
    "\n"
    "Note: pressing RETURN or ENTER will also exit to ZYK.\n";

std::string Record(char fill) { return std::string(kImageRecordSize, fill); }

// The values count up and wrap after 256, so Bytes(300) holds 0 to 255 and then 0 to 43: a second
// record that was lost or misplaced would show.
std::string Bytes(size_t count, int first = 0) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>(first + static_cast<int>(i)));
  return bytes;
}

class GraphicsTest : public ::testing::Test {
 protected:
  // Runs G with the argument and the scripted answers; returns what it wrote.
  std::string Run(const std::string& argument, const std::vector<std::string>& answers) {
    // Input is not cleared here: answers that an earlier Run left unread come before the new ones.
    host.console().ClearOutput();
    for (const std::string& answer : answers) host.console().AddInput(answer);
    RunGraphics(host, argument);
    return host.console().output();
  }

  // An image file with the given header and `images` slots, slot k filled with 'a'+k-1.
  void PutImage(const std::string& name, const ImageFileHeader& header, int images) {
    // With `images` 0 the file is the header alone. The loop bound is then 0, as it is for
    // recordsPerImage 0, so the division below is not reached with a zero divisor.
    std::string content = EncodeImageHeader(header);
    for (int k = 0; k < images * header.recordsPerImage; ++k)
      content += Record(static_cast<char>('a' + k / header.recordsPerImage));
    host.files().Put(name, content);
  }

  // Record 0 is the header, so slot 1 starts at record 1.
  std::string RecordOf(const std::string& name, size_t record) {
    return host.files().Get(name).substr(record * kImageRecordSize, kImageRecordSize);
  }

  MemoryHost host;
};

// The entry flags and the format mark keep their defaults; a test that needs others sets them on
// the returned copy.
ImageFileHeader HeaderWith(uint8_t recordsPerImage) {
  ImageFileHeader header;
  header.lines = 5;
  header.segment = 0xB800;
  header.offset = 16;
  header.recordsPerImage = recordsPerImage;
  return header;
}

// $A00 is 2560 bytes, stored as 10 records of 256. The segment is low byte first, so $B800 becomes
// 00 B8. The offset was typed in decimal and therefore sets no flag.
TEST_F(GraphicsTest, CreatesFileWithItsHeaderBytes) {
  std::string output = Run("pic", {"5", "$A00", "$B800", "16", "E"});
  EXPECT_EQ(output,
            std::string("Creating file PIC.IMG\n") + kHeaderPrompts + "File created.\nFGR> ");
  std::string expected(kImageRecordSize, '\0');
  expected[1] = 5;
  expected[2] = 0x00;
  expected[3] = static_cast<char>(0xB8);
  expected[4] = 16;
  expected[6] = 10;
  expected[7] = image_flags::kSizeInHex | image_flags::kSegmentInHex;
  EXPECT_EQ(host.files().Get("PIC.IMG"), expected);
}

// Blanks are dropped from a name, letters become capitals, and .IMG is added when the name has no
// extension. Without an argument the name is asked for, and an empty answer or end of input there
// ends the command.
TEST_F(GraphicsTest, FileNames) {
  Run("my pic", {"1", "256", "0", "0", ""});
  EXPECT_TRUE(host.files().Has("MYPIC.IMG"));
  Run("pic.x", {"1", "256", "0", "0", ""});
  EXPECT_TRUE(host.files().Has("PIC.X"));
  EXPECT_FALSE(host.files().Has("PIC.X.IMG"));
  EXPECT_EQ(Run("", {"other", "1", "256", "0", "0", ""}),
            std::string("Grahics image filename: Creating file OTHER.IMG\n") + kHeaderPrompts +
                "File created.\nFGR> ");
  EXPECT_EQ(Run("", {""}), "Grahics image filename: ");
  EXPECT_EQ(Run("", {}), "Grahics image filename: ");
}

TEST_F(GraphicsTest, EmptyHeaderAnswerMakesNoFile) {
  // For `answered` = 2 the first run gets "1", "256" and an empty line at the segment prompt; the
  // second gets the same without the empty line, so the input ends there.
  for (size_t answered = 0; answered < 4; ++answered) {
    std::vector<std::string> answers = {"1", "256", "0", "0"};
    answers.resize(answered);
    answers.push_back("");
    Run("none", answers);
    EXPECT_FALSE(host.files().Has("NONE.IMG")) << answered;
    Run("none", std::vector<std::string>(answers.begin(), answers.end() - 1));  // end of input
    EXPECT_FALSE(host.files().Has("NONE.IMG")) << answered;
    // Both ways out must have consumed their answers, or the next round would start with old ones.
    EXPECT_EQ(host.console().pendingInput(), 0u);
  }
}

struct PromptCase {
  int prompt;                        // 0 lines, 1 size, 2 segment, 3 offset
  std::vector<std::string> answers;  // the last one is valid
  // Expected count of "?Illegal value" lines; each refused answer makes the same prompt ask again.
  int refused;
  // For the size prompt this is the number of records, not the bytes typed: 2561 bytes need 11
  // records.
  int storedValue;
  uint8_t flags;
};

// Each case swaps its answers in for one of four valid ones. Sizes round up to whole records, so
// 32767 gives 128, while segment and offset drop a fraction, so 123.999 gives 123. The limit
// applies before the fraction is dropped: 65535.5 is refused.
TEST_F(GraphicsTest, HeaderAnswerValidation) {
  const PromptCase cases[] = {
      {0, {"0", "24", "-1", "1.5", "X", "1"}, 5, 1, 0},
      {0, {"23"}, 0, 23, 0},
      {0, {"$17"}, 0, 23, 0},
      {1, {"2560"}, 0, 10, 0},
      {1, {"2561"}, 0, 11, 0},
      {1, {"32767"}, 0, 128, 0},
      {1, {"1"}, 0, 1, 0},
      {1, {"$7FFF"}, 0, 128, image_flags::kSizeInHex},
      {1, {"0", "-1", "32768", "$", "1.5", "256"}, 5, 1, image_flags::kSizeInHex},
      // A "$" answer sets its flag even when it is refused.
      {1, {"$8000", "2560"}, 1, 10, image_flags::kSizeInHex},
      {2, {"$B800"}, 0, 47104, image_flags::kSegmentInHex},
      {2, {"47104"}, 0, 47104, 0},
      {2, {"65535"}, 0, 65535, 0},
      {2, {"1.9"}, 0, 1, 0},
      {2, {"-0"}, 0, 0, 0},
      {2,
       {"65536", "-1", "-0.5", "65535.5", "$10000", "1.", "1E3", "X", "0"},
       8,
       0,
       image_flags::kSegmentInHex},
      {3, {"$0"}, 0, 0, image_flags::kOffsetInHex},
      {3, {"70000", "123.999"}, 1, 123, 0},
  };
  int run = 0;
  for (const PromptCase& c : cases) {
    // A new name for each case, because an existing file would skip the header prompts.
    std::string name = "V" + std::to_string(++run) + ".IMG";
    std::vector<std::string> answers = {"1", "256", "0", "0"};
    // For prompt 1 with "$8000", "2560" the list becomes "1", "$8000", "2560", "0", "0", and the
    // empty line added below leaves the sub-shell.
    answers.erase(answers.begin() + c.prompt);
    answers.insert(answers.begin() + c.prompt, c.answers.begin(), c.answers.end());
    answers.push_back("");
    std::string output = Run(name, answers);
    size_t refused = 0;
    for (size_t at = output.find("?Illegal value\n"); at != std::string::npos;
         at = output.find("?Illegal value\n", at + 1))
      ++refused;
    std::string label = c.answers.front();
    EXPECT_EQ(refused, static_cast<size_t>(c.refused)) << label;
    ImageFileHeader header = DecodeImageHeader(host.files().Get(name));
    // Picks the header field that belongs to the prompt under test.
    int stored = c.prompt == 0   ? header.lines
                 : c.prompt == 1 ? header.recordsPerImage
                 : c.prompt == 2 ? header.segment
                                 : header.offset;
    EXPECT_EQ(stored, c.storedValue) << label;
    EXPECT_EQ(header.entryFlags, c.flags) << label;
  }
}

// A bad hexadecimal digit is a warning and not a refusal: the segment prompt follows at once and
// the value is stored.
TEST_F(GraphicsTest, HexadecimalAnswerWithBadDigitsWarns) {
  std::string output = Run("w", {"1", "$1G", "0", "0", ""});
  // G counts as 16 in its place: 0x10 + 16 = 32 bytes, one record.
  EXPECT_NE(output.find("Image size (in bytes): %Numeric error\nMemory segment"), std::string::npos)
      << output;
  EXPECT_EQ(DecodeImageHeader(host.files().Get("W.IMG")).recordsPerImage, 1);
}

// A format mark other than 0 or a record count of 0 makes the file foreign. The command ends
// before its sub-shell, so the "D" of both runs stays unread, which gives the count of 2 at the
// end.
TEST_F(GraphicsTest, RefusesForeignHeaders) {
  ImageFileHeader marked = HeaderWith(2);
  marked.formatMark = 1;
  PutImage("M.IMG", marked, 1);
  std::string before = host.files().Get("M.IMG");
  EXPECT_EQ(Run("m", {"D"}), "?Illegal file format\n");
  EXPECT_EQ(host.files().Get("M.IMG"), before);
  PutImage("Z.IMG", HeaderWith(0), 0);
  EXPECT_EQ(Run("z", {"D"}), "?Illegal file format\n");
  EXPECT_EQ(host.console().pendingInput(), 2u);
}

// A file shorter than one 256-byte record raises IoFault instead of the "?Illegal file format"
// message, although DecodeImageHeader by itself takes missing bytes as 0.
TEST_F(GraphicsTest, HeaderThatCannotBeReadIsAFatalFault) {
  host.files().Put("EMPTY.IMG", "");
  EXPECT_THROW(Run("empty", {}), IoFault);
  host.files().Put("SHORT.IMG", std::string(100, '\0'));
  EXPECT_THROW(Run("short", {}), IoFault);
}

// A new file takes its name only with its whole header: after a failed header write there
// is no file, so the next G asks for the header again.
TEST_F(GraphicsTest, FailedHeaderWriteLeavesNoFile) {
  // 100 bytes cannot hold the 256-byte header, so the write fails after all four answers are
  // accepted.
  host.files().SetDiskLimit(100);
  EXPECT_THROW(Run("full", {"1", "256", "0", "0"}), IoFault);
  // Comparing the whole set of names also rules out a leftover under another name.
  EXPECT_EQ(host.files().Names(), std::set<std::string>{});
  host.files().SetDiskLimit(-1);
  // With no input the run stops at the first header prompt, which is enough to show that the name
  // counts as new.
  EXPECT_EQ(Run("full", {}), "Creating file FULL.IMG\nImage size on screen (in lines): ");
}

// "?" must stand alone, so "?X" is an illegal option, while "h" is enough for HELP. An empty
// answer to "Filename: " returns to the sub-shell prompt.
TEST_F(GraphicsTest, SubShellAnswers) {
  PutImage("S.IMG", HeaderWith(1), 0);
  std::string output = Run("s", {"?", "help", "h", "?X", "xyz", "a", "", "Add", "", "exit"});
  std::string expected = std::string("FGR> ") + kHelpText + "FGR> " + kHelpText + "FGR> " +
                         kHelpText + "FGR> ?Illegal option\nFGR> ?Illegal option\n" +
                         "FGR> Filename: FGR> Filename: FGR> ";
  EXPECT_EQ(output, expected);
  // An empty line and several words starting with E end the command; blanks inside an answer are
  // ignored.
  for (const char* ending : {"", "E", "end", " e x"}) {
    EXPECT_EQ(Run("s", {ending, "D"}), "FGR> ") << ending;
    std::string unread;
    // Takes the unread "D" away. It proves that the command stopped at the ending, and keeps "D"
    // from being the first answer of the next round.
    EXPECT_TRUE(host.console().ReadLine(unread));
  }
  EXPECT_EQ(Run("s", {}), "FGR> ");  // end of input ends the command
}

// The entry flags decide whether a value is shown with "$" or in decimal. The size is computed
// from the stored records, so 2561 typed comes back as 11 * 256 = 2816.
TEST_F(GraphicsTest, DisplayShowsTheNotationTyped) {
  Run("d", {"7", "$A00", "$B800", "47104", "DISPLAY", ""});
  EXPECT_EQ(host.console().output(),
            std::string("Creating file D.IMG\n") + kHeaderPrompts +
                "File created.\nFGR> Characteristics:\n\nLines per image: 7\n"
                "Image size: $A00\nSegment: $B800\nOffset: 47104\nFilesize: 0\nFGR> ");
  std::string output = Run("d2", {"1", "2561", "47104", "$0", "d", ""});
  EXPECT_NE(output.find("Image size: 2816\nSegment: 47104\nOffset: $0\n"), std::string::npos)
      << output;
}

// 300 bytes reach into the second record, so the source fills both records of the slot and no
// padding message appears, though the last 212 bytes are zeros.
TEST_F(GraphicsTest, AddOf300BytesIntoTwoRecordImage) {
  PutImage("P.IMG", HeaderWith(2), 0);
  host.files().Put("SRC.BIN", Bytes(300));
  std::string output = Run("p", {"add", "src.bin", "1", ""});
  EXPECT_EQ(output, "FGR> Filename: Record number: FGR> ");
  std::string image = host.files().Get("P.IMG");
  ASSERT_EQ(image.size(), 3 * kImageRecordSize);
  EXPECT_EQ(image.substr(kImageRecordSize), Bytes(300) + std::string(212, '\0'));
}

// With two records per image, slot 3 starts at record 1 + 2 * 2 = 5. The skipped slots, records 1
// to 4, are written as zeros and count as images, hence "Filesize: 3".
TEST_F(GraphicsTest, AddIntoSlotThreeOfANewFile) {
  host.files().Put("SRC.BIN", Record('x') + Record('y'));
  std::string output = Run("n", {"1", "512", "0", "0", "A", "SRC.BIN", "3", "D", ""});
  EXPECT_NE(output.find("Filesize: 3\n"), std::string::npos) << output;
  std::string image = host.files().Get("N.IMG");
  ASSERT_EQ(image.size(), 7 * kImageRecordSize);
  EXPECT_EQ(image.substr(kImageRecordSize, 4 * kImageRecordSize),
            std::string(4 * kImageRecordSize, '\0'));
  EXPECT_EQ(RecordOf("N.IMG", 5), Record('x'));
  EXPECT_EQ(RecordOf("N.IMG", 6), Record('y'));
  // Filling slot 1 afterwards overwrites only slot 1.
  host.files().Put("ONE.BIN", Record('z') + Record('z'));
  Run("n", {"A", "ONE.BIN", "1", ""});
  EXPECT_EQ(host.files().Get("N.IMG").size(), 7 * kImageRecordSize);
  EXPECT_EQ(RecordOf("N.IMG", 1), Record('z'));
  EXPECT_EQ(RecordOf("N.IMG", 3), Record('\0'));
  EXPECT_EQ(RecordOf("N.IMG", 5), Record('x'));
}

// The messages go by records: 513 bytes take three records and lose the third, 1 byte takes one
// and leaves the other to be padded. They come before the record number is asked.
TEST_F(GraphicsTest, AddTruncatesAndPads) {
  PutImage("T.IMG", HeaderWith(2), 1);
  host.files().Put("LONG.BIN", Record('1') + Record('2') + "3");
  host.files().Put("SHORT.BIN", "4");
  std::string output = Run("t", {"A", "LONG.BIN", "1", "A", "SHORT.BIN", "2", ""});
  EXPECT_EQ(output,
            "FGR> Filename: %Image truncated\nRecord number: "
            "FGR> Filename: %Image padded\nRecord number: FGR> ");
  // Slot 1 no longer holds its old fill, and slot 2 extends the file by a full two records.
  EXPECT_EQ(host.files().Get("T.IMG"), EncodeImageHeader(HeaderWith(2)) + Record('1') +
                                           Record('2') + "4" +
                                           std::string(2 * kImageRecordSize - 1, '\0'));
}

// A source that is missing or cannot be opened, and a bad record number, lead back to "FGR> "
// without asking again. An empty source ends the whole command, so the final "D" is not read.
TEST_F(GraphicsTest, AddSourceProblems) {
  PutImage("Q.IMG", HeaderWith(1), 1);
  std::string before = host.files().Get("Q.IMG");
  host.files().Put("EMPTY.BIN", "");
  host.files().Put("ONE.BIN", "1");
  host.files().FailOpen("LOCKED.BIN");
  std::string output =
      Run("q", {"A", "NOPE", "A", "locked.bin", "A", "one.bin", "0", "A", "one.bin", "", "A",
                "one.bin", "-1", "A", "one.bin", "X", "A", "EMPTY.BIN", "D"});
  EXPECT_EQ(output,
            "FGR> Filename: File does not exist - NOPE\n"
            "FGR> Filename: File does not exist - LOCKED.BIN\n"
            "FGR> Filename: Record number: ?Illegal value\n"
            "FGR> Filename: Record number: ?Illegal value\n"
            "FGR> Filename: Record number: ?Illegal value\n"
            "FGR> Filename: Record number: ?Illegal value\n"
            "FGR> Filename: ?Zero length file\n");
  EXPECT_EQ(host.console().pendingInput(), 1u);  // the command ended
  EXPECT_EQ(host.files().Get("Q.IMG"), before);
}

// With 128 records per image slot 255 covers records 32513 to 32640. Slot 256 would need 32641 to
// 32768, one more than a signed 16-bit number holds, and is refused.
TEST_F(GraphicsTest, SlotsEndAtTheLastAddressableRecord) {
  PutImage("L.IMG", HeaderWith(128), 0);
  host.files().Put("ONE.BIN", "1");
  std::string output = Run("l", {"A", "ONE.BIN", "256", "A", "ONE.BIN", "$7FFF", ""});
  EXPECT_EQ(output,
            "FGR> Filename: %Image padded\nRecord number: ?Illegal value\n"
            "FGR> Filename: %Image padded\nRecord number: ?Illegal value\nFGR> ");
  // A refused slot number must not extend the file: the header is still all there is.
  EXPECT_EQ(host.files().Get("L.IMG").size(), kImageRecordSize);
  Run("l", {"A", "ONE.BIN", "255", "D", ""});
  EXPECT_EQ(host.files().Get("L.IMG").size(), (255 * 128 + 1) * kImageRecordSize);
  EXPECT_NE(host.console().output().find("Filesize: 255\n"), std::string::npos);
}

// The first argument counts the header too: 7 records with 2 per image are (7 - 1) / 2 = 3 images.
TEST(ImageFileTest, ImageCountRoundsAndNeverDividesByZero) {
  EXPECT_EQ(ImageCount(1, 2), 0);
  EXPECT_EQ(ImageCount(7, 2), 3);
  EXPECT_EQ(ImageCount(4, 2), 2);  // 1.5 rounds up
  EXPECT_EQ(ImageCount(3, 3), 1);  // 0.67 rounds up
  EXPECT_EQ(ImageCount(2, 3), 0);  // 0.33 rounds down
  EXPECT_EQ(ImageCount(5, 0), 0);
  EXPECT_EQ(ImageCount(0, 2), 0);
}

// Behind the header lie three whole records and 10 bytes. Whether or not the partial record
// counts, 3 / 3 or 4 / 3 rounds to one image.
TEST_F(GraphicsTest, DisplayOfAForeignFileWithPartialRecords) {
  PutImage("F.IMG", HeaderWith(3), 0);
  host.files().Put("F.IMG", host.files().Get("F.IMG") + std::string(3 * 256 + 10, 'q'));
  std::string output = Run("f", {"D", ""});
  EXPECT_NE(output.find("Filesize: 1\n"), std::string::npos) << output;
}

// The 300 bytes fill two of the ten records, which brings the padding message.
TEST(GraphicsEndToEndTest, CreateAddAndDisplay) {
  TempDir dir;
  dir.Write("pic.bin", Bytes(300));
  auto run = RunZyk(dir, {"G", "scene"}, "5\n$A00\n$B800\n0\nadd\npic.bin\n1\nd\nexit\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("Creating file SCENE.IMG\n") + kHeaderPrompts +
                            "File created.\nFGR> Filename: %Image padded\nRecord number: "
                            "FGR> Characteristics:\n\nLines per image: 5\nImage size: $A00\n"
                            "Segment: $B800\nOffset: 0\nFilesize: 1\nFGR> ");
  std::string image = dir.Read("SCENE.IMG");
  ASSERT_EQ(image.size(), 11 * kImageRecordSize);
  // The length is given because the text contains zero bytes. Flags 3 join size and segment in
  // hexadecimal.
  EXPECT_EQ(image.substr(0, 9), std::string("\0\5\0\xB8\0\0\x0A\x03\0", 9));
  EXPECT_EQ(image.substr(kImageRecordSize, 300), Bytes(300));
  EXPECT_EQ(image.substr(kImageRecordSize + 300), std::string(10 * kImageRecordSize - 300, '\0'));
}

TEST(GraphicsEndToEndTest, FromThePromptAndBack) {
  TempDir dir;
  // The 9 bytes and 247 zeros make a full record, so the file is refused for its mark at byte 8
  // and not for its length.
  dir.Write("OLD.IMG", std::string("\0\1\0\0\0\0\1\0\1", 9) + std::string(247, '\0'));
  auto run = RunZyk(dir, {}, "g old\nG\n\n?\n");
  // Starts at the first prompt, so whatever the program prints before it does not matter.
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(
      rest,
      "ZYK> ?Illegal file format\nZYK> Grahics image filename: ZYK> \nValid commands:\n\n"
      "?    Print this text\nC    Compile a FENLO source file\nE    Exit ZYK\n"
      "G    Create/modify graphics file\nH    Provide help\n"
      "M    Make skeleton files for a new game\nS    Squeeze (compress) a text file\n\nZYK> ");
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// Ctrl-C at "FGR> " after two ADDs: the image file on disk holds its header and both images
// whole, as the last DISPLAY showed it.
TEST(GraphicsEndToEndTest, ConsoleBreakAfterAddsLeavesWholeSlots) {
  TempDir dir;
  dir.Write("ONE.BIN", Bytes(300));
  dir.Write("TWO.BIN", std::string(512, 'b'));
  testing::TerminalZyk zyk(dir, {"G", "PIC"});
  // Enter on a terminal sends "\r", not "\n".
  for (const char* answer : {"10", "512", "0", "0"}) zyk.Type(std::string(answer) + "\r");
  ASSERT_TRUE(zyk.WaitFor("FGR> ")) << zyk.output();
  zyk.Type("ADD\rONE.BIN\r1\r");
  // The first prompt is already in the output, so the wait is for a second one, which appears when
  // the ADD is done.
  ASSERT_TRUE(zyk.WaitFor("FGR> ", 2)) << zyk.output();
  zyk.Type("ADD\rTWO.BIN\r2\r");
  ASSERT_TRUE(zyk.WaitFor("FGR> ", 3)) << zyk.output();
  // The third prompt has been seen, so the break arrives while the command waits for an option and
  // not during a write.
  zyk.Type("\x03");
  EXPECT_EQ(zyk.Wait(), 0);
  EXPECT_NE(zyk.output().find("^C"), std::string::npos) << zyk.output();
  std::string image = dir.Read("PIC.IMG");
  // One header record and two images of two records each.
  ASSERT_EQ(image.size(), 5 * kImageRecordSize);
  EXPECT_EQ(image.substr(0, 9), std::string("\0\x0A\0\0\0\0\2\0\0", 9));
  EXPECT_EQ(image.substr(kImageRecordSize, 300), Bytes(300));
  EXPECT_EQ(image.substr(kImageRecordSize + 300, 212), std::string(212, '\0'));
  EXPECT_EQ(image.substr(3 * kImageRecordSize), std::string(512, 'b'));
}

}  // namespace
}  // namespace zyk
