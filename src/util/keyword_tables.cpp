/*
 * Turns the words of the game source language into the numbers they stand for. An entry's position
 * in its name array fixes its number, so adding or dropping one, blanks included, renumbers what
 * follows. The IndexOf overloads hash each array while the program is compiled, and a table object
 * ties array, index and first number together. A lookup takes a position from the index, then adds
 * the first number or splits it into group and bit. Two merged indexes answer for several tables
 * in one probe.
 */
#include "util/keyword_tables.h"

namespace zyk {

std::optional<int> KeywordTable::Find(std::string_view token, int from, int to) const {
  if (token.empty()) return std::nullopt;
  // Name() does no range check, so the scan below relies on this clipping. A range wholly outside
  // the table ends with `from` above `to` and finds nothing.
  if (from < first) from = first;
  if (to > last) to = last;
  int position = index->Find(token);
  if (position < 0) return std::nullopt;
  // The first occurrence in the table; only before `from` may a later one be the answer.
  int at = first + position;
  // If the first occurrence lies past `to`, any later one does too. In BodyPartNames "ARM" has
  // position 6, so index -17 + 6 = -11: the range -17..-10 finds it, -17..-12 does not.
  if (at >= from) return at <= to ? std::optional<int>(at) : std::nullopt;
  for (at = from; at <= to; ++at) {
    if (Name(at) == token) return at;
  }
  return std::nullopt;
}

namespace keywords {
namespace {

// The tables are laid out by hand, by the indexes their entries carry.
// clang-format off
constexpr std::string_view kBodyPartStates[] = {"BURNED",  "CUT", "BRUISED", "BROKEN",
                                                "MISSING", "OK",  "NONE"};

// Indexes -17..-1.
constexpr std::string_view kBodyParts[] = {
    "BACK",   "FOOT",   "HAND",   "GUT",   "CHEST", "LEG",   "ARM",   "R_HAND", "L_HAND",
    "R_FOOT", "L_FOOT", "R_LEG",  "L_LEG", "R_ARM", "L_ARM", "NECK",  "HEAD"};

constexpr std::string_view kWordClasses[] = {
    "NOUN",         "VERB",   "EXPLATIVE",  "ADJECTIVE",  "ADVERB",   "PREPOSITION",
    "INTERROGATIVE", "STAND-ALONE", "CONJUNCTION", "INTRANSITIVE", "IGNORE", "DEFINITION",
    "COMMAND",      "SUBJECT", "LAST_OBJECT", "REPEAT",    "TERMINATE"};

// Indexes -20..32.
constexpr std::string_view kShortAttributes[] = {
    "LEVEL", "DISPOSITION", "ATTACK_MODE",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",  // -17..-1
    "ADJECTIVE0", "ATTRIBUTE3", "ADJECTIVE4", "BOARDING", "BACK_LINK", "BLOCK", "CLIMB",
    "CONTAINMENT", "CRUSH", "DESCRIPTION",                                // 0..9
    "", "", "", "", "", "", "", "",                                        // 10..17
    "DOWN", "ITEM_LINK", "POINTS", "RANDOM_INFO", "READING", "ACTION", "ROUTINE", "ACTION1",
    "ROUTINE1", "SURFACE", "TAKE",                                         // 18..28
    "", "", "", ""};                                                       // 29..32

// Indexes 10..55.
constexpr std::string_view kLongAttributes[] = {
    "ADJECTIVE1", "ARMOR_CLASS", "ATTACHED", "ATTACHED_LINK", "ATTRIBUTE1", "ATTRIBUTE2",
    "ATTRIBUTE5", "ATTRIBUTE10",                                                   // 10..17
    "ATTACK", "COMPARED", "", "EXPOSURE_BASE", "EXPOSURE_CURRENT", "EXPOSURE_HIGH",
    "EXPOSURE_LOW", "HUNGER", "IMPERATIVE", "NEXT_PLAYER", "PLACE", "PREVIOUS",
    "RESILIENCE_BASE", "RESILIENCE_CURRENT", "SCARED",                             // 18..32
    "BEHIND", "BEHIND_LINK", "CLEARANCE", "CONTAINED", "CONTAINED_LINK", "COUNT",
    "GROUP_LINK", "HOLD", "HOLD_LINK", "HP_COUNT", "HP_AMONUT", "", "LOCATION",
    "NEXT_ITEM", "ON", "ON_LINK", "POINTER", "SIZE", "", "", "UNDER", "UNDER_LINK",
    "WEIGHT"};                                                                      // 33..55

// The row is the group, the column the bit: "PARTIAL" is entry 10 of group 3, and kPartialBit is 1
// << 10. Group 2 has no names but must stay, or groups 3 to 6 would move down. "DEAD" stands in
// groups 0 and 4; the index keeps the first, so a lookup gives (0, 4).
constexpr std::array<std::string_view, 16> kItemFlags[] = {
    {"NIGHT_VISIO", "DARK_AFRAID", "LIGHT_AFRAI", "ROVER", "DEAD", "IMMORTAL", "GIFT",
     "LIKE_GIFT", "FRIEND", "EAT", "EAT1", "GIFT1", "LIKE_FOOD", "WAIT", "NO_VANISH", "FOLLOW"},
    {"DESCRIBED", "FLOAT", "FLY", "HARD", "CUTTING", "BURN", "EXPLODE", "TIE", "", "OPENED",
     "LOCKED", "BURNING", "DIG", "IS_ON", "TRANSPARENT", "BRITTLE"},
    {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"OPEN", "LOCK", "LIGHT", "CAN_LIT", "LIQUID", "ON_OFF", "INVISIBLE", "VEHICLE", "GAS",
     "BURIED", "PARTIAL", "WEAPON", "CLOTHING", "", "INFINITE", "SPECIAL"},
    {"ALIVE", "CONSUME", "CONSUMABLE", "POSIONOUS", "FATAL", "THROUGH", "UNSAFE", "BROKE",
     "BODY", "TIED", "IGNORE", "NO_HOLD", "DYNAMIC", "BOARD", "DEAD", "DISPLAY"},
    {"", "FRAGILE", "NO_ACCESS", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"PLAYER", "PLURAL", "A_AN", "FOUND", "ASLEEP", "WILL_FOLLOW", "FOLLOWING", "", "", "", "",
     "", "", "", "", ""}};

constexpr std::string_view kParameterSwitches[] = {
    "END_GAME", "", "", "VERBOSE", "SUPERBRIEF", "", "DEBUG", "DATE",
    "HUNGER", "", "EARTHQUAKES", "", "", "ADJACENT", "", "DECRYPT"};

// The blanks keep "DEATHS" at 17 and "ITEMS" at 18, their word numbers in parameter_word. An index
// is not always a word number, though: "STACK" is 19 here and word 37, "INTERVAL" 20 and word 38.
constexpr std::string_view kParameterValues[] = {
    "TIME", "DAY", "SEASON", "WEATHER", "", "", "", "", "", "", "", "", "", "", "", "",
    "DEATHS", "ITEMS", "STACK", "INTERVAL"};

constexpr std::array<std::string_view, 16> kNodeFlags[] = {
    {"LIGHT", "WATER", "ADDITIONAL", "DIG", "HILL", "DIM", "ROAD", "CANYON", "OCEAN", "LAKE",
     "SWAMP", "STREAM", "HOUSE", "FOREST", "FIELD", "SALT"},
    {"NO_FLOOR", "LARGE", "DEEP", "NO_LAND", "MIST", "MAZE", "NO_EARTHQU", "", "", "", "", "", "",
     "", "", ""}};

// Indexes count from 1 and are not node_word numbers: "NODE_POINTS" is 4 here and word 14 in the
// record. The parentheses of "MESSAGE(0)" belong to the name, so a token must carry them to match.
constexpr std::string_view kNodeAttributes[] = {
    "TEMPERATURE", "NODE_PLACE",  "CHASM",        "NODE_POINTS", "SPECIAL_ITEM",
    "HINT",        "HINT_POINTS", "NODE_ACTION",  "NODE_ROUTINE", "MESSAGE(0)",
    "MESSAGE(1)",  "NROUTINE",    "GRAPH"};

// The order is tied to the node record: code d, from 1, selects word 17 + d for an exit and 29 + d
// for a P-exit, so "N" has words 18 and 30. "SW" must stay tenth, where kLastBlockDirection ends.
constexpr std::string_view kDirections[] = {"N",  "S",  "E",  "W",  "U",  "D",
                                            "NE", "NW", "SE", "SW", "EN", "EX"};

constexpr std::string_view kMenuFlags[] = {
    "NO_DIRECT_ALL",     "NO_INDIRECT_ALL",     "SINGLE_DIRECT",   "SINGLE_INDIRECT",
    "NO_EXIT",           "CHECK_LIGHT",         "NO_PARSE",        "NO_DIRECT_PLAYERS",
    "NO_INDIRECT_PLAYERS", "TEST_INDIRECT",     "NO_LIGHT_EXIT",   "DEFAULT",
    "NO_IMPERATIVE",     "NO_DIRECT_PLAYER",    "NO_INDIRECT_PLAYER", ""};

constexpr std::string_view kPlaces[] = {"DEEP_UNDERGROUND", "UNDERGROUND", "LAND_SURFACE",
                                        "DEEP_UNDERWATER",  "UNDERWATER",  "WATER_SURFACE",
                                        "AIRBOURNE",        "IN_SPACE",    "ANY"};

// Indexes 0..5, as DefinitionState numbers them; 4 is no section.
constexpr std::string_view kSections[] = {"ITEMS", "MENU", "MAP", "PARAMETERS", "", "WORDS"};

constexpr std::string_view kSeasons[] = {"SUMMER", "FALL", "WINTER", "SPRING"};
constexpr std::string_view kWeathers[] = {"CLEAR_SKY", "OVERCAST", "PRECIPITATION"};
constexpr std::string_view kDispositions[] = {"BAD", "NEUTRAL", "GOOD"};

// Indexes -20..-1.
constexpr int16_t kByteAttributeMap[] = {-1, 20, -20, 9, -9, 8, -8, 7, -7, 6,
                                         -6, 5,  -5,  4, -4, 3, -3, 2, -2, 1};
// clang-format on

template <size_t N>
constexpr int Count(const std::string_view (&)[N]) {
  return static_cast<int>(N);
}

// Stores positions from 0; the KeywordTable adds its own first index. Probing for a name that is
// absent stops only at a free slot, so a table must have fewer distinct names than kSlots.
template <size_t N>
constexpr KeywordIndex IndexOf(const std::string_view (&names)[N]) {
  KeywordIndex index;
  for (size_t i = 0; i < N; ++i) index.Add(names[i], static_cast<int>(i));
  return index;
}

template <size_t N>
constexpr KeywordIndex IndexOf(const std::array<std::string_view, 16> (&groups)[N]) {
  KeywordIndex index;
  for (size_t group = 0; group < N; ++group) {
    for (size_t bit = 0; bit < 16; ++bit) {
      // GroupedKeywordTable::Find takes this number apart again by / 16 and % 16: "FRAGILE", group
      // 5 bit 1, becomes 81.
      index.Add(groups[group][bit], static_cast<int>(16 * group + bit));
    }
  }
  return index;
}

constexpr KeywordIndex kBodyPartStateIndex = IndexOf(kBodyPartStates);
constexpr KeywordIndex kBodyPartIndex = IndexOf(kBodyParts);
constexpr KeywordIndex kWordClassIndex = IndexOf(kWordClasses);
constexpr KeywordIndex kShortAttributeIndex = IndexOf(kShortAttributes);
constexpr KeywordIndex kLongAttributeIndex = IndexOf(kLongAttributes);
constexpr KeywordIndex kItemFlagIndex = IndexOf(kItemFlags);
constexpr KeywordIndex kParameterSwitchIndex = IndexOf(kParameterSwitches);
constexpr KeywordIndex kParameterValueIndex = IndexOf(kParameterValues);
constexpr KeywordIndex kNodeFlagIndex = IndexOf(kNodeFlags);
constexpr KeywordIndex kNodeAttributeIndex = IndexOf(kNodeAttributes);
constexpr KeywordIndex kDirectionIndex = IndexOf(kDirections);
constexpr KeywordIndex kMenuFlagIndex = IndexOf(kMenuFlags);
constexpr KeywordIndex kPlaceIndex = IndexOf(kPlaces);
constexpr KeywordIndex kSectionIndex = IndexOf(kSections);
constexpr KeywordIndex kSeasonIndex = IndexOf(kSeasons);
constexpr KeywordIndex kWeatherIndex = IndexOf(kWeathers);
constexpr KeywordIndex kDispositionIndex = IndexOf(kDispositions);

template <size_t N>
constexpr void AddTable(KeywordSetIndex& index, int table, const std::string_view (&names)[N]) {
  for (size_t i = 0; i < N; ++i) index.Add(table, names[i], static_cast<int>(i));
}

template <size_t N>
constexpr void AddTable(KeywordSetIndex& index, int table,
                        const std::array<std::string_view, 16> (&groups)[N]) {
  for (size_t group = 0; group < N; ++group) {
    for (size_t bit = 0; bit < 16; ++bit) {
      index.Add(table, groups[group][bit], static_cast<int>(16 * group + bit));
    }
  }
}

// The enum value picks the column, so the order of these calls affects only the slots, not the
// entries a lookup returns. "N" gives {0, 0, 1, 0}; no node table uses the fourth column.
constexpr KeywordSetIndex NodeStatementIndex() {
  KeywordSetIndex index;
  AddTable(index, kNodeFlagTable, kNodeFlags);
  AddTable(index, kNodeAttributeTable, kNodeAttributes);
  AddTable(index, kDirectionTable, kDirections);
  return index;
}

// Fills all four columns of Entries, so a fifth table needs a larger kTables. "HEAD" gets 17 in
// the body part column, which BodyPartNames.AtEntry turns into -17 + 17 - 1 = -1.
constexpr KeywordSetIndex ItemStatementIndex() {
  KeywordSetIndex index;
  AddTable(index, kItemFlagTable, kItemFlags);
  AddTable(index, kLongAttributeTable, kLongAttributes);
  AddTable(index, kShortAttributeTable, kShortAttributes);
  AddTable(index, kBodyPartTable, kBodyParts);
  return index;
}

// A blank added or lost would shift the later names of its table; these counts catch that, but not
// two entries swapped. The grouped tables are not counted here, and a row with too few names is
// silently filled up with empty ones.
static_assert(Count(kBodyPartStates) == 7);
static_assert(Count(kBodyParts) == 17);
static_assert(Count(kWordClasses) == 17);
static_assert(Count(kShortAttributes) == 53);
static_assert(Count(kLongAttributes) == 46);
static_assert(Count(kParameterSwitches) == 16);
static_assert(Count(kParameterValues) == 20);
static_assert(Count(kNodeAttributes) == 13);
static_assert(Count(kDirections) == 12);
static_assert(Count(kMenuFlags) == 16);
static_assert(Count(kPlaces) == 9);
static_assert(Count(kSections) == 6);
static_assert(Count(kSeasons) == 4);
static_assert(Count(kWeathers) == 3);
static_assert(Count(kDispositions) == 3);

}  // namespace

// The numbers are first index, last index and capacity, which no name in the table exceeds. last -
// first + 1 must equal the count asserted above, here 7, because the ranged Find trusts it to stay
// inside the array.
const KeywordTable BodyPartStateNames{1, 7, 7, kBodyPartStates, &kBodyPartStateIndex};
const KeywordTable BodyPartNames{-17, -1, 6, kBodyParts, &kBodyPartIndex};
const KeywordTable WordClassNames{1, 17, 13, kWordClasses, &kWordClassIndex};
// The 17 blanks at -17..-1 are the indexes of BodyPartNames, so the two tables divide the byte
// attributes -20..-1 between them without overlap.
const KeywordTable ShortAttributeNames{-20, 32, 11, kShortAttributes, &kShortAttributeIndex};
// This range overlaps that of ShortAttributeNames, so an index means nothing without its table: 19
// is "COMPARED" here and "ITEM_LINK" there.
const KeywordTable LongAttributeNames{10, 55, 18, kLongAttributes, &kLongAttributeIndex};
const GroupedKeywordTable ItemFlagNames{7, 11, kItemFlags, &kItemFlagIndex};
const KeywordTable ParameterSwitchNames{0, 15, 13, kParameterSwitches, &kParameterSwitchIndex};
const KeywordTable ParameterValueNames{1, 20, 10, kParameterValues, &kParameterValueIndex};
const GroupedKeywordTable NodeFlagNames{2, 10, kNodeFlags, &kNodeFlagIndex};
const KeywordTable NodeAttributeNames{1, 13, 12, kNodeAttributes, &kNodeAttributeIndex};
const KeywordTable DirectionNames{1, 12, 2, kDirections, &kDirectionIndex};
const KeywordTable MenuFlagNames{0, 15, 19, kMenuFlags, &kMenuFlagIndex};
const KeywordTable PlaceNames{1, 9, 16, kPlaces, &kPlaceIndex};
const KeywordTable SectionNames{0, 5, 10, kSections, &kSectionIndex};
const KeywordTable SeasonNames{1, 4, 6, kSeasons, &kSeasonIndex};
const KeywordTable WeatherNames{0, 2, 13, kWeathers, &kWeatherIndex};
const KeywordTable DispositionNames{1, 3, 7, kDispositions, &kDispositionIndex};
// The extern declarations in the header give these two constants external linkage, which constexpr
// alone would not.
constexpr KeywordSetIndex NodeStatementNames = NodeStatementIndex();
constexpr KeywordSetIndex ItemStatementNames = ItemStatementIndex();

// The map holds no 0, so 0 is free to mean that the number is no byte attribute. "LEVEL", -20,
// reads entry 0 and gives -1, the low byte of word 1; "BACK", -17, reads entry 3 and gives 9, the
// high byte of word 9.
int16_t ByteAttributeMap(int attribute) {
  if (attribute < -20 || attribute > -1) return 0;
  return kByteAttributeMap[attribute + 20];
}

}  // namespace keywords
}  // namespace zyk
