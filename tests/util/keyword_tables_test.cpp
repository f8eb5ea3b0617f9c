/*
 * Checks the keyword tables three ways: against limits and indexes written out by hand, against
 * their own names looked up again, and against plain linear searches. A KeywordTable maps a name
 * to one index in a range that may be negative; a GroupedKeywordTable maps it to a (group, bit)
 * pair. NodeStatementNames and ItemStatementNames look a token up in several tables at once, and
 * AtEntry turns their result into the answer the single table's Find would give. kTables drives
 * the loops over the plain tables, while the two grouped tables are listed in each loop that needs
 * them.
 */
#include "util/keyword_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zyk {
namespace {

using namespace keywords;

// The limits a table is expected to have, beside the table itself; name only labels failures.
struct NamedTable {
  const char* name;
  const KeywordTable* table;
  int first;
  int last;
  size_t capacity;
};

// The limits are literals and not read from the tables, so that a shifted range or a changed
// capacity fails. A table left out of this list is skipped by the range check and the near-miss
// names, and adds no tokens to the statement index check.
const NamedTable kTables[] = {
    {"BodyPartStateNames", &BodyPartStateNames, 1, 7, 7},
    {"BodyPartNames", &BodyPartNames, -17, -1, 6},
    {"WordClassNames", &WordClassNames, 1, 17, 13},
    {"ShortAttributeNames", &ShortAttributeNames, -20, 32, 11},
    {"LongAttributeNames", &LongAttributeNames, 10, 55, 18},
    {"ParameterSwitchNames", &ParameterSwitchNames, 0, 15, 13},
    {"ParameterValueNames", &ParameterValueNames, 1, 20, 10},
    {"NodeAttributeNames", &NodeAttributeNames, 1, 13, 12},
    {"DirectionNames", &DirectionNames, 1, 12, 2},
    {"MenuFlagNames", &MenuFlagNames, 0, 15, 19},
    {"PlaceNames", &PlaceNames, 1, 9, 16},
    {"SectionNames", &SectionNames, 0, 5, 10},
    {"SeasonNames", &SeasonNames, 1, 4, 6},
    {"WeatherNames", &WeatherNames, 0, 2, 13},
    {"DispositionNames", &DispositionNames, 1, 3, 7},
};

// Finding a name again at its own index also proves it unique within its table: with two equal
// entries, one of them would get the other's index back. The grouped tables are checked for length
// only, since a name may stand in them twice.
TEST(KeywordTablesTest, RangesCapacitiesAndUniqueNames) {
  for (const NamedTable& t : kTables) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.table->first, t.first);
    EXPECT_EQ(t.table->last, t.last);
    EXPECT_EQ(t.table->capacity, t.capacity);
    for (int i = t.first; i <= t.last; ++i) {
      std::string_view name = t.table->Name(i);
      EXPECT_LE(name.size(), t.capacity) << name;
      // Reserved numbers have empty names, which Find does not match, so there is no index to
      // compare.
      if (name.empty()) continue;
      EXPECT_EQ(t.table->Find(name), i) << name;
    }
  }
  for (const GroupedKeywordTable* grouped : {&ItemFlagNames, &NodeFlagNames}) {
    for (int g = 0; g < grouped->groups; ++g) {
      for (int b = 0; b < 16; ++b) EXPECT_LE(grouped->Name(g, b).size(), grouped->capacity);
    }
  }
}

