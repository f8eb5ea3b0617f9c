// Whole compiles through the zyk binary whose data files are checked field by field: the
// worked example from a real source, the example game, the spare item chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/data_file_format.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::ReadExample;
using zyk::testing::RunZyk;
using zyk::testing::TempDir;

// The data file of one compile and the console lines of its statistics.
struct Compiled {
  std::string output;
  std::string data;

  int Word(long offset) const {
    size_t at = static_cast<size_t>(offset);
    return static_cast<unsigned char>(data.at(at)) |
           (static_cast<unsigned char>(data.at(at + 1)) << 8);
  }
  int SignedWord(long offset) const { return static_cast<int16_t>(Word(offset)); }
  // The value printed after a statistics label.
  std::string Printed(const std::string& label) const {
    std::string key = "\n" + label;
    key.append(13 - key.size(), ' ');
    size_t at = output.find(key);
    if (at == std::string::npos) return "(missing)";
    size_t start = at + key.size();
    return output.substr(start, output.find('\n', start) - start);
  }
  // Segment starts as the game finds them from the header.
  DataFileHeader Header() const { return DecodeDataFileHeader(data); }
  long WordsStart() const { return Header().WordsStart(); }
  long ItemsStart() const { return Header().ItemsStart(); }
  long Item(int k) const { return ItemsStart() + long{kItemBytes} * (k + 2); }
  long NamesStart() const { return Header().NamesStart(); }
  long MenuStart() const { return Header().MenuStart(); }
  long TextStart() const { return Header().TextStart(); }
  long IndexStart() const { return static_cast<long>(data.size()) - kIndexBytes; }
};

Compiled Compile(const TempDir& dir, const std::string& base) {
  auto run = RunZyk(dir, {"C", base}, "\n\n");
  EXPECT_EQ(run.status, 0);
  return {run.output, dir.Read(base + ".DAT")};
}

