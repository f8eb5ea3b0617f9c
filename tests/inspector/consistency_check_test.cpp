// --check: each kind of finding on a small game made for it (compiled, and for the structural
// kinds damaged afterwards), and nothing on a clean game.
#include "inspector/consistency_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"
#include "inspector/item_chains.h"
#include "inspector_fixture.h"

namespace zyk::inspector {
namespace {

using zyk::testing::CompileDataFile;

// A clean game: two nodes that lead to each other, a player, a lamp with a description.
struct Game {
  // The two exits lead both ways, and MESSAGE(0) of each node names a message that `text` defines.
  // A case that adds node 3 gives it one deliberate fault by appending a line here.
  std::string map = "1 MESSAGE(0) = 1 N = 2 ;\n2 MESSAGE(0) = 2 S = 1 ;\n";
  // Item 1 is the player and stands at node 1, where the search for reachable nodes starts. Item
  // 2's DESCRIPTION = 1 means entry 1 after .ITEMS in `text`, not message 1.
  std::string items =
      "ME YOURSELF 1 PLAYER LOCATION = 1 ;\nLAMP BRASS LAMP 2 LOCATION = 2 DESCRIPTION = 1 ;\n";
  // Empty unless a case needs it. Like the other source parts, a value must end in a newline,
  // because Source() puts the next DEFINE straight after it.
  std::string parameters;
  std::string text = "1,Here.\r\n2,There.\r\n.ITEMS\r\n1,A brass lamp.\r\n";

