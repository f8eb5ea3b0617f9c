/*
 * Fills the compiler's tables by hand, runs the steps that write the data file, and checks its
 * bytes and the printed statistics. A test adds nodes, items, names, words or menu entries to a
 * DataFileBuild, calls Run, and then finds the segments of GAME.DAT through the written header.
 * Tables must be filled before Run, which writes and closes the file. Most expected numbers follow
 * from one rule: fill makes words and names start on a multiple of 256, items of 112, the menu of
 * 22 and the text of 82.
 */
#include "compiler/data_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/compiler_fixture.h"
#include "compiler/data_file_format.h"
#include "compiler/message_text.h"
#include "host/memory_host.h"

namespace zyk {
namespace {

// A compile whose tables the test fills directly, then the segment step, the message text
// and the finishing step, as the driver runs them after the source.
struct DataFileBuild : testing::CompilerFixture {
  DataFileBuild() { StartTables(); }

  // Node records go straight into the data file. Record n lies at byte 84 * n, so numbering starts
  // at 1 and the header has the place of record 0.
  void AddNodes(int count) {
    for (int n = 1; n <= count; ++n) {
      WriteNodeRecord(*state->dataFile, n, NodeRecord::Default(1));
      state->nodes.defined[static_cast<size_t>(n)] = true;
    }
    state->nodes.highestNodeNumber = static_cast<int16_t>(count);
  }
  // Raises both highest numbers, so a test that wants spare items sets highestItemNumber after its
  // last AddItem. A back link to itself means the item is not part of another.
  ItemRecord& AddItem(int n) {
    ItemTable& items = state->items;
    items.status[static_cast<size_t>(n)] |= item_status::kDefined;
    if (n > items.highestItemNumber) items.highestItemNumber = static_cast<int16_t>(n);
    if (n > items.highestItemDefined) items.highestItemDefined = static_cast<int16_t>(n);
    ItemRecord& record = items.Create(n);
    record.SetWord(item_word::kBackLink, static_cast<int16_t>(n));
    return record;
  }
  // Fills the name area with `length` bytes A, B, C, ...
  void SetNameArea(long length) {
    ItemNameArea& names = state->items.names;
    for (long p = 0; p < length; ++p) {
      if (!names.HasPage(p / 256)) names.AddPage(p / 256);
      // The letters are never 0, so the first zero byte in the written area shows where the names
      // end.
      names.Set(p, static_cast<uint8_t>('A' + p % 26));
    }
    names.length = length;
  }
  // An entry is 11 words, 22 bytes in the file: first = 100 gives the values 100 to 110.
  void AddMenuEntry(int first) {
    for (int i = 0; i < 11; ++i) state->menuTable.AppendValue(static_cast<int16_t>(first + i));
  }
  // Message lines 1..count, one record each.
  static std::string Messages(int count) {
    std::string text;
    for (int m = 1; m <= count; ++m) {
      text += std::to_string(m) + ",Message " + std::to_string(m) + "\r\n";
    }
    return text;
  }

  // WriteDataSegments comes first because the text follows the menu in the same file, and the
  // switches are read as that step leaves them. FinishDataFile comes last, once the text and index
  // sizes are known.
  void Run(const std::string& text = "") {
    WriteDataSegments(*state);
    host.files().Put("GAME.TXT", text);
    int error = 0;
    MessageTextResult result =
        CompileMessageText(host, state->diagnostics, state->position,
                           host.files().OpenText("GAME.TXT", error), "GAME.TXT", *state->dataFile,
                           state->items.gameParameters().Word(parameter_word::kSwitches));
    // The fill that brings the text to a multiple of 82 lies before it and so counts as menu: 44
    // bytes of entries, a 22-byte terminator and 66 bytes of fill give 132 in the worked example.
    state->sizes.menuSize += result.textFill;
    state->sizes.textRecords = result.recordCount;
    state->sizes.indexSize = result.indexSize;
    FinishDataFile(*state);
    state->dataFile->Close();
  }

