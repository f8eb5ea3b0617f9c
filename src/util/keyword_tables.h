// KeywordTables: the constant name tables of the game source language, each indexed by a
// number that carries meaning (attribute number, bit number or stored code), and their lookups.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "util/string_hash.h"

namespace zyk {

// A token as the keyword indexes look it up: all of them place a name alike, so its slot is
// found once for every table the token is tried in. The name's bytes are read as two words
// whose equality, with that of the lengths, is that of names of up to 16 bytes: a slot is
// compared in three steps without a call, which a comparison of the bytes took.
struct KeywordKey {
  constexpr explicit KeywordKey(std::string_view token);
  std::string_view name;
  uint64_t head = 0;  // the name's TextWords: its first bytes
  uint64_t tail = 0;  // its last bytes
  bool number;        // it starts with a digit, which no name does (unless a table says so)
  uint32_t hash;      // KeywordIndex::Hash of the words

  // Whether `other`, whose TextWords are `otherHead` and `otherTail`, is the key's name.
  constexpr bool Names(std::string_view other, uint64_t otherHead, uint64_t otherTail) const {
    if (other.size() != name.size() || otherHead != head || otherTail != tail) return false;
    // The words hold every byte of a name of up to 16; a longer one's middle is compared.
    return name.size() <= 16 ||
           other.substr(8, name.size() - 16) == name.substr(8, name.size() - 16);
  }
};

// A hash index over the names of a table: each name with the position (0 = the table's first
// entry) of its first occurrence; empty names are left out. Built when the program is compiled.
struct KeywordIndex {
  static constexpr size_t kSlots = 256;
  struct Slot {
    std::string_view name;
    uint64_t head;  // the name's TextWords
    uint64_t tail;
    int entry;  // the position + 1; 0: an empty slot
  };
  std::array<Slot, kSlots> slots{};
  bool digitFirst = false;  // some name starts with a digit

  // Adds a name unless it is there already.
  constexpr void Add(std::string_view name, int position) {
    if (name.empty()) return;
    if (name[0] >= '0' && name[0] <= '9') digitFirst = true;
    KeywordKey key(name);
    for (size_t slot = key.hash % kSlots;; slot = (slot + 1) % kSlots) {
      Slot& at = slots[slot];
      if (at.entry == 0) {
        at = Slot{name, key.head, key.tail, position + 1};
        return;
      }
      if (at.name == name) return;
    }
  }
  // The position of the first entry equal to the key's name, or -1.
  constexpr int Find(const KeywordKey& key) const {
    // A number is no name: most tokens that are not names are numbers.
    if (key.number && !digitFirst) return -1;
    for (size_t slot = key.hash % kSlots;; slot = (slot + 1) % kSlots) {
      const Slot& at = slots[slot];
      if (at.entry == 0 || key.Names(at.name, at.head, at.tail)) return at.entry - 1;
    }
  }
  constexpr int Find(std::string_view name) const { return Find(KeywordKey(name)); }

  // The words and the length tell the names of a table well enough apart.
  static constexpr uint32_t Hash(uint64_t head, uint64_t tail, size_t size) {
    return static_cast<uint32_t>(MixTextWords(head, tail, size) >> 40);
  }
};

constexpr KeywordKey::KeywordKey(std::string_view token)
    : name(token), number(!token.empty() && token[0] >= '0' && token[0] <= '9'), hash(0) {
  std::tie(head, tail) = TextWords(token);
  hash = KeywordIndex::Hash(head, tail, token.size());
}

// A one-dimensional table whose first entry has index `first` (possibly negative).
// Empty entries keep their index reserved and never match.
struct KeywordTable {
  int first;
  int last;
  size_t capacity;
  const std::string_view* names;
  const KeywordIndex* index;

  std::string_view Name(int entry) const { return names[entry - first]; }
  // The index of the entry equal to `token`, compared in ascending index order over
  // `from`..`to` (clipped to the table); no equal entry gives nothing.
  std::optional<int> Find(std::string_view token, int from, int to) const;
  std::optional<int> Find(const KeywordKey& key) const {
    int position = key.name.empty() ? -1 : index->Find(key);
    if (position < 0) return std::nullopt;
    return first + position;
  }
  std::optional<int> Find(std::string_view token) const { return Find(KeywordKey(token)); }
  // The index of the entry that a KeywordSetIndex entry (position + 1; 0: none) names.
  std::optional<int> AtEntry(int entry) const {
    if (entry == 0) return std::nullopt;
    return first + entry - 1;
  }
};

// A table of groups of 16 bit names, searched by ascending group, then ascending bit.
struct GroupedKeywordTable {
  int groups;
  size_t capacity;
  const std::array<std::string_view, 16>* names;
  const KeywordIndex* index;  // positions 16 * group + bit