// Pins single entries, with both ends of several ranges among them, because a missing or extra
// entry would shift the names after it without making any of them unfindable.
TEST(KeywordTablesTest, EntriesAtTheirMeaningfulIndexes) {
  const std::tuple<const KeywordTable*, int, const char*> cases[] = {
      {&BodyPartStateNames, 6, "OK"},
      {&BodyPartNames, -17, "BACK"},
      {&BodyPartNames, -1, "HEAD"},
      {&WordClassNames, 15, "LAST_OBJECT"},
      {&ShortAttributeNames, -20, "LEVEL"},
      {&ShortAttributeNames, -18, "ATTACK_MODE"},
      {&ShortAttributeNames, 0, "ADJECTIVE0"},
      {&ShortAttributeNames, 20, "POINTS"},
      {&ShortAttributeNames, 28, "TAKE"},
      {&LongAttributeNames, 19, "COMPARED"},
      {&LongAttributeNames, 43, "HP_AMONUT"},
      {&LongAttributeNames, 55, "WEIGHT"},
      {&ParameterSwitchNames, 15, "DECRYPT"},
      {&ParameterSwitchNames, 0, "END_GAME"},
      {&ParameterValueNames, 19, "STACK"},
      {&NodeAttributeNames, 12, "NROUTINE"},
      {&DirectionNames, 12, "EX"},
      {&MenuFlagNames, 14, "NO_INDIRECT_PLAYER"},
      {&PlaceNames, 9, "ANY"},
      {&SectionNames, 0, "ITEMS"},
      {&SectionNames, 3, "PARAMETERS"},
      {&SectionNames, 5, "WORDS"},
      {&SeasonNames, 1, "SUMMER"},
      {&SeasonNames, 4, "SPRING"},
      {&WeatherNames, 0, "CLEAR_SKY"},
      {&DispositionNames, 3, "GOOD"},
      {&DispositionNames, 1, "BAD"},
  };
  // Find returns an optional, and an empty one is unequal to any index, so a name that is not
  // found fails here too.
  for (const auto& [table, index, name] : cases) EXPECT_EQ(table->Find(name), index) << name;
}

TEST(KeywordTablesTest, OnlyExactWholeNamesMatch) {
  // The table holds this name as NIGHT_VISIO. The token is compared as it was written and not cut
  // to the stored length first, so the longer word finds nothing.
  EXPECT_FALSE(ItemFlagNames.Find("NIGHT_VISION"));
  EXPECT_FALSE(ItemFlagNames.Find("LIGHT_AFRAID"));
  EXPECT_EQ(ItemFlagNames.Find("NIGHT_VISIO"), std::make_pair(0, 0));
  EXPECT_EQ(ItemFlagNames.Find("LIGHT_AFRAI"), std::make_pair(0, 2));
  EXPECT_EQ(NodeFlagNames.Find("NO_EARTHQU"), std::make_pair(1, 6));
  EXPECT_FALSE(NodeFlagNames.Find("NO_EARTHQUAKE"));
  // Case counts, so a small letter finds nothing.
  EXPECT_FALSE(DirectionNames.Find("n"));
  // "AN" is only the beginning of "ANY", and a beginning is not enough.
  EXPECT_FALSE(PlaceNames.Find("AN"));
  // Empty entries keep their numbers reserved and never match.
  EXPECT_EQ(ShortAttributeNames.Name(-1), "");
  // 44 lies inside the table's range of 10 to 55, yet has no name.
  EXPECT_EQ(LongAttributeNames.Name(44), "");
  EXPECT_FALSE(LongAttributeNames.Find(""));
  EXPECT_FALSE(ItemFlagNames.Find(""));
  // A MAP value is read as a number before the direction names are asked: no direction name
  // may start with what starts a number.
  EXPECT_FALSE(DirectionNames.index->digitFirst);
  for (int d = DirectionNames.first; d <= DirectionNames.last; ++d) {
    std::string_view name = DirectionNames.Name(d);
    // digitFirst rules out the digits; the minus sign and the '$' of a hexadecimal number are the
    // other two ways a number can begin.
    EXPECT_TRUE(name.empty() || (name[0] != '-' && name[0] != '$')) << name;
  }
}

TEST(KeywordTablesTest, GroupedTablesSearchGroupThenBit) {
  // "DEAD" is in group 0 (bit 4) and group 4 (bit 14); the first group wins.
  EXPECT_EQ(ItemFlagNames.Find("DEAD"), std::make_pair(0, 4));
  EXPECT_EQ(ItemFlagNames.Find("PLAYER"), std::make_pair(6, 0));
  EXPECT_EQ(ItemFlagNames.Find("PARTIAL"), std::make_pair(3, 10));
  EXPECT_EQ(ItemFlagNames.Find("NO_ACCESS"), std::make_pair(5, 2));
  EXPECT_EQ(NodeFlagNames.Find("SALT"), std::make_pair(0, 15));
  // Group 2 has no names at all but keeps its place, so the groups after it are not renumbered.
  for (int b = 0; b < 16; ++b) EXPECT_EQ(ItemFlagNames.Name(2, b), "");
}

