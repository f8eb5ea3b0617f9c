// Round trip: games compiled by zyk and read back by zykinfo --json give what their source
// says: every node's exits, every word with its value and bits, every item's name and
// location, every message's text. Generated games (tools/gen_game.py, several scales and
// seeds, which also writes what its source says) and the example game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using nlohmann::json;
using zyk::testing::RunZyk;
using zyk::testing::RunZykInfo;
using zyk::testing::SourceDir;
using zyk::testing::TempDir;

// What a source says, in the form gen_game.py --expect writes it.
struct Expected {
  // Keyed by node number; ExpectRoundTrip compares the size of this map with the document's node
  // count, so every node needs an entry here.
  std::map<int, std::map<std::string, int>> exits;       // node -> direction -> value
  // A vector and not a map: the order is part of what is compared, and a word may appear more than
  // once.
  std::vector<std::tuple<std::string, int, int>> words;  // word, value, bits, in order
  std::map<int, std::pair<std::string, int>> items;      // item -> name, location
  std::map<int, std::string> messages;                   // number -> text, lines joined
};

// Turns the generator's JSON into Expected. JSON object keys are strings, so node, item and
// message numbers go through std::stoi, which throws on anything but a number. The document is
// const, and nlohmann leaves reading an absent key of a const object undefined, so all four
// sections must be present.
Expected FromGenerator(const json& document) {
  Expected expected;
  for (const auto& [node, exits] : document["nodes"].items()) {
    // The entry for a node is made by its first exit. A node listed with no exits would get none,
    // and the node counts would then differ.
    for (const auto& [direction, value] : exits.items())
      expected.exits[std::stoi(node)][direction] = value;
  }
  for (const auto& word : document["words"]) expected.words.emplace_back(word[0], word[1], word[2]);
  for (const auto& [item, entry] : document["items"].items()) {
    expected.items[std::stoi(item)] = {entry[0], entry[1]};
  }
  for (const auto& [number, text] : document["messages"].items())
    expected.messages[std::stoi(number)] = text;
  return expected;
}

// A non-zero status is recorded but does not stop here: the output is still parsed, and output
// that is not JSON throws, which also fails the test.
json InfoJson(const TempDir& dir, const std::string& name) {
  testing::ZykRun run = RunZykInfo(dir, {"--json", name});
  EXPECT_EQ(run.status, 0) << run.errors;
  return json::parse(run.output);
}

// Compares section by section: first the counts, then each entry. The counts catch what the
// lookups alone would miss, such as an expected node that the document leaves out. An ASSERT that
// fails returns from this function, so the later sections are then not compared.
void ExpectRoundTrip(const Expected& expected, const json& document) {
  ASSERT_EQ(document["nodes"].size(), expected.exits.size());
  for (const json& node : document["nodes"]) {
    int number = node["number"];
    // A node number the source does not have makes at() throw. The directions compared are those
    // in the expectation; other keys under the document's exits are not looked at.
    for (const auto& [direction, value] : expected.exits.at(number)) {
      EXPECT_EQ(node["exits"][direction], value) << "node " << number << " exit " << direction;
    }
  }
  // Must be an ASSERT: the loop below uses one index for both lists.
  ASSERT_EQ(document["words"].size(), expected.words.size());
  for (size_t k = 0; k < expected.words.size(); ++k) {
    const json& word = document["words"][k];
    EXPECT_EQ(word["word"], std::get<0>(expected.words[k])) << "word " << k;
    EXPECT_EQ(word["value"], std::get<1>(expected.words[k])) << std::get<0>(expected.words[k]);
    EXPECT_EQ(word["bits"], std::get<2>(expected.words[k])) << std::get<0>(expected.words[k]);
  }
  // Finds items by number, with spare ones left out so that the count matches the source. The
  // pointers refer into document, which outlives this map.
  std::map<int, const json*> items;
  for (const json& item : document["items"]) {
    if (!item["spare"]) items[item["number"]] = &item;
  }
  ASSERT_EQ(items.size(), expected.items.size());
  for (const auto& [number, nameAndLocation] : expected.items) {
    // Stops before the lookups below: operator[] on an absent number would insert a null pointer,
    // and the next line would dereference it.
    ASSERT_TRUE(items.count(number)) << "item " << number;
    EXPECT_EQ((*items[number])["name"], nameAndLocation.first) << "item " << number;
    EXPECT_EQ((*items[number])["location"], nameAndLocation.second) << "item " << number;
  }
  ASSERT_EQ(document["messages"].size(), expected.messages.size());
  for (const json& message : document["messages"]) {
    int number = message["number"];
    ASSERT_TRUE(expected.messages.count(number)) << "message " << number;
    EXPECT_EQ(message["text"], expected.messages.at(number)) << "message " << number;
  }
}

