/*
 * Prints decoded game data as plain text, a line at a time, into the TextSink the caller gives;
 * the data is only read. Lines are put together as strings from padded columns and joined name
 * lists, and many optional parts appear only when they have something to show. Broken item chains
 * do not stop a view: a chain that loops or leads to an item without a record gets a note after
 * the items it did yield. The item view alone carries state from section to section, the set of
 * items already written, so the order of its sections matters.
 */
#include "inspector/text_views.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inspector/format_limits.h"
#include "inspector/item_chains.h"
#include "inspector/record_names.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

// Pads but does not cut: a text longer than the width keeps all its characters and pushes the rest
// of the line to the right. The width counts bytes.
std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

// Right-aligned, so Number(42, 6) gives four spaces and "42".
std::string Number(int64_t value, size_t width) { return PadLeft(std::to_string(value), width); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void WriteSegments(TextSink& out, const GameData& game) {
  out.WriteLine("Segment     Offset      Size   Records  Given by");
  for (const Segment& segment : game.segments) {
    // The widths 8, 10, 10 and 10 match the heading above, whose column titles end at 18, 28 and
    // 38; a change to one needs the same change to the other.
    std::string line = PadRight(segment.name, 8) + Number(segment.offset, 10) +
                       Number(segment.size, 10) + Number(segment.records, 10);
    if (!segment.fields.empty()) line += "  " + segment.fields;
    if (!segment.complete) line += "  (passes the end of the file)";
    out.WriteLine(line);
  }
}

void WriteParameters(TextSink& out, const GameData& game) {
  const GameParameters& parameters = game.parameters;
  using namespace parameter_word;
  out.WriteLine("Parameters:");
  out.WriteLine("  Prompt:      " + Quoted(parameters.Prompt()));
  std::string switches = JoinNames(ParameterSwitchNames(parameters.Switches()));
  // An empty list of names is shown as "none" so that the line does not end in a bare label.
  out.WriteLine("  Switches:    " + (switches.empty() ? std::string("none") : switches));
  out.WriteLine(std::string("  Status line: ") + (parameters.StatusLine() ? "yes" : "no"));
  out.WriteLine("  Season:      " + SeasonName(parameters.Word(kSeason)) +
                "    Weather: " + WeatherName(parameters.Word(kWeather)));
  out.WriteLine("  Time:        " + std::to_string(parameters.Word(kTime)) +
                "    Day: " + std::to_string(parameters.Word(kDay)));
  out.WriteLine("  Deaths:      " + std::to_string(parameters.Word(kDeaths)) +
                "    Stack: " + std::to_string(parameters.Word(kStack)) +
                "    Interval: " + std::to_string(parameters.Word(kInterval)));
  out.WriteLine(
      "  Items:       " + std::to_string(parameters.Word(kItems)) +
      "    Highest item defined: " + std::to_string(parameters.Word(kHighestItemDefined)) +
      "    Highest node: " + std::to_string(parameters.Word(parameter_word::kHighestNode)));
  // The scoring table, ten values to a line.
  for (size_t first = 0; first < parameters.scoring.size(); first += 10) {
    // Both prefixes are 15 characters wide, which keeps the later rows under the first. The row
    // that starts at 10 is then labelled "10-19:", padded to 7.
    std::string line = first == 0 ? "  Scoring:     " : "               ";
    line += PadRight(std::to_string(first) + "-" + std::to_string(first + 9) + ":", 7);
    for (size_t k = first; k < first + 10; ++k) line += Number(parameters.scoring[k], 6);
    out.WriteLine(line);
  }
}

void WriteCounts(TextSink& out, const GameData& game) {
  int spare = 0;
  for (const ItemRecord& item : game.items) spare += item.spare ? 1 : 0;
  int numbers = 0;
  // A slot below 0 is a message number that is not in use, so only slots from 0 up are counted.
  for (int slot : game.messageSlots) numbers += slot >= 0 ? 1 : 0;
  out.WriteLine("Counts:");
  out.WriteLine("  Node records:    " + std::to_string(game.nodes.size()));
  out.WriteLine("  Word entries:    " + std::to_string(game.words.size()) + " in " +
                std::to_string(game.wordRecords) +
                (game.wordRecords == 1 ? " record" : " records"));
  // The vector holds the spare records too: with 40 records of which 3 are spare, the line says 37
  // and names the 3 in brackets.
  out.WriteLine("  Items:           " +
                std::to_string(game.items.size() - static_cast<size_t>(spare)) + " (records 1 to " +
                std::to_string(game.highestItemNumber) + ", " + std::to_string(spare) + " spare)");
  out.WriteLine("  Name area:       " + std::to_string(NameBytesInUse(game)) + " bytes in use");
  out.WriteLine("  Menu entries:    " + std::to_string(game.menu.size()));
  const Segment* text = game.FindSegment("Text");
  // A file without a "Text" segment is reported with 0 message records.
  int64_t records = text != nullptr ? text->records : 0;
  out.WriteLine("  Message records: " + std::to_string(records) + ", " + std::to_string(numbers) +
                " message numbers");
}

// Each limit of the format as used of available, marked at 90 % and over.
void WriteLimits(TextSink& out, const GameData& game) {
  out.WriteLine("Limits (used of available):");
  bool marked = false;
  for (const LimitUse& limit : FormatLimits(game)) {
    char percent[16];
    // Cut, not rounded, to a tenth, so that a limit shown as 90.0 % carries the mark.
    std::snprintf(percent, sizeof percent, "%5.1f %%", std::floor(limit.Percent() * 10) / 10);
    std::string available = std::to_string(limit.available);
    if (!limit.unit.empty()) available += " " + limit.unit;
    std::string line = "  " + PadRight(limit.name + ":", 17) + Number(limit.used, 6) + " of " +
                       PadRight(available, 12) + percent;
    if (limit.NearlyFull()) line += "  !";
    // Remembers a mark on any row, so that the line explaining it appears only when there is one
    // to explain.
    marked = marked || limit.NearlyFull();
    out.WriteLine(line);
  }
  if (marked) out.WriteLine("  (! marks a limit 90 % or more used)");
}

}  // namespace

