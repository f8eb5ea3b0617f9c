// The source names the views give to record values: word modifiers, exits, flags, places.
#include "inspector/record_names.h"

#include <gtest/gtest.h>

#include <string>

namespace zyk::inspector {
namespace {

TEST(RecordNamesTest, WordModifiersByTheirSourceNames) {
  EXPECT_EQ(JoinNames(WordModifierNames(0x0001)), "NOUN");
  EXPECT_EQ(JoinNames(WordModifierNames(0x2002)), "VERB COMMAND");
  EXPECT_EQ(JoinNames(WordModifierNames(0x0102)), "VERB STAND-ALONE");
  // The special values replace all bits: they are one name each.
  EXPECT_EQ(JoinNames(WordModifierNames(0x8001)), "LAST_OBJECT");
  EXPECT_EQ(JoinNames(WordModifierNames(0x8002)), "REPEAT");
  EXPECT_EQ(JoinNames(WordModifierNames(0xFFFF)), "TERMINATE");
  // Bit 5 has no modifier; bit 15 alone is none of the special values.
  EXPECT_EQ(JoinNames(WordModifierNames(0x0021)), "NOUN bit 5");
  EXPECT_EQ(JoinNames(WordModifierNames(0x8000)), "bit 15");
  EXPECT_EQ(JoinNames(WordModifierNames(0)), "");
}

TEST(RecordNamesTest, ExitValuesAsTheSourceWritesThem) {
  EXPECT_EQ(ExitValueText(12, false), "12");
  EXPECT_EQ(ExitValueText(12, true), "*12");
  EXPECT_EQ(ExitValueText(8193, false), "N");
  EXPECT_EQ(ExitValueText(8204, true), "*EX");
  EXPECT_EQ(ExitValueText(8192, false), "8192");
  EXPECT_EQ(ExitValueText(8205, false), "8205");
  EXPECT_EQ(ExitValueText(-112, false), "-112");
}

TEST(RecordNamesTest, FlagsPlacesAndSwitches) {
  NodeRecord node;
  node.words[node_word::kFlags0] = 1 | (1 << 13);  // LIGHT FOREST
  node.words[node_word::kFlags1] = (1 << 6) | (1 << 9);
  EXPECT_EQ(JoinNames(NodeFlagNames(node)), "LIGHT FOREST NO_EARTHQU bit 9");
  EXPECT_EQ(JoinNames(MenuFlagNames(48)), "NO_EXIT CHECK_LIGHT");
  EXPECT_EQ(JoinNames(ParameterSwitchNames(0x8008)), "VERBOSE DECRYPT");
  EXPECT_EQ(PlaceName(9), "ANY");
  EXPECT_EQ(PlaceName(10), "10");
  EXPECT_EQ(SeasonName(3), "WINTER");
  EXPECT_EQ(WeatherName(0), "CLEAR_SKY");
}

TEST(RecordNamesTest, ItemFlagsAndAttributesFollowWhatTheRecordShows) {
  ItemRecord lamp;
  lamp.number = 2;
  lamp.words[item_word::kAttribute2] = 1 << 3;  // CAN_LIT
  lamp.words[item_word::kAttribute3] = 1;       // ALIVE: an object's flag word
  lamp.words[item_word::kBackLink] = 2;         // its own number: not shown
  lamp.words[55] = 3;
  EXPECT_EQ(JoinNames(ItemFlagNames(lamp)), "CAN_LIT ALIVE");
  EXPECT_EQ(JoinNames(ItemAttributeTexts(lamp)), "WEIGHT=3");
  // A word 14 bit names a character flag and another flag; the record cannot tell which.
  lamp.words[item_word::kAttribute1] = 1 << 3;
  EXPECT_EQ(JoinNames(ItemFlagNames(lamp)), "ROVER/HARD CAN_LIT ALIVE");

  ItemRecord player;
  player.number = 1;
  player.words[item_word::kAttribute5] = 1;             // PLAYER: a character
  player.words[item_word::kAttribute3] = 1 | (6 << 8);  // LEVEL 1, HEAD OK
  player.words[18] = 4;                                 // ATTACK, not DOWN
  EXPECT_EQ(JoinNames(ItemFlagNames(player)), "PLAYER");
  EXPECT_EQ(JoinNames(ItemAttributeTexts(player)), "LEVEL=1 HEAD=OK ATTACK=4");
}

// A word the record alone cannot tell shows each reading, its value named where the source
// names it; one value shown once.
TEST(RecordNamesTest, SharedWordsShowEveryReading) {
  struct Case {
    int word;
    int16_t value;
    bool character;
    const char* shown;
  };
  const Case cases[] = {
      {20, 256, false, "POINTS=256/DISPOSITION=BAD"},
      {20, 20, false, "POINTS/ATTACK_MODE=20"},
      {20, 0x0305, false, "POINTS=773/DISPOSITION=GOOD/ATTACK_MODE=5"},
      {20, 0x0205, true, "DISPOSITION=NEUTRAL ATTACK_MODE=5"},
      {20, 0x0900, true, "DISPOSITION=9"},
      {28, 9, false, "TAKE=9/PLACE=ANY"},
      {28, 12, false, "TAKE/PLACE=12"},
      {28, 2, true, "PLACE=UNDERGROUND"},
      {5, 1, false, "BLOCK=N"},
      {5, 11, false, "BLOCK=11"},
      {9, 0x0604, true, "BACK=OK FOOT=BROKEN"},
  };
  for (const Case& c : cases) {
    ItemRecord item;
    item.number = 3;
    item.words[item_word::kBackLink] = 3;
    if (c.character) item.words[30] = 1;  // RESILIENCE_BASE: a character
    item.words[static_cast<size_t>(c.word)] = c.value;
    std::string shown = JoinNames(ItemAttributeTexts(item));
    if (c.character) shown = shown.substr(0, shown.rfind(" RESILIENCE_BASE=1"));
    EXPECT_EQ(shown, c.shown) << c.word << " " << c.value;
  }
}

}  // namespace
}  // namespace zyk::inspector
