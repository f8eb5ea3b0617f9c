// The source names of what the decoded records hold: node and item flags, item attributes,
// word modifiers, menu flags, directions, places and parameter names, from the keyword tables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// "N", "S", ... "EX" for d = 1..12.
std::string DirectionName(int d);

// An exit or P-exit value as the source writes it: a node number, a direction name for
// 8193..8204, otherwise the number; a starred one has "*" before it.
std::string ExitValueText(int16_t value, bool starred);

// The node record word that holds node attribute a (1..13 of NodeAttributeNames), as the
// layout gives it; 0 for another a.
int NodeAttributeWord(int a);

// The names of the bits set in node flag word `group` (0 or 1); a bit without a name
// shows as "bit b".
std::vector<std::string> NodeFlagNames(const NodeRecord& node);
// The same names joined by single blanks, as JoinNames gives them.
std::string NodeFlagText(const NodeRecord& node);

// The item flags set, by their source names (group by group, as the ITEMS section reads
// them).
std::vector<std::string> ItemFlagNames(const ItemRecord& item);

// One way to read an item attribute: its source name, the number stored (a byte
// attribute's byte) and the name of that number where the source has one (BAD, OK, ANY, N).
struct AttributeReading {
  int word = 0;  // the record word that holds it
  std::string name;
  int value = 0;
  std::string valueName;

  std::string Shown() const { return valueName.empty() ? std::to_string(value) : valueName; }
};

// The attributes that hold a value other than 0, in record order, each with its readings:
// one, or both of a word the record alone cannot tell (an object's POINTS or a character's
// DISPOSITION and ATTACK_MODE; DOWN or ATTACK), the object's first.
std::vector<std::vector<AttributeReading>> ItemAttributeReadings(const ItemRecord& item);

// An attribute as the views show it: "NAME=value", "DOWN/ATTACK=3" when the readings show
// one value, else each reading joined by "/" ("POINTS=256/DISPOSITION=BAD").
std::string AttributeText(const std::vector<AttributeReading>& readings);
std::vector<std::string> ItemAttributeTexts(const ItemRecord& item);

// The modifier names of a word's bits ("NOUN", "VERB", ... or one of the special values).
std::vector<std::string> WordModifierNames(uint16_t bits);

// The names of the bits of a menu entry's flag word.
std::vector<std::string> MenuFlagNames(uint16_t flags);

// The names of the parameter switches set in word 0.
std::vector<std::string> ParameterSwitchNames(uint16_t switches);

// "SUMMER".. for 1..4, "CLEAR_SKY".. for 0..2, the place names for 1..9; else the number.
std::string SeasonName(int16_t season);
std::string WeatherName(int16_t weather);
std::string PlaceName(int16_t place);

// The words of each lexical value, in record order, joined by "/" ("SOUTH/BOOK").
std::map<int, std::string> WordsByValue(const std::vector<WordEntry>& words);

// The names joined by single blanks.
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace zyk::inspector