// The scale stays text, so the generator, the failure message and the test name all start from the
// same spelling.
struct Generated {
  const char* scale;
  int seed;
};

// ctest and failure messages name the case, not its bytes.
void PrintTo(const Generated& tested, std::ostream* out) {
  *out << "scale " << tested.scale << ", seed " << tested.seed;
}

class GeneratedRoundTripTest : public ::testing::TestWithParam<Generated> {};

// The expectation comes from the generator and not from the compiler, so a mistake in either zyk's
// writing or zykinfo's reading shows as a difference.
TEST_P(GeneratedRoundTripTest, JsonGivesBackWhatTheSourceSays) {
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  TempDir dir;
  ASSERT_TRUE(testing::GenerateGame(dir, GetParam().scale, "GAME",
                                    {"--seed", std::to_string(GetParam().seed), "--expect",
                                     (dir.path() / "EXPECT.JSON").string()}));
  testing::ZykRun compile = RunZyk(dir, {"C", "GAME"}, "\n\n");
  // Success is read from the compiler's report, with its exact spacing, and not from the exit
  // status.
  ASSERT_NE(compile.output.find("Errors:     0"), std::string::npos) << compile.output;
  ExpectRoundTrip(FromGenerator(json::parse(dir.Read("EXPECT.JSON"))), InfoJson(dir, "GAME"));
}

INSTANTIATE_TEST_SUITE_P(Games, GeneratedRoundTripTest,
                         ::testing::Values(Generated{"0.01", 1}, Generated{"0.05", 2},
                                           Generated{"0.125", 1988}, Generated{"0.25", 3},
                                           Generated{"1", 4}),
                         [](const ::testing::TestParamInfo<Generated>& param) {
                           // A GoogleTest name may hold only letters, digits and underscores, so
                           // the point is replaced: scale 0.125 with seed 1988 becomes
                           // Scale0_125Seed1988.
                           std::string scale = param.param.scale;
                           for (char& c : scale) c = c == '.' ? '_' : c;
                           return "Scale" + scale + "Seed" + std::to_string(param.param.seed);
                         });