  std::string data() { return host.files().Get("GAME.DAT"); }
  // The low byte comes first. The casts keep a byte of 128 or more from turning negative, so the
  // result is 0 to 65535; bytes CD AB give 43981.
  int Word(size_t offset) {
    std::string bytes = data();
    return static_cast<unsigned char>(bytes[offset]) |
           (static_cast<unsigned char>(bytes[offset + 1]) << 8);
  }
  int SignedWord(size_t offset) { return static_cast<int16_t>(Word(offset)); }
  // The statistics lines, from "Errors: " on.
  std::vector<std::string> Statistics() {
    std::string out = host.console().output();
    // Searching with the line break matches only at a line start, and + 1 skips it. Without a
    // match the result is empty.
    size_t at = out.find("\nErrors: ");
    std::vector<std::string> lines;
    std::istringstream rest(out.substr(at == std::string::npos ? out.size() : at + 1));
    for (std::string line; std::getline(rest, line);) lines.push_back(line);
    return lines;
  }
  // The statistics value printed after a 12-character label.
  long Printed(const std::string& label) {
    // The first line starting with the label wins. The size test makes sure there is text left for
    // stol; a label without a value fails the test but lets it run on with -1.
    for (const std::string& line : Statistics()) {
      if (line.rfind(label, 0) == 0 && line.size() > 12) return std::stol(line.substr(12));
    }
    ADD_FAILURE() << "no statistics line " << label;
    return -1;
  }
  // Offsets as a reader of the file finds them from the header.
  DataFileHeader Header() { return DecodeDataFileHeader(data()); }
  long WordsStart() { return Header().WordsStart(); }
  long ItemsStart() { return Header().ItemsStart(); }
  long NamesStart() { return Header().NamesStart(); }
  long MenuStart() { return Header().MenuStart(); }
  long TextStart() { return Header().TextStart(); }
  // The game parameters are k = 0, the third record, so item 5 starts 7 * 112 = 784 bytes into the
  // segment.
  size_t ItemAt(int k) { return static_cast<size_t>(ItemsStart() + long{kItemBytes} * (k + 2)); }
};

// Printed sizes include fill, so they add up to the next start: 84 + 940 = 1024 (4 * 256), + 320 =
// 1344 (12 * 112), + 960 = 2304 (9 * 256), + 270 = 2574 (117 * 22), + 132 = 2706 (33 * 82).
TEST(DataFileTest, WorkedExampleGivesTheSizesAndHeaderFields) {
  DataFileBuild build;
  build.AddNodes(10);
  build.state->vocabulary.DefineWord("LAMP", 12, 1);
  for (int n = 1; n <= 5; ++n) build.AddItem(n);
  build.SetNameArea(40);
  build.AddMenuEntry(100);
  build.AddMenuEntry(200);
  build.Run(DataFileBuild::Messages(30));

  EXPECT_EQ(build.Statistics(),
            (std::vector<std::string>{"Errors:     0", "Warnings:   0", "Word count: 1", "",
                                      "Data file structure:", "Segment     Size",
                                      "-------     ----", "Header      84", "Nodes       940",
                                      "Words       320", "Items       960", "Names       270",
                                      "Menu        132", "Text        2460", "Index       7942",
                                      "            ------", "Total       13108"}));
  ASSERT_EQ(build.data().size(), 13108u);
  // The header: NodesSizeHigh, ItemRecordCount, WordsSize, NamesSize, MenuSize, ItemsFill,
  // IndexSize, NodesSizeLow, TextSizeLow, TextSizeHigh; every other byte 0.
  const int fields[] = {0, 8, 320, 270, 132, 64, 7942, 1024, 2460, 0};
  // Five items give 8 records, as three come before item 1. ItemsFill is the 64 bytes after 8 *
  // 112 = 896; the printed 960 includes them.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(build.Word(36 + 2 * i), fields[i]) << i;
  EXPECT_EQ(build.data().substr(0, 36), std::string(36, '\0'));
  EXPECT_EQ(build.data().substr(56, 28), std::string(28, '\0'));
  // The segments where the header says they are.
  EXPECT_EQ(build.WordsStart(), 1024);
  EXPECT_EQ(build.data().substr(1024, 6), "\x0B\xFFLAMP");
  EXPECT_EQ(build.ItemsStart(), 1344);
  // The test sets none of these three parameters itself; they come from the highest numbers in the
  // tables.
  EXPECT_EQ(build.Word(1344 + kItemBytes * 2 + 2 * parameter_word::kHighestNode), 10);
  EXPECT_EQ(build.Word(1344 + kItemBytes * 2 + 2 * parameter_word::kHighestItemDefined), 5);
  EXPECT_EQ(build.Word(1344 + kItemBytes * 2 + 2 * parameter_word::kItems), 5);
  EXPECT_EQ(build.Word(1344 + kItemBytes * 7 + 2 * item_word::kBackLink), 5);
  EXPECT_EQ(build.NamesStart(), 2304);
  EXPECT_EQ(build.data().substr(2304, 4), "ABCD");
  EXPECT_EQ(build.data().substr(2304 + 40, 216), std::string(216, '\0'));
  EXPECT_EQ(build.MenuStart(), 2574);
  EXPECT_EQ(build.Word(2574), 100);
  EXPECT_EQ(build.Word(2574 + 22 + 20), 210);
  EXPECT_EQ(build.data().substr(2574 + 44, 22 + 66), std::string(88, '\0'));
  EXPECT_EQ(build.TextStart(), 2706);
  EXPECT_EQ(build.Word(2706), 1);
  EXPECT_EQ(build.data().substr(2706 + 3, 9), "Message 1");
  // Index entry 0 names message 1's record, counted in 82-byte units from the file start.
  EXPECT_EQ(build.Word(13108 - kIndexBytes), 2706 / kTextBytes + 1);
}

// Without nodes the header is filled out to one block, 84 + 172 = 256. Items then start at 336,
// names at 768, the menu at 1034 and the text at 1066.
TEST(DataFileTest, EmptyGameIsStillWrittenInFull) {
  DataFileBuild build;
  build.Run();
  std::string data = build.data();
  EXPECT_EQ(build.Printed("Nodes"), 172);
  EXPECT_EQ(build.Printed("Words"), 80);  // no records, only the fill to 112
  EXPECT_EQ(build.Printed("Items"), 336 + 96);
  EXPECT_EQ(build.Printed("Names"), 266);  // one block of zeros and its fill
  EXPECT_EQ(build.Printed("Menu"), 32);    // the terminator and its fill
  EXPECT_EQ(build.Printed("Text"), 0);
  EXPECT_EQ(build.Printed("Total"), static_cast<long>(data.size()));
  EXPECT_EQ(build.Word(38), 3);
  EXPECT_EQ(build.WordsStart(), 256);
  // The prompt "> " of GameParameters reaches the file.
  size_t parameters = static_cast<size_t>(build.ItemsStart()) + 2 * kItemBytes;
  EXPECT_EQ(build.Word(parameters + 2 * parameter_word::kPromptLength), 2);
  EXPECT_EQ(build.Word(parameters + 2 * parameter_word::kPromptFirst), '>');
  EXPECT_EQ(data.substr(static_cast<size_t>(build.NamesStart()), 256), std::string(256, '\0'));
  EXPECT_EQ(data.size() % kIndexBytes, 0u);
}

TEST(DataFileTest, NodesEndRoundsToTheNextBlock) {
  DataFileBuild build;
  build.AddNodes(2);
  build.Run();
  EXPECT_EQ(build.Word(50), 256);  // 3 records of 84 bytes, 4 zero bytes
  EXPECT_EQ(build.Printed("Nodes"), 172);
  // An exit that nothing has set keeps its default of -134, which Word would return as 65402.
  EXPECT_EQ(build.SignedWord(kNodeBytes * 2 + 2 * node_word::Exit(12)), -134);
}

// Length 0 still takes a block and 256 fills one exactly, while 257 needs a second. The fill to a
// multiple of 22 is at most 21 bytes.
TEST(DataFileTest, NameAreaBlocksFollowItsLength) {
  const struct {
    long length;
    long blocks;
  } cases[] = {{0, 1}, {1, 1}, {256, 1}, {257, 2}, {600, 3}};
  for (const auto& c : cases) {
    DataFileBuild build;
    build.SetNameArea(c.length);
    build.Run();
    long names = build.Printed("Names");
    EXPECT_GE(names, 256 * c.blocks) << c.length;
    EXPECT_LT(names, 256 * c.blocks + 22) << c.length;
    EXPECT_EQ(build.MenuStart() % 22, 0) << c.length;
    std::string area = build.data().substr(static_cast<size_t>(build.NamesStart()),
                                           static_cast<size_t>(256 * c.blocks));
    // With 600 of 768 bytes used the first zero is at 600; a full block of 256 has none.
    EXPECT_EQ(area.find('\0'),
              c.length < 256 * c.blocks ? static_cast<size_t>(c.length) : std::string::npos)
        << c.length;
  }
}

// Items 1 to 4 are defined, the deaths parameter is 6 and the highest number 10. The chain
// therefore starts at 7, runs through 8 and 9, and ends at 10, whose link is 0. Item 5 is
// undefined too but lies below the chain, so it stays zero.
TEST(DataFileTest, FreeItemChainRunsFromDeathsToItems) {
  DataFileBuild build;
  for (int n = 1; n <= 4; ++n) build.AddItem(n);
  ItemRecord& parameters = build.state->items.gameParameters();
  parameters.SetWord(parameter_word::kDeaths, 6);
  parameters.SetWord(parameter_word::kItems, 10);
  build.state->items.highestItemNumber = 10;
  build.Run();

  size_t items = static_cast<size_t>(build.ItemsStart());
  auto record = [&](int k) { return build.data().substr(build.ItemAt(k), 112); };
  auto link = [&](int k) { return build.Word(build.ItemAt(k) + 2 * item_word::kItemLink); };
  EXPECT_EQ(build.Word(38), 13);
  for (int k : {5, 6, 10}) EXPECT_EQ(record(k), std::string(112, '\0')) << k;
  for (int k : {7, 8, 9}) {
    EXPECT_EQ(link(k), k + 1) << k;
    std::string other = record(k);
    other[2 * item_word::kItemLink] = other[2 * item_word::kItemLink + 1] = '\0';
    EXPECT_EQ(other, std::string(112, '\0')) << k;
  }
  EXPECT_EQ(build.Word(items + 2 * kItemBytes + 2 * parameter_word::kItems), 10);
  EXPECT_EQ(build.Word(items + 2 * kItemBytes + 2 * parameter_word::kHighestItemDefined), 4);
}

// An ITEMS parameter beyond the item table: the chain goes on past 4096 in the file.
TEST(DataFileTest, ItemsParameterBeyondTheTableIsWrittenAsZeros) {
  DataFileBuild build;
  build.AddItem(1);
  build.state->items.highestItemNumber = 4100;
  build.Run();
  // 4100 items and the three records before item 1. The deaths parameter is not set here, so the
  // chain starts right after the last defined item, at 2.
  EXPECT_EQ(build.Word(38), 4103);
  size_t items = static_cast<size_t>(build.ItemsStart());
  auto link = [&](int k) { return build.Word(build.ItemAt(k) + 2 * item_word::kItemLink); };
  EXPECT_EQ(link(2), 3);
  for (int k = 4096; k <= 4099; ++k) EXPECT_EQ(link(k), k + 1) << k;
  EXPECT_EQ(build.data().substr(items + kItemBytes * 4102, kItemBytes),
            std::string(kItemBytes, '\0'));
  EXPECT_EQ(build.Printed("Total"), static_cast<long>(build.data().size()));
}

// Items 2 to 5 are spare, and memory runs out while they are handled. The message takes its line
// from position, the error is counted, and the program is left through ProgramExit.
TEST(DataFileTest, NoMemoryForASpareItemEndsTheProgram) {
  DataFileBuild build;
  build.AddItem(1);
  build.state->items.highestItemNumber = 5;
  build.state->position.lineNumber = 42;
  build.host.memory().FailAt(2);
  EXPECT_THROW(WriteDataSegments(*build.state), ProgramExit);
  EXPECT_NE(build.host.console().output().find("?Not enough memory at line 42\n"),
            std::string::npos);
  EXPECT_EQ(build.state->diagnostics.errorCount, 1);
}

// A time, day or season turns on bit 128 of the switches, and weather bit 512. The first case
// writes 0 to word 0, the switches themselves, and shows that neither bit appears unasked.
TEST(DataFileTest, GameParametersAreCompletedBeforeTheItems) {
  const struct {
    int word;
    int value;
    int switches;
  } cases[] = {{0, 0, 0},
               {parameter_word::kTime, 720, 128},
               {parameter_word::kDay, 3, 128},
               {parameter_word::kSeason, 2, 128},
               {parameter_word::kWeather, 1, 512}};
  for (const auto& c : cases) {
    DataFileBuild build;
    build.state->items.gameParameters().SetWord(c.word, static_cast<int16_t>(c.value));
    build.AddNodes(3);
    build.Run();
    size_t parameters = static_cast<size_t>(build.ItemsStart()) + 2 * kItemBytes;
    EXPECT_EQ(build.Word(parameters), c.switches) << c.word;
    EXPECT_EQ(build.Word(parameters + 2 * parameter_word::kHighestNode), 3) << c.word;
  }
}

// -32768 is the top bit alone. The characters gain 5, 6 and 7 in turn, so 97, 98, 99 become 102,
// 104, 106. Run reads the switches after the segment step, so the bit must survive it.
TEST(DataFileTest, DecryptSwitchAfterCompletionScramblesTheText) {
  DataFileBuild build;
  build.state->items.gameParameters().SetWord(parameter_word::kSwitches, -32768);
  build.Run("1,abc\r\n");
  size_t text = static_cast<size_t>(build.TextStart());
  EXPECT_EQ(build.data().substr(text + 3, 3), "fhj");  // 102, 104, 106
}

// Twelve words of 30 letters need two records. The one in olderRecords is written first and takes
// seven words, so the second begins with the eighth, H.
TEST(DataFileTest, WordRecordsAreWrittenOldestFirstWithZerosAfterTheirLength) {
  DataFileBuild build;
  Vocabulary& vocabulary = build.state->vocabulary;
  for (int i = 0; i < 12; ++i) {
    vocabulary.DefineWord(std::string(30, static_cast<char>('A' + i)), 1, 1);
  }
  ASSERT_EQ(vocabulary.olderRecords().size(), 1u);
  build.Run();
  std::string data = build.data();
  EXPECT_EQ(build.Printed("Word count"), 12);
  EXPECT_EQ(build.Word(40), 528);  // 2 records from 256 on, 16 bytes to a multiple of 112
  size_t words = static_cast<size_t>(build.WordsStart());
  // The literal is split because A is a hex digit and would be read as part of the escape.
  EXPECT_EQ(data.substr(words + 1, 2),
            "\xFF"
            "A");
  EXPECT_EQ(data.substr(words + 257, 2), "\xFF" + std::string(1, static_cast<char>('A' + 7)));
  size_t used = static_cast<unsigned char>(data[words + 256]);
  EXPECT_EQ(data.substr(words + 256 + 1 + used, 255 - used), std::string(255 - used, '\0'));
}

// Words, Names and Menu sizes are 16-bit header fields; a segment that does not fit is an
// error of the compile, and the file is still complete.
TEST(DataFileTest, SegmentTooLargeForItsHeaderFieldIsAnError) {
  struct Case {
    const char* segment;
    void (*fill)(DataFileBuild&);
  };
  // Each case passes 65535: 65281 name bytes need 256 blocks, which is 65536 bytes, and 2979 menu
  // entries of 22 bytes are 65538. The 1300 words differ in their last four digits, so none
  // repeats another.
  const Case cases[] = {{"Words",
                         [](DataFileBuild& b) {
                           for (int i = 0; i < 1300; ++i) {
                             std::string word = std::string(36, 'W') + std::to_string(1000 + i);
                             b.state->vocabulary.DefineWord(word, 1, 1);
                           }
                         }},
                        {"Names", [](DataFileBuild& b) { b.SetNameArea(65281); }},
                        {"Menu", [](DataFileBuild& b) {
                           for (int i = 0; i < 2979; ++i) b.AddMenuEntry(i);
                         }}};
  for (const Case& c : cases) {
    DataFileBuild build;
    c.fill(build);
    build.Run();
    long size = build.Printed(c.segment);
    EXPECT_GT(size, 65535) << c.segment;
    std::string message = std::string("?") + c.segment +
                          " segment too large for the data file header - " + std::to_string(size) +
                          " bytes\n";
    EXPECT_NE(build.host.console().output().find(message), std::string::npos) << c.segment;
    EXPECT_EQ(build.Statistics()[0], "Errors:     1") << c.segment;
    // The statistics still match the file length, so the error does not cut the writing short.
    EXPECT_EQ(build.Printed("Total"), static_cast<long>(build.data().size())) << c.segment;
  }
}

// 255 * 256 is 65280, and at most 21 bytes of fill keep the size below 65536. Word is unsigned, so
// the comparison holds above 32767.
TEST(DataFileTest, SizesJustBelowTheLimitAreAccepted) {
  DataFileBuild build;
  build.SetNameArea(65280);  // 255 blocks and their fill
  build.Run();
  EXPECT_EQ(build.Statistics()[0], "Errors:     0");
  EXPECT_EQ(build.Word(42), build.Printed("Names"));
}

// Run adds to the counts already in diagnostics, so errors and warnings found before it stay in
// the printed totals.
TEST(DataFileTest, ErrorsAndWarningsOfTheWholeCompileAreCounted) {
  DataFileBuild build;
  build.state->diagnostics.errorCount = 3;
  build.state->diagnostics.warningCount = 2;
  build.state->diagnostics.noWarnings = true;
  build.Run("1,a\r\n\r\n2,b\r\n");  // the blank line is not counted under NoWarnings
  EXPECT_EQ(build.Statistics()[0], "Errors:     3");
  EXPECT_EQ(build.Statistics()[1], "Warnings:   2");
}

}  // namespace
}  // namespace zyk