std::string FirstLine(const GameData& game, int number) {
  // A number without a message and a message without lines come out alike, so callers can add the
  // result to a line without a test of their own.
  const Message* message = game.FindMessage(number);
  if (message == nullptr || message->lines.empty()) return "(no text)";
  return std::string(message->lines.front());
}

void WriteSummary(TextSink& out, const GameData& game) {
  out.WriteLine("File size: " + std::to_string(game.fileSize) + " bytes");
  out.WriteLine("");
  WriteSegments(out, game);
  out.WriteLine("");
  WriteParameters(out, game);
  out.WriteLine("");
  WriteCounts(out, game);
  out.WriteLine("");
  WriteLimits(out, game);
  out.WriteLine("");
  out.WriteLine(std::string("Text: ") + (game.scrambled ? "scrambled (DECRYPT)" : "plain"));
}

namespace {

void WriteNodeAttributes(TextSink& out, const NodeRecord& node) {
  std::string attributes;
  for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
    int16_t value = node.Word(NodeAttributeWord(a));
    // Attribute 2 holds a place and is shown by PlaceName; the others are shown as plain numbers.
    std::string shown = a == 2 ? PlaceName(value) : std::to_string(value);
    attributes += " " + std::string(keywords::NodeAttributeNames.Name(a)) + "=" + shown;
  }
  out.WriteLine("  Attributes:" + attributes);
}

void WriteNodeExits(TextSink& out, const NodeRecord& node) {
  std::string exits;
  std::string pexits;
  // Directions count from 1 here. One pass fills both lists, so the exits and P-exits stand in the
  // same order, each value with the star flag of its own table.
  for (int d = 1; d <= kDirections; ++d) {
    exits += " " + DirectionName(d) + "=" + ExitValueText(node.Exit(d), node.ExitStarred(d));
    pexits += " P" + DirectionName(d) + "=" + ExitValueText(node.PExit(d), node.PExitStarred(d));
  }
  out.WriteLine("  Exits:" + exits);
  out.WriteLine("  P-exits:" + pexits);
}

