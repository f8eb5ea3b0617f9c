/*
 * Compares two decoded games part by part and writes the result as lines of text. DiffGames runs
 * one Diff function for each kind of record, and these append to a shared list, so the order of
 * its calls is the order of the output. Values are mostly turned into display text first and
 * compared as text, so a change is reported in the form a reader sees. Records are paired by
 * number or position, words by their spelling. The resulting GameDiff holds copies of all texts,
 * so WriteDiff needs neither game any more.
 */
#include "inspector/data_file_diff.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "inspector/map_of_game.h"
#include "inspector/record_names.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

// The item words the compiler fills from the rest: chain links and the name area's places.
constexpr int kDerivedItemWords[] = {item_word::kPointer,    item_word::kHoldLink,
                                     item_word::kBehindLink, item_word::kContainedLink,
                                     item_word::kOnLink,     item_word::kUnderLink,
                                     item_word::kNextItem,   item_word::kNextPlayer,
                                     item_word::kNameLength, item_word::kNamePosition};

// The game parameters by name; words 5 and 16 (the highest node and item defined) follow from
// the map and the items, word 0 is shown by switch names, 20..36 as the prompt.
const std::pair<int, const char*> kParameterNames[] = {{parameter_word::kTime, "TIME"},
                                                       {parameter_word::kDay, "DAY"},
                                                       {parameter_word::kSeason, "SEASON"},
                                                       {parameter_word::kWeather, "WEATHER"},
                                                       {parameter_word::kDeaths, "DEATHS"},
                                                       {parameter_word::kItems, "ITEMS"},
                                                       {parameter_word::kStatusLine, "STATUS_LINE"},
                                                       {parameter_word::kStack, "STACK"},
                                                       {parameter_word::kInterval, "INTERVAL"}};

// Tells which parameter words DiffParameters must not list as a plain "word n": those it reports
// by name, switch or prompt, and the two highest numbers, which it reports nowhere. A word added
// to kParameterNames is covered here without further change.
bool IsNamedParameterWord(int n) {
  if (n == parameter_word::kSwitches || n == parameter_word::kHighestNode ||
      n == parameter_word::kHighestItemDefined) {
    return true;
  }
  if (n >= parameter_word::kPromptLength && n <= parameter_word::kPromptLast) return true;
  return std::any_of(std::begin(kParameterNames), std::end(kParameterNames),
                     [n](const auto& named) { return named.first == n; });
}

// Adds a field only when the two texts differ, so an empty list afterwards means an unchanged
// record. The callers rely on that to drop such records.
void Compare(std::vector<FieldChange>& fields, const std::string& field, const std::string& before,
             const std::string& after) {
  if (before != after) fields.push_back({field, before, after});
}

// A default record counts as no node. If node 7 is default in the old file and defined in the new
// one, it is reported as added, not as a change of many fields.
const NodeRecord* DefinedNode(const GameData& game, int n) {
  const NodeRecord* node = game.Node(n);
  return node != nullptr && !node->isDefault ? node : nullptr;
}

std::vector<FieldChange> NodeFields(const NodeRecord& old, const NodeRecord& now) {
  std::vector<FieldChange> fields;
  Compare(fields, "flags", NodeFlagText(old), NodeFlagText(now));
  // Attributes are numbered from 1, and NodeAttributeWord gives the record word that holds each
  // one.
  for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
    int word = NodeAttributeWord(a);
    // The place word is shown by name, the other attributes as plain numbers.
    bool place = word == node_word::kNodePlace;
    auto shown = [&](const NodeRecord& node) {
      return place ? PlaceName(node.Word(word)) : std::to_string(node.Word(word));
    };
    Compare(fields, std::string(keywords::NodeAttributeNames.Name(a)), shown(old), shown(now));
  }
  for (int d = 1; d <= kDirections; ++d) {
    Compare(fields, "exit " + DirectionName(d), ExitValueText(old.Exit(d), old.ExitStarred(d)),
            ExitValueText(now.Exit(d), now.ExitStarred(d)));
  }
  for (int d = 1; d <= kDirections; ++d) {
    Compare(fields, "P-exit " + DirectionName(d), ExitValueText(old.PExit(d), old.PExitStarred(d)),
            ExitValueText(now.PExit(d), now.PExitStarred(d)));
  }
  return fields;
}