// 10 nodes, one Words record, 5 items with a name area of 40 bytes, 2 menu entries and 30
// text records.
TEST(DataFileEndToEndTest, WorkedExampleFromASource) {
  TempDir dir;
  std::string source =
      "DEFINE WORDS ;\nGET 20 VERB ;\n"
      "DEFINE MAP\n";
  for (int n = 1; n <= 10; ++n) {
    source += std::to_string(n) + " N = " + std::to_string(n % 10 + 1) + " ;\n";
  }
  source +=
      "DEFINE ITEMS ;\n"
      "LAMP RUSTY LAMP 1 LOCATION = 1 ;\n"
      "KEY GOLD KEY 2 LOCATION = 2 ;\n"
      "BOOK OLD BOOK 3 LOCATION = 3 ;\n"
      "COIN SILVER COIN 4 LOCATION = 4 ;\n"
      "BAT 5 LOCATION = 5 ;\n"
      "DEFINE MENU\n"
      "GET 0 0 0 0 0 0 10 0 0 ;\n"
      "GET 1 2 3 4 5 6 11 KEY 2 SINGLE_DIRECT ;\n";
  std::string text;
  for (int m = 1; m <= 30; ++m) {
    text += std::to_string(m) + ",Message number " + std::to_string(m) + "\r\n";
  }
  dir.Write("GAME.FNS", source);
  dir.Write("GAME.TXT", text);
  Compiled game = Compile(dir, "GAME");

  EXPECT_NE(game.output.find("\nErrors:     0\nWarnings:   0\nWord count: 6\n\n"
                             "Data file structure:\nSegment     Size\n-------     ----\n"
                             "Header      84\nNodes       940\nWords       320\n"
                             "Items       960\nNames       270\nMenu        132\n"
                             "Text        2460\nIndex       7942\n            ------\n"
                             "Total       13108\n"),
            std::string::npos)
      << game.output;
  ASSERT_EQ(game.data.size(), 13108u);
  const int fields[] = {0, 8, 320, 270, 132, 64, 7942, 1024, 2460, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(game.Word(36 + 2 * i), fields[i]) << i;
  EXPECT_EQ(game.data.substr(0, 36), std::string(36, '\0'));
  EXPECT_EQ(game.data.substr(56, 28), std::string(28, '\0'));
  EXPECT_EQ(game.data.substr(static_cast<size_t>(game.NamesStart()), 40),
            "RUSTY LAMPGOLD KEYOLD BOOKSILVER COINBAT");
  EXPECT_EQ(game.Word(game.Item(0) + 2 * 5), 10);   // highest node
  EXPECT_EQ(game.Word(game.Item(0) + 2 * 16), 5);   // highest item defined
  EXPECT_EQ(game.Word(game.Item(5) + 2 * 44), 3);   // BAT's name length
  EXPECT_EQ(game.Word(game.Item(5) + 2 * 51), 37);  // and position
  long menu = game.MenuStart();
  EXPECT_EQ(game.Word(menu + 22 + 2 * 7), 11);
  EXPECT_EQ(game.Word(menu + 22 + 2 * 8), 2);  // KEY, the noun of item 2
  EXPECT_EQ(game.Word(menu + 22 + 2 * 10), 4);
  EXPECT_EQ(game.data.substr(static_cast<size_t>(menu + 44), 22), std::string(22, '\0'));
  EXPECT_EQ(game.Word(game.TextStart() + 82 * 29), 30);
  EXPECT_EQ(game.Word(game.IndexStart()), game.TextStart() / 82 + 1);
  EXPECT_EQ(game.Word(game.IndexStart() + 2 * 3), game.TextStart() / 82 + 30);
}

// The example game shipped in examples/ compiles cleanly by the README's command.
TEST(DataFileEndToEndTest, ExampleGameCompilesWithoutErrors) {
  TempDir dir;
  dir.Write("CAVE.FNS", ReadExample("CAVE.FNS"));
  dir.Write("CAVE.TXT", ReadExample("CAVE.TXT"));
  Compiled game = Compile(dir, "CAVE");
  EXPECT_NE(game.output.find("\nErrors:     0\nWarnings:   0\n"), std::string::npos) << game.output;
  EXPECT_EQ(game.Printed("Total"), std::to_string(game.data.size()));

  // Header: 6 nodes, items -2..12.
  EXPECT_EQ(game.WordsStart(), 768);
  EXPECT_EQ(game.Word(38), 15);

  // Node 1: LIGHT FOREST, a land place, message 1, exits N 2 and E 3, the player first.
  long node1 = 84;
  EXPECT_EQ(game.Word(node1 + 2 * 2), 1 | (1 << 13));
  EXPECT_EQ(game.Word(node1 + 2 * 4), 3);
  EXPECT_EQ(game.Word(node1 + 2 * 13), 1);
  EXPECT_EQ(game.Word(node1 + 2 * 14), 2);  // NODE_POINTS from the parameters
  EXPECT_EQ(game.Word(node1 + 2 * 16), 1);
  EXPECT_EQ(game.Word(node1 + 36), 2);
  EXPECT_EQ(game.Word(node1 + 36 + 2 * 2), 3);
  EXPECT_EQ(game.SignedWord(node1 + 36 + 2 * 11), -134);
  // Node 5: the starred exit down to node 6.
  long node5 = kNodeBytes * 5;
  EXPECT_EQ(game.Word(node5 + 36 + 2 * 5), 6);
  EXPECT_EQ(game.Word(node5 + 2 * 12), 1 << 6);

  // GameParameters: VERBOSE, DATE (TIME, DAY, SEASON given) and the WEATHER bit.
  long parameters = game.Item(0);
  EXPECT_EQ(game.Word(parameters), 8 | 128 | 512);
  EXPECT_EQ(game.Word(parameters + 2 * 1), 600);
  EXPECT_EQ(game.Word(parameters + 2 * 3), 1);
  EXPECT_EQ(game.Word(parameters + 2 * 4), 1);
  EXPECT_EQ(game.Word(parameters + 2 * 5), 6);
  EXPECT_EQ(game.Word(parameters + 2 * 16), 8);
  EXPECT_EQ(game.Word(parameters + 2 * 18), 12);
  EXPECT_EQ(game.Word(parameters + 2 * 19), 16);
  EXPECT_EQ(game.Word(parameters + 2 * 20), 10);
  EXPECT_EQ(game.Word(parameters + 2 * 21), 'W');
  EXPECT_EQ(game.Word(parameters + 2 * 37), 40);
  EXPECT_EQ(game.Word(game.Item(-2)), 10);
  EXPECT_EQ(game.Word(game.Item(-2) + 4), 25);  // SCORING(1) is word 2

  // Items: the player at node 1 followed by the lamp; the coin inside and the sword on
  // the chest; the spare items 9..11 chained up to 12.
  EXPECT_EQ(game.Word(game.Item(1) + 2 * 16) & 1, 1);
  EXPECT_EQ(game.Word(game.Item(1) + 2 * 49), 2);
  EXPECT_EQ(game.Word(game.Item(4) + 2 * 37), 5);
  EXPECT_EQ(game.Word(game.Item(4) + 2 * 48), 8);
  for (int k = 9; k <= 11; ++k) EXPECT_EQ(game.Word(game.Item(k) + 2 * 19), k + 1) << k;
  EXPECT_EQ(game.data.substr(static_cast<size_t>(game.Item(12)), 112), std::string(112, '\0'));
  EXPECT_EQ(game.data.substr(static_cast<size_t>(game.NamesStart()), 18), "YOURSELFBRASS LAMP");

  // Menu: GET with routine 10 and SINGLE_DIRECT CHECK_LIGHT; OPEN CHEST ... KEY.
  long menu = game.MenuStart();
  EXPECT_EQ(game.Word(menu), 20);
  EXPECT_EQ(game.Word(menu + 2 * 7), 10);
  EXPECT_EQ(game.Word(menu + 2 * 10), 4 | 32);
  EXPECT_EQ(game.Word(menu + 44 + 2), 4);
  EXPECT_EQ(game.Word(menu + 44 + 2 * 8), 3);
  EXPECT_EQ(game.data.substr(static_cast<size_t>(menu + 5 * 22), 22), std::string(22, '\0'));

  // Text: message 1 has a continuation line; .FIRST and .ITEMS messages follow.
  long text = game.TextStart();
  EXPECT_EQ(game.Word(text), 1);
  EXPECT_EQ(game.Word(text + 82), 1);
  EXPECT_EQ(game.Word(text + 82 * 7), 8192);
  EXPECT_EQ(game.Word(text + 82 * 11), 12288);
  EXPECT_EQ(game.Word(game.IndexStart()), text / 82 + 1);
  EXPECT_EQ(game.Word(game.IndexStart() + 2 * 819), text / 82 + 8);
  EXPECT_EQ(game.Word(game.IndexStart() + 2 * 1228), text / 82 + 12);
}

// ITEMS = 10 and DEATHS = 6 with items 1..4: items 7, 8, 9 form the spare chain.
TEST(DataFileEndToEndTest, FreeItemChainFromASource) {
  TempDir dir;
  dir.Write("GAME.FNS",
            "DEFINE PARAMETERS\nITEMS = 10 ;\nDEATHS = 6 ;\n"
            "DEFINE MAP\n1 N = 1 ;\n"
            "DEFINE ITEMS ;\nA 1 LOCATION = 1 ;\nB 2 LOCATION = 1 ;\nC 3 LOCATION = 1 ;\n"
            "D 4 LOCATION = 1 ;\n");
  dir.Write("GAME.TXT", "1,x\r\n");
  Compiled game = Compile(dir, "GAME");
  EXPECT_NE(game.output.find("\nErrors:     0\n"), std::string::npos) << game.output;
  EXPECT_EQ(game.Word(38), 13);
  for (int k : {5, 6, 10}) {
    EXPECT_EQ(game.data.substr(static_cast<size_t>(game.Item(k)), 112), std::string(112, '\0'))
        << k;
  }
  for (int k : {7, 8, 9}) EXPECT_EQ(game.Word(game.Item(k) + 2 * 19), k + 1) << k;
  EXPECT_EQ(game.Word(game.Item(0) + 2 * 18), 10);
  EXPECT_EQ(game.Word(game.Item(0) + 2 * 16), 4);
  EXPECT_EQ(game.Word(game.Item(0) + 2 * 17), 6);
}

}  // namespace
}  // namespace zyk
