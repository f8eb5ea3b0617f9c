// The decoder on compiled games (what the source says comes back) and on bytes that are no
// good data file (it reports, never reads outside the bytes, always returns).
#include "inspector/data_file_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "inspector_fixture.h"

namespace zyk::inspector {
namespace {

using zyk::testing::CompileDataFile;
using zyk::testing::ExampleDataFile;

// The segment name must match exactly but the text only in part, so a test can pin the words that
// matter and leave out the numbers around them; one matching fault is enough.
bool HasFault(const GameData& game, const std::string& segment, const std::string& part) {
  for (const DecodeFault& fault : game.faults) {
    if (fault.segment == segment && fault.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Comparing this with "" rather than checking that the list is empty makes a failing test print
// the faults themselves, one per line.
std::string AllFaults(const GameData& game) {
  std::string text;
  for (const DecodeFault& fault : game.faults) text += fault.ToString() + "\n";
  return text;
}

TEST(DataFileDecoderTest, ExampleGameDecodesWithoutFaults) {
  std::string bytes = ExampleDataFile();
  GameData game = DecodeDataFile(bytes);
  ASSERT_TRUE(game.isDataFile);
  EXPECT_EQ(AllFaults(game), "");
  ASSERT_EQ(game.segments.size(), 8u);
  // The segments must tile the file: the first starts at 0, each next one where the one before it
  // ended, and the last ends at the file's size. A gap or an overlap shows up at the segment after
  // it.
  int64_t end = 0;
  for (const Segment& segment : game.segments) {
    EXPECT_EQ(segment.offset, end) << segment.name;
    EXPECT_TRUE(segment.complete) << segment.name;
    end = segment.offset + segment.size;
  }
  EXPECT_EQ(end, static_cast<int64_t>(bytes.size()));
}

TEST(DataFileDecoderTest, ExampleGameGivesBackWhatTheSourceSays) {
  GameData game = DecodeDataFile(ExampleDataFile());
  // Asserted, not expected, because Node(5) and Node(6) are dereferenced below without a check.
  ASSERT_EQ(game.nodes.size(), 6u);
  // 5  ... HINT = 8193 HINT_POINTS = 5  W = 4 D = *6 ;
  const NodeRecord& five = *game.Node(5);
  // The argument is a direction, 4 for W and 6 for D, which here happen to equal the target nodes.
  // The star of D = *6 is kept apart from the target: Exit(6) is plain 6 and ExitStarred(6) holds
  // it.
  EXPECT_EQ(five.Exit(4), 4);
  EXPECT_EQ(five.Exit(6), 6);
  EXPECT_TRUE(five.ExitStarred(6));
  EXPECT_FALSE(five.ExitStarred(4));
  EXPECT_EQ(five.Exit(1), 0);
  EXPECT_EQ(five.Exit(11), -133);
  EXPECT_EQ(five.Word(node_word::kHint), 8193);
  EXPECT_EQ(five.Word(node_word::kTemperature), 50);
  EXPECT_EQ(five.Message(0), 5);
  EXPECT_FALSE(five.isDefault);
  EXPECT_EQ(game.Node(6)->Word(node_word::kNodePoints), 10);

  ASSERT_FALSE(game.words.empty());
  EXPECT_EQ(game.words.front().word, "NORTH");
  EXPECT_EQ(game.words.front().value, 1);
  EXPECT_EQ(game.words.front().bits, 0x0102);  // VERB STAND-ALONE
  bool quit = false;
  for (const WordEntry& entry : game.words) {
    // The value with all bits set must come back as 65535; held in a signed 16-bit field it would
    // be -1 and the comparison would fail.
    if (entry.word == "QUIT") quit = entry.value == 99 && entry.bits == 0xFFFF;
  }
  EXPECT_TRUE(quit);

  EXPECT_EQ(game.highestItemNumber, 12);
  const ItemRecord* lamp = game.Item(2);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->name, "BRASS LAMP");
  EXPECT_EQ(lamp->Location(), 1);
  EXPECT_EQ(lamp->DescriptionMessage(), 12288);
  EXPECT_EQ(game.Item(7)->name, "ROPE");  // no name words: the noun
  EXPECT_TRUE(game.Item(1)->IsPlayer());
  EXPECT_TRUE(game.Item(10)->spare);
  ASSERT_NE(game.Item(12), nullptr);  // the end of the spare chain, written as zeros
  EXPECT_TRUE(game.Item(12)->spare);

  EXPECT_EQ(game.parameters.Prompt(), "What now? ");
  EXPECT_EQ(game.parameters.scoring[1], 25);
  EXPECT_FALSE(game.scrambled);
  ASSERT_EQ(game.menu.size(), 5u);
  EXPECT_EQ(game.menu[2].values[1], 4);  // OPEN CHEST ...: the item's noun value

  const Message* first = game.FindMessage(1);
  ASSERT_NE(first, nullptr);
  // Lines are joined by "\n" with none after the last one.
  EXPECT_EQ(first->Text(),
            "You are in a sunny clearing in a forest. A path leads north up a low hill,\n"
            "and a brook murmurs somewhere to the east.");
  EXPECT_EQ(game.FindMessage(12291)->Text(),
            "A gold coin, stamped with the face of a forgotten king.");
  // A number without text gives a null pointer, not an empty message.
  EXPECT_EQ(game.FindMessage(7), nullptr);
}

TEST(DataFileDecoderTest, ScrambledTextIsDescrambled) {
  std::string bytes = CompileDataFile("DEFINE PARAMETERS\nDECRYPT ;\nDEFINE MAP\n1 ;\n",
                                      "1,abc\r\n2,Hello, world\r\n2,again\r\n");
  GameData game = DecodeDataFile(bytes);
  EXPECT_TRUE(game.scrambled);
  EXPECT_EQ(AllFaults(game), "");
  // Three text lines make two messages, because the repeated number 2 adds a line to the message
  // already begun.
  ASSERT_EQ(game.messages.size(), 2u);
  EXPECT_EQ(game.messages[0].Text(), "abc");
  EXPECT_EQ(game.messages[1].Text(), "Hello, world\nagain");
  // The bytes in the file are the scrambled ones: 'a' + 3 + 1 + 1.
  EXPECT_NE(bytes.find("fhj"), std::string::npos);
}

// With linesViewBytes the lines of a plain file are views of the text records' bytes in the
// file; a scrambled file's lines are still its descrambled copies. Either way the texts are
// those of a decode that copies them, and the copies of the GameData keep them.
TEST(DataFileDecoderTest, LinesViewTheBytesOnlyWhenPlain) {
  const std::string source = "DEFINE MAP\n1 ;\n";
  const std::string text = "1,abc\r\n2,Hello, world\r\n2,again\r\n";
  for (bool scrambled : {false, true}) {
    std::string bytes =
        CompileDataFile((scrambled ? "DEFINE PARAMETERS\nDECRYPT ;\n" : "") + source, text);
    GameData copied = DecodeDataFile(bytes);
    // The views point into `bytes`, so that string must stay alive and unchanged until the last
    // check on `kept`.
    GameData viewing = DecodeDataFile(bytes, {.keepTextRecords = false, .linesViewBytes = true});
    GameData kept = viewing;
    // Clearing the decoded original before reading its copy shows that the copy does not lean on
    // storage that the original alone owned.
    viewing = GameData();
    ASSERT_EQ(kept.messages.size(), 2u) << scrambled;
    EXPECT_EQ(kept.messages[1].Text(), "Hello, world\nagain") << scrambled;
    for (size_t m = 0; m < 2; ++m) EXPECT_EQ(kept.messages[m].Text(), copied.messages[m].Text());
    const char* line = kept.messages[1].lines[1].data();
    bool inBytes = line >= bytes.data() && line < bytes.data() + bytes.size();
    EXPECT_EQ(inBytes, !scrambled);
    // The buffer behind `texts` is filled just when the lines cannot point into the file, so it is
    // empty for the plain file and holds the descrambled text for the other.
    EXPECT_EQ(kept.texts->bytes.empty(), !scrambled);
  }
}

TEST(DataFileDecoderTest, GapNodesAreDefaultRecords) {
  // The highest number, 3, sets the count of records, whatever the order in the source; node 2 is
  // never defined and is there to fill the gap.
  GameData game = DecodeDataFile(CompileDataFile("DEFINE MAP\n3 N = 1 ;\n1 S = 3 ;\n", "1,x\r\n"));
  ASSERT_EQ(game.nodes.size(), 3u);
  EXPECT_FALSE(game.Node(1)->isDefault);
  EXPECT_TRUE(game.Node(2)->isDefault);
  EXPECT_FALSE(game.Node(3)->isDefault);
}

struct BadBytes {
  // Becomes part of the test's name, so it must be unique in the list and made of letters and
  // digits.
  const char* name;
  std::string bytes;
  bool dataFile;
};

// CTest lists the case by its name.
void PrintTo(const BadBytes& c, std::ostream* os) { *os << c.name; }

// substr stops at the end of the string, so a length past the example's size would give the whole,
// undamaged file and the case would no longer test a cut.
std::string Truncated(size_t length) { return ExampleDataFile().substr(0, length); }

std::string RandomBytes(size_t length, unsigned seed) {
  // The standard fixes the sequence of mt19937 for a seed, so the bytes are the same on each run
  // and platform.
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A header that lies: a Words size far beyond the file.
std::string LyingHeader() {
  std::string bytes = ExampleDataFile();
  // Read low byte first, the pair is 0x7FFF, or 32767.
  bytes[40] = '\xFF';
  bytes[41] = '\x7F';
  return bytes;
}

class BadInputTest : public ::testing::TestWithParam<BadBytes> {};

// What holds for each bad input: at least one fault is reported, and fileSize is the number of
// bytes really given, even where the header is refused.
TEST_P(BadInputTest, ReportsAndNeverFails) {
  const BadBytes& input = GetParam();
  GameData game = DecodeDataFile(input.bytes);
  EXPECT_EQ(game.isDataFile, input.dataFile);
  EXPECT_FALSE(game.faults.empty());
  EXPECT_EQ(game.fileSize, static_cast<int64_t>(input.bytes.size()));
}

// The flag turns on whether a believable header survives. The cases of 83 and 84 bytes lie on
// either side of a full header's length; a cut at 60 falls inside it, while cuts from 300 on leave
// it whole, so the bytes still count as a data file and what precedes the cut can be decoded.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BadInputTest,
    ::testing::Values(BadBytes{"Empty", "", false},
                      BadBytes{"ShortOfTheHeader", std::string(83, '\0'), false},
                      BadBytes{"ZeroHeader", std::string(84, '\0'), false},
                      BadBytes{"TextFile", std::string(400, 'x') + "\r\n1,Hello\r\n", false},
                      BadBytes{"RandomBytes", RandomBytes(20000, 7), false},
                      BadBytes{"CutInTheHeader", Truncated(60), false},
                      BadBytes{"CutInTheNodes", Truncated(300), true},
                      BadBytes{"CutInTheItems", Truncated(1500), true},
                      BadBytes{"CutInTheText", Truncated(4000), true},
                      BadBytes{"CutInTheIndex", Truncated(9000), true},
                      BadBytes{"LyingWordsSize", LyingHeader(), true}),
    [](const ::testing::TestParamInfo<BadBytes>& param) { return std::string(param.param.name); });

// Segments follow one another, so once Text passes the end, Index after it does too. The nodes and
// items lie before the cut and must still be decoded.
TEST(DataFileDecoderTest, TruncatedFileNamesTheSegmentPastTheEnd) {
  GameData game = DecodeDataFile(Truncated(4000));
  EXPECT_TRUE(HasFault(game, "Text", "pass the end of the file"));
  EXPECT_TRUE(HasFault(game, "Index", "pass the end of the file"));
  EXPECT_EQ(game.nodes.size(), 6u);
  EXPECT_NE(game.Item(2), nullptr);
}

// Only a dot in the last part of the path counts as an extension: those in ".." and in the folder
// "A.B" do not keep .DAT from being added.
TEST(DataFileDecoderTest, NameGetsDefaultExtensionOnlyWithoutOne) {
  EXPECT_EQ(DataFileName("CAVE"), "CAVE.DAT");
  EXPECT_EQ(DataFileName("cave.dat"), "cave.dat");
  EXPECT_EQ(DataFileName("GAMES\\CAVE"), "GAMES\\CAVE.DAT");
  EXPECT_EQ(DataFileName("../games/cave"), "../games/cave.DAT");
  EXPECT_EQ(DataFileName("A.B/cave"), "A.B/cave.DAT");
}

}  // namespace
}  // namespace zyk::inspector