  std::string_view Name(int group, int bit) const { return names[group][bit]; }
  // (group, bit) of the first equal entry.
  std::optional<std::pair<int, int>> Find(const KeywordKey& key) const {
    int position = key.name.empty() ? -1 : index->Find(key);
    if (position < 0) return std::nullopt;
    return std::make_pair(position / 16, position % 16);
  }
  std::optional<std::pair<int, int>> Find(std::string_view token) const {
    return Find(KeywordKey(token));
  }
  std::optional<std::pair<int, int>> AtEntry(int entry) const {
    if (entry == 0) return std::nullopt;
    return std::make_pair((entry - 1) / 16, (entry - 1) % 16);
  }
};

// One index over the tables that a statement tries a token in one after another: a slot holds
// a name with its entry in each of them, so that one probe answers them all. Built when the
// program is compiled, with the same positions as the tables' own indexes. (Zero stands for
// "none", as in KeywordIndex: the slots are zero-initialised.)
struct KeywordSetIndex {
  static constexpr size_t kSlots = 512;
  static constexpr int kTables = 4;
  using Entries = std::array<int16_t, kTables>;  // position + 1; 0: not in that table
  struct Slot {
    std::string_view name;
    uint64_t head;  // the name's TextWords
    uint64_t tail;
    Entries entries;
  };
  std::array<Slot, kSlots> slots{};
  bool digitFirst = false;

  // Adds a name of table `table` unless the table has it already.
  constexpr void Add(int table, std::string_view name, int position) {
    if (name.empty()) return;
    if (name[0] >= '0' && name[0] <= '9') digitFirst = true;
    KeywordKey key(name);
    for (size_t slot = key.hash % kSlots;; slot = (slot + 1) % kSlots) {
      Slot& at = slots[slot];
      if (at.name.empty()) {
        at.name = name;
        at.head = key.head;
        at.tail = key.tail;
      }
      if (at.name != name) continue;
      int16_t& kept = at.entries[static_cast<size_t>(table)];
      if (kept == 0) kept = static_cast<int16_t>(position + 1);
      return;
    }
  }
  // The entries of the key's name in each table.
  constexpr Entries Find(const KeywordKey& key) const {
    if (key.name.empty() || (key.number && !digitFirst)) return Entries{};
    for (size_t slot = key.hash % kSlots;; slot = (slot + 1) % kSlots) {
      const Slot& at = slots[slot];
      if (key.Names(at.name, at.head, at.tail)) return at.entries;
      if (at.name.empty()) return Entries{};
    }
  }
};

namespace keywords {

extern const KeywordTable BodyPartStateNames;    // 1..7
extern const KeywordTable BodyPartNames;         // -17..-1
extern const KeywordTable WordClassNames;        // 1..17
extern const KeywordTable ShortAttributeNames;   // -20..32
extern const KeywordTable LongAttributeNames;    // 10..55
extern const GroupedKeywordTable ItemFlagNames;  // groups 0..6
extern const KeywordTable ParameterSwitchNames;  // 0..15
extern const KeywordTable ParameterValueNames;   // 1..20
extern const GroupedKeywordTable NodeFlagNames;  // groups 0..1
extern const KeywordTable NodeAttributeNames;    // 1..13
extern const KeywordTable DirectionNames;        // 1..12
extern const KeywordTable MenuFlagNames;         // 0..15
extern const KeywordTable PlaceNames;            // 1..9
extern const KeywordTable SectionNames;          // 0..5, the DefinitionState of each
extern const KeywordTable SeasonNames;           // 1..4
extern const KeywordTable WeatherNames;          // 0..2
extern const KeywordTable DispositionNames;      // 1..3

// The names a MAP statement's attribute is looked up in, in this order.
enum NodeNameTable { kNodeFlagTable, kNodeAttributeTable, kDirectionTable };
extern const KeywordSetIndex NodeStatementNames;
// The names an ITEMS statement's attribute is looked up in, in this order.
enum ItemNameTable { kItemFlagTable, kLongAttributeTable, kShortAttributeTable, kBodyPartTable };
extern const KeywordSetIndex ItemStatementNames;

// The statement words that stand outside the tables.
constexpr std::string_view kInclude = "INCLUDE";
constexpr std::string_view kDefine = "DEFINE";
constexpr std::string_view kPrompt = "PROMPT";
constexpr std::string_view kStatusLine = "STATUS_LINE";
constexpr std::string_view kNodePoints = "NODE_POINTS";
constexpr std::string_view kScoringPrefix = "SCORING(";        // then the number and ")"
constexpr std::string_view kLastReference = "LAST_REFERENCE";  // the other name of LAST_OBJECT
constexpr std::string_view kPExitPrefix = "P";  // before a direction name: a node's P-exit

// Where byte attribute a (-20..-1) is stored: m < 0 the low byte of word -m, m > 0 the
// high byte of word m.
int16_t ByteAttributeMap(int attribute);

// Direction codes of the MAP section and of the item attribute "BLOCK".
constexpr int kLastDirection = 12;
constexpr int kLastBlockDirection = 10;

}  // namespace keywords
}  // namespace zyk