void DiffNodes(const GameData& old, const GameData& now, std::vector<RecordChange>& records) {
  size_t highest = std::max(old.nodes.size(), now.nodes.size());
  // Runs to the larger of the two node counts, so nodes beyond the end of the shorter file still
  // appear as added or removed.
  for (size_t k = 1; k <= highest; ++k) {
    int n = static_cast<int>(k);
    const NodeRecord* before = DefinedNode(old, n);
    const NodeRecord* after = DefinedNode(now, n);
    if (before == nullptr && after == nullptr) continue;
    RecordChange change{"node", std::to_string(n), "", Change::kChanged, {}};
    if (before == nullptr || after == nullptr) {
      change.change = before == nullptr ? Change::kAdded : Change::kRemoved;
      // The title comes from the game that has the node, since the other pointer is null here.
      change.label = before == nullptr ? NodeTitle(now, *after) : NodeTitle(old, *before);
    } else {
      change.label = NodeTitle(now, *after);
      change.fields = NodeFields(*before, *after);
      if (change.fields.empty()) continue;
    }
    records.push_back(std::move(change));
  }
}

// The item's record without the words the compiler derives.
ItemRecord Authored(const ItemRecord& item) {
  // Works on a copy, so the decoded record keeps its links. With the derived words zero on both
  // sides they cannot show up as differences: an item whose chain neighbour changed stays
  // unchanged itself. The name text is a separate member and survives.
  ItemRecord authored = item;
  for (int word : kDerivedItemWords) authored.words[static_cast<size_t>(word)] = 0;
  return authored;
}

// "NAME=value" texts as name and value, in their order.
std::vector<std::pair<std::string, std::string>> Split(const std::vector<std::string>& texts) {
  // Cuts at the first '=' only: "LOCATION=5" gives LOCATION and 5. Without a '=' the position is
  // npos, so substr returns the whole text as the name, and the value is empty.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& text : texts) {
    size_t equals = text.find('=');
    pairs.emplace_back(text.substr(0, equals),
                       equals == std::string::npos ? "" : text.substr(equals + 1));
  }
  return pairs;
}

std::vector<FieldChange> ItemFields(const ItemRecord& oldItem, const ItemRecord& newItem) {
  std::vector<FieldChange> fields;
  Compare(fields, "name", oldItem.name, newItem.name);
  ItemRecord old = Authored(oldItem);
  ItemRecord now = Authored(newItem);
  Compare(fields, "flags", JoinNames(ItemFlagNames(old)), JoinNames(ItemFlagNames(now)));
  auto before = Split(ItemAttributeTexts(old));
  auto after = Split(ItemAttributeTexts(now));
  // An attribute missing from a list reads as "0". LOCATION=5 in the old item and no LOCATION in
  // the new one is therefore reported as 5 -> 0.
  auto find = [](const auto& pairs, const std::string& name) -> std::string {
    for (const auto& [key, value] : pairs) {
      if (key == name) return value;
    }
    return "0";
  };
  for (const auto& [name, value] : before) Compare(fields, name, value, find(after, name));
  // The loop above covers the attributes the old item lists. This one adds those that only the new
  // item has, skipping zeros, since a missing attribute already counts as 0.
  for (const auto& [name, value] : after) {
    if (find(before, name) == "0" && value != "0") fields.push_back({name, "0", value});
  }
  return fields;
}

// A spare record counts as no item, so an item number that turns from spare to used is reported as
// added.
const ItemRecord* PlainItem(const GameData& game, int n) {
  const ItemRecord* item = game.Item(n);
  return item != nullptr && !item->spare ? item : nullptr;
}

std::string ItemKey(int n) { return "#" + std::to_string(n); }

void DiffItems(const GameData& old, const GameData& now, std::vector<RecordChange>& records) {
  int highest = std::max(old.highestItemNumber, now.highestItemNumber);
  for (int n = 1; n <= highest; ++n) {
    const ItemRecord* before = PlainItem(old, n);
    const ItemRecord* after = PlainItem(now, n);
    if (before == nullptr && after == nullptr) continue;
    // The kind "item" is tested by RecordChange::Where and WriteRecordChange to place the name, so
    // the text must stay the same in all three.
    RecordChange change{"item", ItemKey(n), "", Change::kChanged, {}};
    if (before == nullptr || after == nullptr) {
      change.change = before == nullptr ? Change::kAdded : Change::kRemoved;
      change.label = before == nullptr ? after->name : before->name;
    } else {
      change.label = after->name;
      change.fields = ItemFields(*before, *after);
      if (change.fields.empty()) continue;
    }
    records.push_back(std::move(change));
  }
}

// The value followed by its modifier names, or the value alone when it has none. DiffWords uses
// this text both to detect a change and to show it.
std::string WordMeaning(const WordEntry& entry) {
  std::string text = std::to_string(entry.value);
  std::string modifiers = JoinNames(WordModifierNames(entry.bits));
  return modifiers.empty() ? text : text + " " + modifiers;
}