void WriteNodeItems(TextSink& out, const GameData& game, const NodeRecord& node) {
  Chain items = NodeItems(game, node);
  // An empty list alone is not enough to leave the line out: a chain that breaks at its first link
  // yields no items, and its note must still be written.
  if (items.items.empty() && items.end == ChainEnd::kComplete) return;
  std::string list;
  for (int n : items.items) {
    const ItemRecord* item = game.Item(n);
    list += " #" + std::to_string(n) + " " + (item != nullptr ? item->name : "");
    list += ",";
  }
  // Takes off the comma after the last item, so " #4 lamp, #7 key," loses its final character. It
  // must come before the notes below, or it would take their closing bracket, and the test keeps
  // pop_back from an empty string.
  if (!list.empty()) list.pop_back();
  if (items.end == ChainEnd::kLoop)
    list += " (the chain loops back to #" + std::to_string(items.badLink) + ")";
  if (items.end == ChainEnd::kOffTable)
    list += " (the chain leads to #" + std::to_string(items.badLink) + ", which has no record)";
  out.WriteLine("  Items:" + list);
}

void WriteNodeMessages(TextSink& out, const GameData& game, const NodeRecord& node) {
  for (int k = 0; k < 2; ++k) {
    int16_t number = node.Message(k);
    // 0 means that the node has no message in this place; any other number gets a line, with "(no
    // text)" if nothing is found for it.
    if (number == 0) continue;
    out.WriteLine("  MESSAGE(" + std::to_string(k) + ") " + std::to_string(number) + ": " +
                  FirstLine(game, number));
  }
}

}  // namespace

void WriteNodes(TextSink& out, const GameData& game) {
  // Attributes and both exit lists are written for every node, while flags, items and messages
  // have lines only where there are some.
  for (const NodeRecord& node : game.nodes) {
    std::string head = "Node " + std::to_string(node.number);
    if (node.isDefault) head += " (default record)";
    out.WriteLine(head);
    std::string flags = NodeFlagText(node);
    if (!flags.empty()) out.WriteLine("  Flags: " + flags);
    WriteNodeAttributes(out, node);
    WriteNodeExits(out, node);
    WriteNodeItems(out, game, node);
    WriteNodeMessages(out, game, node);
  }
}

void WriteWords(TextSink& out, const GameData& game) {
  size_t width = 4;
  // A first pass finds the longest word, so that the values line up. With a longest word of 6
  // letters, the 7-wide values end in column 13; the width does not fall below 4.
  for (const WordEntry& entry : game.words) width = std::max(width, entry.word.size());
  for (const WordEntry& entry : game.words) {
    std::string line = PadRight(entry.word, width) + Number(entry.value, 7);
    std::string modifiers = JoinNames(WordModifierNames(entry.bits));
    if (!modifiers.empty()) line += "  " + modifiers;
    out.WriteLine(line);
  }
}

namespace {

// Only the number and name are certain to appear. Flags, attributes and the first line of the
// description follow when present, each set off by two spaces.
std::string ItemLine(const GameData& game, const ItemRecord& item) {
  std::string line = "#" + std::to_string(item.number) + " " + item.name;
  std::string flags = JoinNames(ItemFlagNames(item));
  if (!flags.empty()) line += "  [" + flags + "]";
  std::string attributes = JoinNames(ItemAttributeTexts(item));
  if (!attributes.empty()) line += "  " + attributes;
  if (int description = item.DescriptionMessage(); description > 0) {
    line += "  -- " + FirstLine(game, description);
  }
  return line;
}

// Writes an item and, indented under it, the items in each relation to it.
class ItemTree {
 public:
  ItemTree(TextSink& out, const GameData& game) : out_(out), game_(game) {}