// Every name of a grouped table is found at its first (group, bit) in search order.
TEST(KeywordTablesTest, GroupedTablesFindEveryNameAtItsFirstPlace) {
  for (const GroupedKeywordTable* table : {&ItemFlagNames, &NodeFlagNames}) {
    for (int group = 0; group < table->groups; ++group) {
      for (int bit = 0; bit < 16; ++bit) {
        std::string_view name = table->Name(group, bit);
        if (name.empty()) continue;
        auto found = table->Find(name);
        ASSERT_TRUE(found) << name;
        // Pairs compare by group and then by bit, which is the search order. "DEAD" at (4, 14) is
        // found at (0, 4), which is less and so allowed.
        EXPECT_LE(*found, std::make_pair(group, bit)) << name;
        // Rules out an earlier place that holds some other name.
        EXPECT_EQ(table->Name(found->first, found->second), name);
      }
    }
  }
}

// A statement's one lookup over several tables answers as each table's own lookup would, for
// every name of every table and for tokens that are no names.
TEST(KeywordTablesTest, StatementIndexesAnswerAsTheTablesDo) {
  // The views and the names of all the tables go into one list, so a name from an item table is
  // also tried on the node index, where it has to miss just as the node tables miss it.
  std::vector<std::string_view> tokens = {"", "1", "42", "=", ";", "LIGHTS", "PE", "*E"};
  for (const NamedTable& t : kTables) {
    for (int i = t.first; i <= t.last; ++i) tokens.push_back(t.table->Name(i));
  }
  for (const GroupedKeywordTable* table : {&ItemFlagNames, &NodeFlagNames}) {
    for (int group = 0; group < table->groups; ++group) {
      for (int bit = 0; bit < 16; ++bit) tokens.push_back(table->Name(group, bit));
    }
  }
  for (std::string_view token : tokens) {
    // One key serves both indexes. Each lookup returns an entry for each of its tables, picked out
    // by constants such as kDirectionTable.
    KeywordKey key(token);
    KeywordSetIndex::Entries node = NodeStatementNames.Find(key);
    EXPECT_EQ(NodeFlagNames.AtEntry(node[kNodeFlagTable]), NodeFlagNames.Find(token)) << token;
    EXPECT_EQ(NodeAttributeNames.AtEntry(node[kNodeAttributeTable]), NodeAttributeNames.Find(token))
        << token;
    EXPECT_EQ(DirectionNames.AtEntry(node[kDirectionTable]), DirectionNames.Find(token)) << token;
    KeywordSetIndex::Entries item = ItemStatementNames.Find(key);
    EXPECT_EQ(ItemFlagNames.AtEntry(item[kItemFlagTable]), ItemFlagNames.Find(token)) << token;
    EXPECT_EQ(LongAttributeNames.AtEntry(item[kLongAttributeTable]), LongAttributeNames.Find(token))
        << token;
    EXPECT_EQ(ShortAttributeNames.AtEntry(item[kShortAttributeTable]),
              ShortAttributeNames.Find(token))
        << token;
    EXPECT_EQ(BodyPartNames.AtEntry(item[kBodyPartTable]), BodyPartNames.Find(token)) << token;
  }
}