// The example game's source, as a reader of CAVE.FNS and CAVE.TXT sees it.
Expected ExampleGame() {
  Expected expected;
  // What the document shows for a direction that the source leaves out. Node 2 gives S and D, so
  // its N stays 0 and its U stays -112.
  const std::map<std::string, int> kDefault = {
      {"N", 0},     {"S", 0},     {"E", 0},     {"W", 0},     {"U", -112},  {"D", -112},
      {"NE", -112}, {"NW", -112}, {"SE", -112}, {"SW", -112}, {"EN", -133}, {"EX", -134}};
  // The position gives the node: the first entry is node 1 and the last is node 6.
  const std::vector<std::map<std::string, int>> kGiven = {
      {{"N", 2}, {"E", 3}}, {{"S", 1}, {"D", 4}}, {{"W", 1}},
      {{"U", 2}, {"E", 5}}, {{"W", 4}, {"D", 6}}, {{"U", 5}}};
  for (size_t n = 0; n < kGiven.size(); ++n) {
    // The defaults go in first, since the loop below only overwrites the directions that are
    // given.
    expected.exits[static_cast<int>(n) + 1] = kDefault;
    for (const auto& [direction, value] : kGiven[n])
      expected.exits[static_cast<int>(n) + 1][direction] = value;
  }
  // The WORDS section: word, value, modifiers; then the item nouns (NOUN, 1).
  const std::map<std::string, int> kBits = {
      {"NOUN", 0x1},          {"VERB", 0x2},           {"ADJECTIVE", 0x8},
      {"PREPOSITION", 0x40},  {"INTERROGATIVE", 0x80}, {"STAND-ALONE", 0x100},
      {"CONJUNCTION", 0x200}, {"IGNORE", 0x800},       {"COMMAND", 0x2000},
      {"REPEAT", 0x8002},     {"TERMINATE", 0xFFFF}};
  std::istringstream source(testing::ReadExample("CAVE.FNS"));
  std::string line;
  bool inWords = false;
  while (std::getline(source, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A DEFINE line either opens the words section or closes it; the next line then skips the
    // DEFINE line itself, along with blank lines and those starting with @.
    if (line.rfind("DEFINE", 0) == 0) inWords = line.rfind("DEFINE WORDS", 0) == 0;
    if (!inWords || line.empty() || line[0] == '@' || line.rfind("DEFINE", 0) == 0) continue;
    std::istringstream tokens(line);
    std::string word, token;
    int value = 0, bits = 0;
    tokens >> word >> value;
    // Plain modifiers add up: VERB COMMAND gives 0x2 | 0x2000 = 0x2002. A value above 0x7FFF
    // replaces what was gathered, so REPEAT after VERB gives 0x8002. A modifier missing from kBits
    // throws.
    while (tokens >> token && token != ";")
      bits = kBits.at(token) > 0x7FFF ? kBits.at(token) : bits | kBits.at(token);
    expected.words.emplace_back(word, value, bits);
  }
  const std::vector<std::tuple<std::string, std::string, int>> kItems = {
      {"ME", "YOURSELF", 1},        {"LAMP", "BRASS LAMP", 1},  {"KEY", "RUSTY KEY", 3},
      {"CHEST", "WOODEN CHEST", 6}, {"COIN", "GOLD COIN", 0},   {"TROLL", "UGLY TROLL", 5},
      {"ROPE", "ROPE", 2},          {"SWORD", "SHORT SWORD", 0}};
  for (size_t k = 0; k < kItems.size(); ++k) {
    // Items are numbered by position from 1, and each adds a noun whose value is that number:
    // CHEST is item 4 and the word CHEST, 4, 0x1. These nouns must follow the words read above,
    // because words are compared in order.
    int number = static_cast<int>(k) + 1;
    expected.items[number] = {std::get<1>(kItems[k]), std::get<2>(kItems[k])};
    expected.words.emplace_back(std::get<0>(kItems[k]), number, 0x1);
  }
  // CAVE.TXT: "number,text" lines under the directives' bases, continuation lines joined.
  const std::map<std::string, int> kBases = {{".RESET", 0}, {".FIRST", 8191}, {".ITEMS", 12287}};
  std::istringstream text(testing::ReadExample("CAVE.TXT"));
  int base = 0;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '.') {
      // The base holds until the next directive: after .ITEMS, the line "1,..." is message 12287 +
      // 1 = 12288. An unknown directive throws.
      base = kBases.at(line);
      continue;
    }
    // Only the first comma separates; later ones belong to the text.
    size_t comma = line.find(',');
    int number = base + std::stoi(line.substr(0, comma));
    // The first line of a number creates an empty entry; a later line with the same number is
    // appended after a line break.
    std::string& message = expected.messages[number];
    message += (message.empty() ? "" : "\n") + line.substr(comma + 1);
  }
  return expected;
}

TEST(ExampleRoundTripTest, JsonGivesBackWhatTheSourceSays) {
  TempDir dir;
  dir.Write("CAVE.FNS", testing::ReadExample("CAVE.FNS"));
  dir.Write("CAVE.TXT", testing::ReadExample("CAVE.TXT"));
  testing::ZykRun compile = RunZyk(dir, {"C", "CAVE"}, "\n\n");
  ASSERT_NE(compile.output.find("Errors:     0"), std::string::npos) << compile.output;
  Expected expected = ExampleGame();
  // The literal count tests the parsing in ExampleGame before its result serves as the reference.
  ASSERT_EQ(expected.words.size(), 36u);  // 28 words and 8 nouns
  ExpectRoundTrip(expected, InfoJson(dir, "CAVE"));
}

}  // namespace
}  // namespace zyk