  // Goes depth first: the item's own line, then for each relation its related items two spaces
  // further in. The tests before the item line each write a single line and end that branch.
  void Write(int number, const std::string& indent, const std::string& relation) {
    constexpr size_t kDeepest = 2 * 32;  // indentation of 32 levels
    // The tree starts at an indent of 2, so level 32 has 64 and is still shown, while level 33 has
    // 66 and is not. An item stopped here is not entered in shown_, so it can still be written in
    // full later.
    if (indent.size() > kDeepest) {
      out_.WriteLine(indent + relation + "#" + std::to_string(number) +
                     " (nested too deep to show)");
      return;
    }
    const ItemRecord* item = game_.Item(number);
    if (item == nullptr) {
      out_.WriteLine(indent + relation + "#" + std::to_string(number) + " (no record)");
      return;
    }
    // The item is entered before its relations are followed, so two items that lead to each other
    // end in "(shown above)" and do not recurse down to the depth limit.
    if (!shown_.insert(number).second) {
      out_.WriteLine(indent + relation + "#" + std::to_string(number) + " (shown above)");
      return;
    }
    out_.WriteLine(indent + relation + ItemLine(game_, *item));
    for (size_t r = 0; r < kRelations.size(); ++r) {
      Chain related = RelatedItems(game_, *item, r);
      for (int n : related.items) Write(n, indent + "  ", std::string(kRelations[r].name) + ": ");
      // The note stands at the indent of the related items, as if it were the next of them; a
      // complete chain adds nothing.
      WriteEnd(related, indent + "  ");
    }
  }

  void WriteEnd(const Chain& chain, const std::string& indent) {
    if (chain.end == ChainEnd::kLoop) {
      out_.WriteLine(indent + "(the chain loops back to #" + std::to_string(chain.badLink) + ")");
    } else if (chain.end == ChainEnd::kOffTable) {
      out_.WriteLine(indent + "(the chain leads to #" + std::to_string(chain.badLink) +
                     ", which has no record)");
    }
  }

  // True only for items written with their own line of details; numbers without a record or too
  // deep do not count.
  bool Shown(int number) const { return shown_.count(number) != 0; }

 private:
  TextSink& out_;
  const GameData& game_;
  std::set<int> shown_;
};

void WriteChainList(TextSink& out, const GameData& game, const std::string& label,
                    const Chain& chain) {
  std::string line = label;
  for (int n : chain.items) {
    const ItemRecord* item = game.Item(n);
    line +=
        " #" + std::to_string(n) + (item != nullptr && !item->name.empty() ? " " + item->name : "");
  }
  // The note comes after the last item reached, at the point where the chain breaks off.
  if (chain.end == ChainEnd::kLoop)
    line += " (loops back to #" + std::to_string(chain.badLink) + ")";
  if (chain.end == ChainEnd::kOffTable)
    line += " (then #" + std::to_string(chain.badLink) + ", no record)";
  out.WriteLine(line);
}

void WriteNounChains(TextSink& out, const GameData& game) {
  out.WriteLine("Noun chains (NEXT_ITEM):");
  // Collects the items that some other record's NEXT_ITEM leads to, so that the second pass can
  // tell the heads of chains. With 3 leading to 7 and 7 to 9, the set is 7 and 9, and only 3
  // starts a line.
  std::set<int> named;
  for (const ItemRecord& item : game.items) {
    if (item.NextItem() > 0) named.insert(item.NextItem());
  }
  for (const ItemRecord& item : game.items) {
    // Skips items with no next one, which form no chain, and items inside a chain, which would
    // repeat its tail on a line of their own.
    if (item.NextItem() <= 0 || named.count(item.number) != 0) continue;
    WriteChainList(out, game, " ", WalkChain(game, item.number, item_word::kNextItem));
  }
}

void WriteCompounds(TextSink& out, const GameData& game) {
  out.WriteLine("Compounds (ITEM_LINK parts, BACK_LINK root):");
  for (const ItemRecord& item : game.items) {
    // Only items with a positive ITEM_LINK get a line, so the last part of a compound appears just
    // as the part of another item.
    if (item.spare || item.Word(item_word::kItemLink) <= 0) continue;
    std::string line = "  #" + std::to_string(item.number) + " " + item.name + ": part #" +
                       std::to_string(item.Word(item_word::kItemLink));
    line += ", root #" + std::to_string(item.Word(item_word::kBackLink));
    out.WriteLine(line);
  }
}

}  // namespace