  std::string Source() const {
    return "DEFINE PARAMETERS\n" + parameters + "DEFINE WORDS ;\nGO 1 VERB ;\nDEFINE MAP\n" + map +
           "DEFINE ITEMS ;\n" + items + "DEFINE MENU\nGO 0 0 0 0 0 0 1 0 0 ;\n";
  }
};

// Stores `value` low byte first without changing the length, so 7 becomes the bytes 07 00. Both
// `at` and `at + 1` must lie inside `bytes`.
void PutWord(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The file offset of segment `name` in `bytes`.
size_t SegmentStart(const std::string& bytes, const char* name) {
  // The bytes must still decode, and `name` must be a segment the file has, as the result is
  // dereferenced unchecked. A damage function therefore asks for its offset before it alters
  // anything.
  GameData game = DecodeDataFile(bytes);
  return static_cast<size_t>(game.FindSegment(name)->offset);
}

// A case acts on the source before compiling, on the compiled bytes afterwards, or on neither. A
// nullptr leaves that step out.
struct CheckCase {
  const char* name;
  std::function<void(Game&)> change;         // to the source
  std::function<void(std::string&)> damage;  // to the compiled file
  std::string expected;                      // part of one finding; "" for none
};

// ctest and failure messages name the case, not its bytes.
void PrintTo(const CheckCase& tested, std::ostream* out) { *out << tested.name; }

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, FindsWhatTheFixtureIsMadeFor) {
  const CheckCase& test = GetParam();
  Game game;
  if (test.change) test.change(game);
  std::string bytes = CompileDataFile(game.Source(), game.text);
  if (test.damage) test.damage(bytes);
  GameData decoded = DecodeDataFile(bytes);
  std::vector<std::string> findings = CheckDataFile(decoded);
  // The map's count of the items at a node agrees with the chain, broken or not.
  for (const NodeRecord& node : decoded.nodes) {
    EXPECT_EQ(NodeItemCount(decoded, node), NodeItems(decoded, node).items.size()) << node.number;
  }
  std::string all;
  for (const std::string& finding : findings) all += finding + "\n";
  if (test.expected.empty()) {
    EXPECT_EQ(all, "");
  } else {
    EXPECT_NE(all.find(test.expected), std::string::npos) << all;
  }
}

const CheckCase kCases[] = {
    {"CleanGame", nullptr, nullptr, ""},
    // Structural faults.
    {"HeaderDisagreesWithTheFile", nullptr, [](std::string& b) { b += std::string(2, '\0'); },
     "Header at offset 36: the header's sizes add up to"},
    {"SegmentPastTheEnd", nullptr, [](std::string& b) { b.resize(b.size() - 7000); },
     "Index at offset"},
    {"TextRecordFixedBytes", nullptr, [](std::string& b) { b[SegmentStart(b, "Text") + 81] = 'x'; },
     "the bytes after its text are not 0"},
    {"ItemWordAlwaysZero", nullptr,
     [](std::string& b) { PutWord(b, SegmentStart(b, "Items") + kItemBytes * 4 + 104, 7); },
     "item #2: word 52, always 0, holds 7"},
    {"NodeMarkBits", nullptr, [](std::string& b) { PutWord(b, 84 + 24, 1); },
     "node 1: star marks on bits that name no direction"},
    {"WordsRecordDoesNotDecode", nullptr,
     [](std::string& b) { b[SegmentStart(b, "Words") + 4] = 'X'; },
     "Words record 0: an entry does not decode"},
    {"IndexEntryWrong", nullptr, [](std::string& b) { PutWord(b, b.size() - kIndexBytes, 1); },
     "entry 0 (messages 0 to 9) is 1"},
    {"NodeChainLoops", [](Game& g) { g.items += "ROPE 3 LOCATION = 2 POINTER = 3 ;\n"; }, nullptr,
     "node 2: its item chain (FirstItem, POINTER) loops: it comes back to item #3"},
    {"NodeChainLeavesTheItemTable",
     [](Game& g) { g.items = "ME YOURSELF 1 PLAYER LOCATION = 1 POINTER = 40 ;\n"; }, nullptr,
     "node 1: its item chain (FirstItem, POINTER) leaves the item table: item #40"},
    {"NounChainLoops",
     [](Game& g) {
       g.items += "ROPE 3 LOCATION = 2 NEXT_ITEM = 4 ;\nCORD 4 LOCATION = 2 NEXT_ITEM = 3 ;\n";
     },
     nullptr, "NEXT_ITEM chain loops"},
    {"RelationListLeavesTheItemTable",
     [](Game& g) { g.items += "BOX 3 LOCATION = 2 ;\nCOIN 4 CONTAINED = 3 POINTER = 30 ;\n"; },
     nullptr,
     "item #3 (BOX): its CONTAINED list (CONTAINED_LINK, POINTER) leaves the item table: item #30"},
    // Author mistakes.
    {"ExitToANodeWithoutRecord", [](Game& g) { g.map += "3 S = 1 E = 9 ;\n"; }, nullptr,
     "node 3: exit E leads to node 9, which has no record"},
    {"ExitToADefaultRecord", [](Game& g) { g.map += "4 N = 3 S = 2 ;\n"; }, nullptr,
     "node 4: exit N leads to node 3, which has only the default record"},
    {"NodeMessageWithoutText", [](Game& g) { g.map += "3 MESSAGE(1) = 77 S = 1 ;\n"; }, nullptr,
     "node 3: MESSAGE(1) names message 77, which has no text"},
    {"ItemDescriptionWithoutText",
     [](Game& g) { g.items += "ROPE 3 LOCATION = 2 DESCRIPTION = 5 ;\n"; }, nullptr,
     "item #3 (ROPE): DESCRIPTION 5 names message 12292, which has no text"},
    {"UnreachableNode", [](Game& g) { g.map += "3 MESSAGE(0) = 1 N = 1 ;\n"; }, nullptr,
     "node 3: no exit reaches it from the players' starting nodes"},
    {"NoPlayer", [](Game& g) { g.items = "LAMP BRASS LAMP 2 LOCATION = 2 DESCRIPTION = 1 ;\n"; },
     nullptr, "players: no player stands at a node"},
    {"ItemOnNoChain",
     [](Game& g) {
       g.parameters = "ITEMS = 10 ;\n";
       g.items += "COIN 3 CONTAINED = 8 ;\n";
     },
     nullptr, "item #3 (COIN): on no chain"},
    // Text saved as UTF-8: each line that holds a multi-byte sequence, and no other.
    {"Utf8TextInAMessageLine",
     [](Game& g) { g.text = "1,Here.\r\n1,Caf\xC3\xA9 5 \xE2\x82\xAC\r\n2,There.\r\n"; }, nullptr,
     "message 1 line 2: UTF-8 text, the game shows its bytes"},
    {"Latin1TextIsNoUtf8",
     [](Game& g) {
       // A lone 8-bit letter, a lead byte without its continuation, an overlong form.
       g.text = "1,Caf\xE9.\r\n2,\xC3 and \xE2\x82.\r\n2,\xC0\xA9\r\n.ITEMS\r\n1,A lamp.\r\n";
     },
     nullptr, ""},
};

// The case name becomes part of the test's name, so it must be unique in kCases and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, CheckTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zyk::inspector