void DiffWords(const GameData& old, const GameData& now, std::vector<RecordChange>& records) {
  // The first entry of a word counts, as when the game looks it up.
  std::unordered_map<std::string, const WordEntry*> before;
  // Both maps point into the word vectors of the two games, which stay unmodified during the
  // comparison. emplace leaves an existing key alone, which is what keeps the first entry of a
  // repeated word.
  std::unordered_map<std::string, const WordEntry*> after;
  for (const WordEntry& entry : old.words) before.emplace(entry.word, &entry);
  for (const WordEntry& entry : now.words) after.emplace(entry.word, &entry);
  for (const WordEntry& entry : old.words) {
    // Comparing addresses skips the later entries of a repeated word, so each word is handled
    // once, in file order. Lookup is by spelling, so a word that merely moved within the segment
    // is no change.
    if (before.at(entry.word) != &entry) continue;
    auto found = after.find(entry.word);
    if (found == after.end()) {
      records.push_back({"word", entry.word, WordMeaning(entry), Change::kRemoved, {}});
    } else if (WordMeaning(entry) != WordMeaning(*found->second)) {
      records.push_back({"word",
                         entry.word,
                         WordMeaning(*found->second),
                         Change::kChanged,
                         {{"meaning", WordMeaning(entry), WordMeaning(*found->second)}}});
    }
  }
  // Only words missing from the old game are left to report; those in both were compared above.
  for (const WordEntry& entry : now.words) {
    if (after.at(entry.word) != &entry || before.count(entry.word) != 0) continue;
    records.push_back({"word", entry.word, WordMeaning(entry), Change::kAdded, {}});
  }
}

std::vector<FieldChange> MenuFields(const MenuEntry& old, const MenuEntry& now) {
  // The names follow the order in the entry: ROUTINE sits at index 7, so VALUE7 is values[6] but
  // VALUE8 is values[8]. The eleventh value holds the flags and is compared by flag names below.
  static constexpr const char* kValueNames[] = {"VALUE1", "VALUE2", "VALUE3",  "VALUE4", "VALUE5",
                                                "VALUE6", "VALUE7", "ROUTINE", "VALUE8", "VALUE9"};
  std::vector<FieldChange> fields;
  for (size_t v = 0; v < 10; ++v) {
    Compare(fields, kValueNames[v], std::to_string(old.values[v]), std::to_string(now.values[v]));
  }
  Compare(fields, "FLAGS", JoinNames(MenuFlagNames(old.Flags())),
          JoinNames(MenuFlagNames(now.Flags())));
  return fields;
}

// Entries are paired by position. Inserting X before A and B reports entries 1 and 2 as changed (A
// to X, B to A) and entry 3 as added.
void DiffMenu(const GameData& old, const GameData& now, std::vector<RecordChange>& records) {
  size_t entries = std::max(old.menu.size(), now.menu.size());
  for (size_t k = 0; k < entries; ++k) {
    RecordChange change{"menu entry", std::to_string(k + 1), "", Change::kChanged, {}};
    if (k >= old.menu.size() || k >= now.menu.size()) {
      change.change = k >= old.menu.size() ? Change::kAdded : Change::kRemoved;
    } else {
      change.fields = MenuFields(old.menu[k], now.menu[k]);
      if (change.fields.empty()) continue;
    }
    records.push_back(std::move(change));
  }
}

void DiffParameters(const GameData& old, const GameData& now, std::vector<RecordChange>& records) {
  const GameParameters& before = old.parameters;
  const GameParameters& after = now.parameters;
  std::vector<FieldChange> fields;
  // The quotes make an empty prompt or spaces at its ends visible.
  Compare(fields, "PROMPT", "\"" + before.Prompt() + "\"", "\"" + after.Prompt() + "\"");
  Compare(fields, "switches", JoinNames(ParameterSwitchNames(before.Switches())),
          JoinNames(ParameterSwitchNames(after.Switches())));
  for (const auto& [word, name] : kParameterNames) {
    Compare(fields, name, std::to_string(before.Word(word)), std::to_string(after.Word(word)));
  }
  for (size_t k = 0; k < before.scoring.size(); ++k) {
    Compare(fields, "SCORING(" + std::to_string(k) + ")", std::to_string(before.scoring[k]),
            std::to_string(after.scoring[k]));
  }
  // The remaining words have no name here and are shown by number, so a difference in them is not
  // lost.
  for (int n = 0; n < static_cast<int>(before.words.size()); ++n) {
    if (IsNamedParameterWord(n)) continue;
    Compare(fields, "word " + std::to_string(n), std::to_string(before.Word(n)),
            std::to_string(after.Word(n)));
  }
  for (FieldChange& field : fields) {
    // Each field becomes a record of its own, keyed by the field's name. Members in a braced list
    // are initialised from left to right, so the key is copied before the field is moved from.
    records.push_back({"parameter", field.field, "", Change::kChanged, {std::move(field)}});
  }
}