void WriteItems(TextSink& out, const GameData& game) {
  // One tree serves all three sections below, so an item written in full under a node is only
  // "(shown above)" when it comes up again under the players.
  ItemTree tree(out, game);
  out.WriteLine("Items by place:");
  for (const NodeRecord& node : game.nodes) {
    Chain items = NodeItems(game, node);
    // A node with a broken but empty chain still gets its heading, as the note of WriteEnd belongs
    // under it.
    if (items.items.empty() && items.end == ChainEnd::kComplete) continue;
    out.WriteLine("Node " + std::to_string(node.number) + ":");
    for (int n : items.items) tree.Write(n, "  ", "");
    tree.WriteEnd(items, "  ");
  }
  out.WriteLine("");
  out.WriteLine("Players:");
  for (int n : Players(game).items) tree.Write(n, "  ", "");
  out.WriteLine("");
  out.WriteLine("Unplaced items:");
  // Must come after the nodes and players, since unplaced means not written by then. Shown is
  // asked anew for each item because Write adds to the set: if item 5 leads to item 8, then 8 is
  // written under 5 and skipped here.
  for (const ItemRecord& item : game.items) {
    if (item.spare || tree.Shown(item.number)) continue;
    tree.Write(item.number, "  ", "");
  }
  out.WriteLine("");
  WriteNounChains(out, game);
  out.WriteLine("");
  WriteCompounds(out, game);
  int spare = 0;
  for (const ItemRecord& item : game.items) spare += item.spare ? 1 : 0;
  if (spare > 0) {
    out.WriteLine("");
    out.WriteLine("Spare item records: " + std::to_string(spare));
  }
}

void WriteMenu(TextSink& out, const GameData& game) {
  // The value names of a menu entry, in the MENU statement's order.
  static constexpr const char* kValueNames[] = {"VALUE1", "VALUE2", "VALUE3",  "VALUE4", "VALUE5",
                                                "VALUE6", "VALUE7", "ROUTINE", "VALUE8", "VALUE9"};
  // Built once for the whole menu, so that each value below costs one lookup.
  std::map<int, std::string> wordOf = WordsByValue(game.words);
  for (size_t k = 0; k < game.menu.size(); ++k) {
    const MenuEntry& entry = game.menu[k];
    std::string line = "Entry " + std::to_string(k + 1) + ":";
    for (size_t v = 0; v < 10; ++v) {
      // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of " " + a temporary string.
      line.append(" ").append(kValueNames[v]).append("=").append(std::to_string(entry.values[v]));
      auto word = wordOf.find(entry.values[v]);
      // Index 7 is a routine number and 0 stands for no word, so neither gets a word in brackets,
      // even if the vocabulary has one with the same value.
      if (v != 7 && entry.values[v] != 0 && word != wordOf.end()) line += "(" + word->second + ")";
    }
    std::string flags = JoinNames(MenuFlagNames(entry.Flags()));
    // The number is always shown, the names only when there are any.
    line += " FLAGS=" + std::to_string(entry.Flags());
    if (!flags.empty()) line += "(" + flags + ")";
    out.WriteLine(line);
  }
}

void WriteMessages(TextSink& out, const GameData& game) {
  for (const Message& message : game.messages) {
    for (std::string_view line : message.lines) {
      // The number is repeated on each line: message 12 with two lines gives two lines that both
      // begin with "12,". A message without lines writes nothing.
      out.WriteLine(std::to_string(message.number) + "," + std::string(line));
    }
  }
}

bool WriteMessage(TextSink& out, const GameData& game, int number) {
  const Message* message = game.FindMessage(number);
  // Nothing has been written when this returns false, so it is left to the caller to say that
  // there is no such message.
  if (message == nullptr) return false;
  for (std::string_view line : message->lines) out.WriteLine(line);
  return true;
}

}  // namespace zyk::inspector