// The indexes compare names by words of their bytes: every near miss of a name (each byte
// changed in turn, one byte fewer or more) is found as a plain search of the names finds it.
TEST(KeywordTablesTest, NearMissesAreFoundAsAPlainSearchFindsThem) {
  // The reference answer: the first equal name in index order. The empty token is turned away
  // first, as it would otherwise equal a reserved empty entry.
  auto plainSearch = [](const KeywordTable& table, std::string_view token) -> std::optional<int> {
    if (token.empty()) return std::nullopt;
    for (int i = table.first; i <= table.last; ++i) {
      if (table.Name(i) == token) return i;
    }
    return std::nullopt;
  };
  // Goes through the bits of a group before the next group, so a repeated name gives its first
  // place, as Find must.
  auto groupedSearch = [](const GroupedKeywordTable& table,
                          std::string_view token) -> std::optional<std::pair<int, int>> {
    if (token.empty()) return std::nullopt;
    for (int group = 0; group < table.groups; ++group) {
      for (int bit = 0; bit < 16; ++bit) {
        if (table.Name(group, bit) == token) return std::make_pair(group, bit);
      }
    }
    return std::nullopt;
  };
  // Holds strings and not views, because the changed names exist nowhere else.
  std::vector<std::string> tokens;
  // "EN" gives EN, ENX, E, DN and EO. An empty name gives only itself and "X".
  auto addNearMisses = [&](std::string_view name) {
    std::string text(name);
    tokens.push_back(text);
    tokens.push_back(text + "X");
    if (!text.empty()) tokens.push_back(text.substr(0, text.size() - 1));
    for (size_t i = 0; i < text.size(); ++i) {
      std::string changed = text;
      // Flipping the lowest bit always yields a different byte, one code up or down, so a
      // comparison that leaves out any byte position is caught.
      changed[i] = static_cast<char>(changed[i] ^ 0x01);
      tokens.push_back(changed);
    }
  };
  for (const NamedTable& t : kTables) {
    for (int i = t.first; i <= t.last; ++i) addNearMisses(t.table->Name(i));
  }
  for (const GroupedKeywordTable* table : {&ItemFlagNames, &NodeFlagNames}) {
    for (int group = 0; group < table->groups; ++group) {
      for (int bit = 0; bit < 16; ++bit) addNearMisses(table->Name(group, bit));
    }
  }
  // A near miss of one name may be a real name elsewhere, so no token is taken to be a miss; the
  // plain search decides for each table.
  for (const std::string& token : tokens) {
    for (const NamedTable& t : kTables) {
      EXPECT_EQ(t.table->Find(token), plainSearch(*t.table, token)) << t.name << " " << token;
    }
    EXPECT_EQ(ItemFlagNames.Find(token), groupedSearch(ItemFlagNames, token)) << token;
    EXPECT_EQ(NodeFlagNames.Find(token), groupedSearch(NodeFlagNames, token)) << token;
    KeywordSetIndex::Entries node = NodeStatementNames.Find(KeywordKey(token));
    EXPECT_EQ(DirectionNames.AtEntry(node[kDirectionTable]), plainSearch(DirectionNames, token));
    KeywordSetIndex::Entries item = ItemStatementNames.Find(KeywordKey(token));
    EXPECT_EQ(LongAttributeNames.AtEntry(item[kLongAttributeTable]),
              plainSearch(LongAttributeNames, token))
        << token;
  }
}

TEST(KeywordTablesTest, SubrangeSearchAndByteAttributes) {
  // The bounds limit the search: "EX" has index 12 in the whole table but is not found up to
  // kLastBlockDirection, while "SW" at 10 is.
  EXPECT_EQ(DirectionNames.Find("SW", 1, kLastBlockDirection), 10);
  EXPECT_FALSE(DirectionNames.Find("EN", 1, kLastBlockDirection));
  EXPECT_FALSE(DirectionNames.Find("EX", 1, kLastBlockDirection));
  // Indexed by a + 20, so attribute -20 maps to -1, -19 to 20, -18 to -20 and -1 to 1. No value
  // occurs twice, which keeps the attributes apart after mapping.
  const int16_t expected[] = {-1, 20, -20, 9, -9, 8, -8, 7, -7, 6,
                              -6, 5,  -5,  4, -4, 3, -3, 2, -2, 1};
  for (int a = -20; a <= -1; ++a) EXPECT_EQ(ByteAttributeMap(a), expected[a + 20]) << a;
}

}  // namespace
}  // namespace zyk