// A message that does not exist gives an empty span, so the line loop in DiffMessages treats an
// added or removed message like any other. The lines belong to the game, which must outlive the
// span.
std::span<const std::string_view> LinesOf(const GameData& game, int number) {
  const Message* message = game.FindMessage(number);
  if (message == nullptr) return {};
  return message->lines;
}

void DiffMessages(const GameData& old, const GameData& now, std::vector<MessageChange>& messages) {
  for (int number = 0; number < kMessageNumbers; ++number) {
    // Presence is kept apart from the lines, because an empty span alone does not tell a missing
    // message from one without lines.
    bool inOld = old.FindMessage(number) != nullptr;
    bool inNew = now.FindMessage(number) != nullptr;
    if (!inOld && !inNew) continue;
    std::span<const std::string_view> before = LinesOf(old, number);
    std::span<const std::string_view> after = LinesOf(now, number);
    // The form of std::equal with both ends given also returns false when the line counts differ.
    if (inOld && inNew && std::equal(before.begin(), before.end(), after.begin(), after.end())) {
      continue;
    }
    MessageChange change{number,
                         !inOld   ? Change::kAdded
                         : !inNew ? Change::kRemoved
                                  : Change::kChanged,
                         {}};
    for (size_t k = 0; k < std::max(before.size(), after.size()); ++k) {
      LineChange line;
      line.line = static_cast<int>(k) + 1;
      line.before = k < before.size();
      line.after = k < after.size();
      if (line.before) line.oldText = std::string(before[k]);
      if (line.after) line.newText = std::string(after[k]);
      if (line.before && line.after && line.oldText == line.newText) continue;
      change.lines.push_back(std::move(line));
    }
    messages.push_back(std::move(change));
  }
}

}  // namespace

const char* ChangeName(Change change) {
  switch (change) {
    case Change::kAdded: return "added";
    case Change::kRemoved: return "removed";
    // With no default label, compilers that check enum switches can point out a new enumerator
    // that is not handled here.
    case Change::kChanged: break;
  }
  return "changed";
}

std::string RecordChange::Where() const {
  if (kind == "item") return "item " + key + " (" + label + ")";
  return kind + " " + key;
}

GameDiff DiffGames(const GameData& old, const GameData& now) {
  GameDiff diff;
  DiffNodes(old, now, diff.records);
  DiffItems(old, now, diff.records);
  DiffWords(old, now, diff.records);
  DiffMenu(old, now, diff.records);
  DiffParameters(old, now, diff.records);
  DiffMessages(old, now, diff.messages);
  return diff;
}

namespace {

// An added or removed record takes one line, with its label at the end when it has one. Items are
// excepted, since Where already shows their name. A changed record takes one line per field, such
// as "node 2: flags: ... -> ...".
void WriteRecordChange(TextSink& out, const RecordChange& record) {
  if (record.change != Change::kChanged) {
    std::string line = record.Where() + ": " + ChangeName(record.change);
    if (!record.label.empty() && record.kind != "item") line += ": " + record.label;
    out.WriteLine(line);
    return;
  }
  for (const FieldChange& field : record.fields) {
    out.WriteLine(record.Where() + ": " + field.field + ": " + field.before + " -> " + field.after);
  }
}

const char* LineChangeName(const LineChange& line) {
  if (line.before && line.after) return "changed";
  return line.after ? "added" : "removed";
}

void WriteMessageChange(TextSink& out, const MessageChange& message) {
  std::string where = "message " + std::to_string(message.number);
  bool changed = message.change == Change::kChanged;
  if (!changed) out.WriteLine(where + ": " + ChangeName(message.change));
  for (const LineChange& line : message.lines) {
    if (changed) {
      out.WriteLine(where + ", line " + std::to_string(line.line) + ": " + LineChangeName(line));
    }
    if (line.before) out.WriteLine("  - " + line.oldText);
    if (line.after) out.WriteLine("  + " + line.newText);
  }
}

}  // namespace

void WriteDiff(TextSink& out, const GameDiff& diff) {
  for (const RecordChange& record : diff.records) WriteRecordChange(out, record);
  for (const MessageChange& message : diff.messages) WriteMessageChange(out, message);
}

}  // namespace zyk::inspector
