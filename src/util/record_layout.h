// The word numbers of the data file's records by meaning: node records, item records and the
// game parameters (item record 0), as the compiler writes them and the inspector reads them.
#pragma once

#include <cstdint>

namespace zyk {

// Word numbers of a node record (NodeRecord, 42 words).
namespace node_word {
constexpr int kTemperature = 0;
constexpr int kNRoutine = 1;
constexpr int kFlags0 = 2;      // NodeFlags0
constexpr int kPExitMarks = 3;  // PExitMarks
constexpr int kNodePlace = 4;
constexpr int kChasm = 5;
constexpr int kFlags1 = 6;  // NodeFlags1
constexpr int kSpecialItem = 7;
constexpr int kHint = 8;
constexpr int kHintPoints = 9;
constexpr int kNodeAction = 10;
constexpr int kNodeRoutine = 11;
constexpr int kExitMarks = 12;  // ExitMarks
constexpr int kFirstItem = 13;  // FirstItem
constexpr int kNodePoints = 14;
constexpr int kGraph = 15;
constexpr int kMessage0 = 16;
constexpr int kMessage1 = 17;
// Exits[d] and PExits[d], d = 1..12.
constexpr int Exit(int d) { return 17 + d; }
constexpr int PExit(int d) { return 29 + d; }
}  // namespace node_word

// Word numbers of an item record (ItemRecord, 56 words) that are read or filled by meaning.
namespace item_word {
constexpr int kAttribute3 = 1;  // ItemFlagNames group 4
constexpr int kAdjective4 = 2;  // ItemFlagNames group 5
constexpr int kBackLink = 4;
constexpr int kDescription = 9;
constexpr int kAttribute1 = 14;  // ItemFlagNames groups 0 and 1
constexpr int kAttribute2 = 15;  // ItemFlagNames groups 2 and 3
constexpr int kAttribute5 = 16;  // ItemFlagNames group 6
constexpr int kItemLink = 19;
constexpr int kNextPlayer = 27;
constexpr int kBehind = 33;
constexpr int kBehindLink = 34;
constexpr int kContained = 36;
constexpr int kContainedLink = 37;
constexpr int kHold = 40;
constexpr int kHoldLink = 41;
constexpr int kNameLength = 44;
constexpr int kLocation = 45;
constexpr int kNextItem = 46;
constexpr int kOn = 47;
constexpr int kOnLink = 48;
constexpr int kPointer = 49;
constexpr int kNamePosition = 51;
constexpr int kAlwaysZero = 52;
constexpr int kUnder = 53;
constexpr int kUnderLink = 54;
// The five relation words, in the order they are tested and chained; the word after each
// one heads the list of the items related so to the item.
constexpr int kRelations[] = {kHold, kBehind, kContained, kOn, kUnder};
constexpr uint16_t kPlayerBit = 1;      // "PLAYER", bit 0 of word 16
constexpr uint16_t kPartialBit = 1024;  // "PARTIAL", bit 10 of word 15
}  // namespace item_word

// Word numbers of GameParameters (item record 0).
namespace parameter_word {
constexpr int kSwitches = 0;  // ParameterSwitches
constexpr int kTime = 1;
constexpr int kDay = 2;
constexpr int kSeason = 3;
constexpr int kWeather = 4;
constexpr int kHighestNode = 5;
constexpr int kHighestItemDefined = 16;
constexpr int kDeaths = 17;
constexpr int kItems = 18;
constexpr int kStatusLine = 19;
constexpr int kPromptLength = 20;
constexpr int kPromptFirst = 21;
constexpr int kPromptLast = 36;
constexpr int kStack = 37;
constexpr int kInterval = 38;
constexpr uint16_t kDecryptBit = 0x8000;  // switch 15, "DECRYPT"
constexpr uint16_t kStatusLineBit = 16;   // bit 4 of word 19
}  // namespace parameter_word

}  // namespace zyk
