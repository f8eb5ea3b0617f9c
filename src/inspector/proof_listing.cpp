/*
 * Gathers the texts, exits and items of a decoded game into one ProofListing, then writes that as
 * plain text or HTML. The nodes are walked in a given order; items not met on the way follow as
 * elsewhere, and messages that no node or item names come last. A single ItemCollector serves the
 * whole walk, so an item is listed once, at the first place that reaches it, and the elsewhere
 * step has to run after the nodes. Both writers read the finished listing, where target 0 marks an
 * exit without a node number and description number 0 an item without a description.
 */
#include "inspector/proof_listing.h"

#include <algorithm>

#include "inspector/item_chains.h"
#include "inspector/map_layout.h"
#include "inspector/map_of_game.h"
#include "inspector/markup_writer.h"
#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

// Indexed by direction number, which counts from 1, so entry 0 is a filler; the P table and the
// default exits keep the same order.
constexpr const char* kDirectionWords[] = {
    "",          "North",     "South",     "East",      "West", "Up", "Down",
    "Northeast", "Northwest", "Southeast", "Southwest", "In",   "Out"};
constexpr const char* kPDirectionWords[] = {
    "",       "P-North",     "P-South",     "P-East",      "P-West",      "P-Up",
    "P-Down", "P-Northeast", "P-Northwest", "P-Southeast", "P-Southwest", "P-In",
    "P-Out"};
constexpr const char* kNodeMessageLabels[] = {"MESSAGE(0)", "MESSAGE(1)"};
// What a node's exits hold when its statement names none, per direction.
constexpr int16_t kDefaultExits[] = {0, 0, 0, 0, 0, -112, -112, -112, -112, -112, -112, -133, -134};
// How the items of each relation (in kRelations order) stand to the item they belong to.
constexpr const char* kRelationWords[] = {"Held", "Behind it", "In it", "On it", "Under it"};
// An item at depth 33 is turned away before it is marked as shown, so it can still be listed
// later, at the latest among the items elsewhere.
constexpr size_t kDeepest = 32;

// Zero and negative exit values, such as the default -112, fall outside the range, and AddExit
// then shows them as a value text in place of a target.
bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

// A number without a message keeps its label and gets no lines, which the writers show as "(no
// text)". Callers leave out the numbers that mean no message before they ask.
ProofText TextOf(const GameData& game, int number, std::string_view label) {
  ProofText text{number, label, {}};
  if (const Message* message = game.FindMessage(number)) text.lines = message->lines;
  return text;
}

void AddExit(const GameData& game, std::string_view direction, int16_t value, bool starred,
             std::vector<ProofExit>& exits) {
  ProofExit exit{direction, starred, 0, "", "", false};
  if (IsNodeNumber(value)) {
    const NodeRecord* node = game.Node(value);
    exit.target = value;
    // A node holding only a default record counts as missing, just like one without a record, and
    // gets no title.
    exit.missing = node == nullptr || node->isDefault;
    if (!exit.missing) exit.title = NodeTitleLine(game, *node);
  } else {
    exit.value = ExitValueText(value, false);
  }
  exits.push_back(std::move(exit));
}

// Whether the listing shows exit `d` of the main table (pExit false) or the P table: one the
// node's statement gives.
bool IsShownExit(const NodeRecord& node, int d, bool pExit) {
  // A P exit has 0 as its default in each direction. In both tables a star is enough to show an
  // exit that holds its default.
  if (pExit) return node.PExit(d) != 0 || node.PExitStarred(d);
  // For example, direction 5 (Up) holding -112 without a star is hidden, while the same direction
  // holding 0 is shown, since 0 is not its default.
  return node.Exit(d) != kDefaultExits[d] || node.ExitStarred(d);
}

// A first pass counts the exits shown, so that the vector is allocated once; then come the main
// table's exits and after them the P table's, each in direction order. Both passes must ask
// IsShownExit the same way for the count to hold.
std::vector<ProofExit> ExitsOf(const GameData& game, const NodeRecord& node) {
  size_t count = 0;
  for (int d = 1; d <= kDirections; ++d) {
    count += (IsShownExit(node, d, false) ? 1 : 0) + (IsShownExit(node, d, true) ? 1 : 0);
  }
  std::vector<ProofExit> exits;
  exits.reserve(count);
  for (int d = 1; d <= kDirections; ++d) {
    if (!IsShownExit(node, d, false)) continue;
    AddExit(game, kDirectionWords[d], node.Exit(d), node.ExitStarred(d), exits);
  }
  for (int d = 1; d <= kDirections; ++d) {
    if (!IsShownExit(node, d, true)) continue;
    AddExit(game, kPDirectionWords[d], node.PExit(d), node.PExitStarred(d), exits);
  }
  return exits;
}

// Adds an item and, after it, the items related to it, each item once.
class ItemCollector {
 public:
  explicit ItemCollector(const GameData& game) : game_(game), shown_(game.itemSlots.size()) {}

  // Works depth first into one flat list: an item is followed at once by those related to it, one
  // level deeper, so order and depth together give the tree.
  void Add(int number, std::string_view relation, int depth, std::vector<ProofItem>& items) {
    const ItemRecord* item = game_.Item(number);
    // The null test stands first, so that shown_ is indexed only with a number that has a record.
    if (item == nullptr || item->spare || static_cast<size_t>(depth) > kDeepest ||
        shown_[static_cast<size_t>(number)]) {
      return;
    }
    // Marked before the related items are followed: a chain that leads back to this item then
    // stops here instead of going round again.
    shown_[static_cast<size_t>(number)] = true;
    ProofItem entry{number, item->name, relation, depth, {}};
    if (int description = item->DescriptionMessage(); description > 0) {
      entry.description = TextOf(game_, description, "Description");
    }
    // Added before the recursion, so that the item stands ahead of what it holds; the recursion
    // appends to the same vector.
    items.push_back(std::move(entry));
    for (size_t r = 0; r < kRelations.size(); ++r) {
      for (int related : RelatedItems(game_, *item, r).items) {
        Add(related, kRelationWords[r], depth + 1, items);
      }
    }
  }

  // Takes any number: one outside the item slots counts as not shown.
  bool Shown(int number) const {
    return number >= 0 && static_cast<size_t>(number) < shown_.size() &&
           shown_[static_cast<size_t>(number)];
  }

 private:
  const GameData& game_;
  std::vector<bool> shown_;  // per item number
};

// Collects the message numbers that nodes and items name, sorts them for the binary search, and
// lists the messages not among them. The records of all nodes count, including nodes the listing's
// order leaves out.
std::vector<ProofText> Unreferenced(const GameData& game) {
  std::vector<int> named;
  named.reserve(2 * game.nodes.size() + game.items.size());
  for (const NodeRecord& node : game.nodes) {
    named.push_back(node.Message(0));
    named.push_back(node.Message(1));
  }
  for (const ItemRecord& item : game.items) named.push_back(item.DescriptionMessage());
  std::sort(named.begin(), named.end());
  std::vector<ProofText> texts;
  for (const Message& message : game.messages) {
    if (std::binary_search(named.begin(), named.end(), message.number)) continue;
    // Records sharing a number give one entry when they follow one another; only the last entry
    // added is compared.
    if (!texts.empty() && texts.back().number == message.number) continue;
    texts.push_back(TextOf(game, message.number, "Message"));
  }
  return texts;
}

// Target 0 gives the value text; target 12 gives "12 (no such node)" when missing, "12" without a
// title, and "12, Cave" with the title Cave.
std::string ExitTarget(const ProofExit& exit) {
  if (exit.target == 0) return exit.value;
  std::string text = std::to_string(exit.target);
  if (exit.missing) return text + " (no such node)";
  return exit.title.empty() ? text : text + ", " + std::string(exit.title);
}

std::string ExitDirection(const ProofExit& exit) {
  std::string direction(exit.direction);
  return exit.conditional ? direction + " (conditional)" : direction;
}

std::string MessageHead(const ProofText& text) {
  return std::string(text.label) + ", message " + std::to_string(text.number) + ":";
}

void WriteLines(TextSink& out, const ProofText& text, const std::string& indent) {
  if (text.lines.empty()) out.WriteLine(indent + "(no text)");
  for (std::string_view line : text.lines) out.WriteLine(indent + std::string(line));
}

void WriteItems(TextSink& out, const std::vector<ProofItem>& items, const std::string& indent) {
  for (const ProofItem& item : items) {
    // Two spaces for each level: with an indent of 4, an item at depth 2 starts after 8 spaces and
    // its description after 10.
    std::string inner = indent + std::string(2 * static_cast<size_t>(item.depth), ' ');
    std::string head = item.relation.empty() ? "" : std::string(item.relation) + ": ";
    out.WriteLine(inner + head + "#" + std::to_string(item.number) + " " + std::string(item.name));
    if (item.description.number != 0) WriteLines(out, item.description, inner + "  ");
  }
}

// The pre-wrap of .text keeps the line ends that WriteLines puts between the lines of a text;
// without it a browser would run them together.
constexpr std::string_view kStyle = R"(
body { font: 11pt/1.4 Georgia, serif; margin: 0 auto; max-width: 44em; padding: 1em; }
h1 { font-size: 16pt; }
h2 { font-size: 13pt; margin: 1.2em 0 0.3em; border-bottom: 1px solid #999; }
h3 { font-size: 11pt; margin: 0.6em 0 0.1em; }
.text { white-space: pre-wrap; margin: 0 0 0.4em 1.5em; }
ul { margin: 0.2em 0; padding-left: 1.5em; }
a { color: inherit; }
@page { margin: 15mm; }
@media print {
  body { max-width: none; padding: 0; }
  h2 { break-after: avoid; }
}
)";

// The listing's elements, headed from level `level` (a node's heading) down; every id and
// link to one begins with the prefix.
class ProofBodyWriter {
 public:
  // The prefix is copied, but the writer and the listing are held by reference and must outlive
  // this object. linkPrefix_ is built from the member prefix_, which therefore has to be declared
  // before it.
  ProofBodyWriter(MarkupWriter& w, const ProofListing& listing, std::string_view prefix, int level)
      : w_(w), listing_(listing), prefix_(prefix), linkPrefix_("#" + prefix_), level_(level) {}

  void Write() {
    for (const ProofNode& node : listing_.nodes) WriteNode(node);
    if (!listing_.elsewhere.empty()) {
      w_.Open("section").Attribute("id", prefix_, "elsewhere").Raw("\n");
      w_.Element(Heading(0), "Items elsewhere").Raw("\n");
      WriteItemList(listing_.elsewhere);
      w_.Close().Raw("\n");
    }
    if (!listing_.unreferenced.empty()) {
      w_.Open("section").Attribute("id", prefix_, "unreferenced").Raw("\n");
      w_.Element(Heading(0), "Messages no node or item refers to").Raw("\n");
      w_.Element("p", "The game's own logic may still show them.").Raw("\n");
      for (const ProofText& text : listing_.unreferenced) WriteText(text, "message-");
      w_.Close().Raw("\n");
    }
  }

 private:
  // The element name of a heading `below` levels under a node's.
  std::string_view Heading(int below) const {
    static constexpr const char* kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    // Level 2 with `below` 1 gives "h3"; anything past 6 stays at "h6". The level must be at least
    // 1, or the index would fall before the table.
    return kHeadings[std::min(level_ + below, 6) - 1];
  }

  void WriteLines(const ProofText& text) {
    w_.Open("div").RawAttribute("class", "text");
    if (text.lines.empty()) w_.Text("(no text)");
    for (size_t k = 0; k < text.lines.size(); ++k) {
      if (k > 0) w_.Text("\n");
      w_.Text(text.lines[k]);
    }
    w_.Close();
  }

  // An empty anchor leaves the id out, as for a node's texts: several nodes may name the same
  // message, and an id must be unique in a page.
  void WriteText(const ProofText& text, std::string_view anchor) {
    w_.Open(Heading(1));
    // Written unescaped, so the prefix must hold no markup characters.
    if (!anchor.empty()) w_.RawAttribute("id", prefix_, anchor, text.number);
    w_.Text(text.label).Text(", message ").Number(text.number).Close().Raw("\n");
    WriteLines(text);
    w_.Raw("\n");
  }

  void WriteNode(const ProofNode& node) {
    w_.Open("section").RawAttribute("id", prefix_, "node-", node.number).Raw("\n");
    w_.Open(Heading(0)).Text("Node ").Number(node.number);
    if (!node.title.empty()) w_.Text(": ").Text(node.title);
    w_.Close().Raw("\n");
    for (const ProofText& text : node.texts) WriteText(text, "");
    if (!node.exits.empty()) {
      w_.Element(Heading(1), "Exits").Raw("\n").Open("ul").Raw("\n");
      for (const ProofExit& exit : node.exits) WriteExit(exit);
      w_.Close().Raw("\n");
    }
    if (!node.items.empty()) {
      w_.Element(Heading(1), "Items here").Raw("\n");
      WriteItemList(node.items);
    }
    w_.Close().Raw("\n");
  }

  void WriteExit(const ProofExit& exit) {
    w_.Open("li").Text(exit.direction);
    if (exit.conditional) w_.Text(" (conditional)");
    w_.Text(": ");
    // Only an exit to a node with a record of its own becomes a link, whose address matches the id
    // that WriteNode gives that node's section.
    if (exit.target == 0 || exit.missing) {
      w_.Text(ExitTarget(exit));
    } else {
      w_.Open("a").RawAttribute("href", linkPrefix_, "node-", exit.target);
      w_.Number(exit.target).Close();
      if (!exit.title.empty()) w_.Text(", ").Text(exit.title);
    }
    w_.Close().Raw("\n");
  }

  // The list stays flat in HTML too: depth becomes a left margin, 2em at depth 2, rather than
  // nested lists. The item ids are unique because the collector lists an item once.
  void WriteItemList(const std::vector<ProofItem>& items) {
    w_.Open("ul").Raw("\n");
    for (const ProofItem& item : items) {
      w_.Open("li").RawAttribute("id", prefix_, "item-", item.number);
      if (item.depth > 0)
        w_.Attribute("style", "margin-left: " + std::to_string(item.depth) + "em");
      if (!item.relation.empty()) w_.Text(item.relation).Text(": ");
      w_.Text("#").Number(item.number).Text(" ").Text(item.name);
      if (item.description.number != 0) WriteLines(item.description);
      w_.Close().Raw("\n");
    }
    w_.Close().Raw("\n");
  }

  MarkupWriter& w_;
  const ProofListing& listing_;
  std::string prefix_;
  std::string linkPrefix_;  // "#" and the prefix
  int level_;
};

}  // namespace

ProofListing MakeProofListing(const GameData& game) {
  return MakeProofListing(game, WalkOrder(MapOfGame(game)));
}

// Numbers in `order` without a node record are skipped. A node that `order` leaves out is not
// listed, but its items still turn up among those elsewhere.
ProofListing MakeProofListing(const GameData& game, const std::vector<int>& order) {
  ProofListing listing;
  ItemCollector collector(game);
  for (int number : order) {
    const NodeRecord* node = game.Node(number);
    if (node == nullptr) continue;
    ProofNode entry{number, NodeTitleLine(game, *node), {}, ExitsOf(game, *node), {}};
    for (int k = 0; k < 2; ++k) {
      // Message number 0 means that the node has no such message.
      if (node->Message(k) == 0) continue;
      entry.texts.push_back(TextOf(game, node->Message(k), kNodeMessageLabels[k]));
    }
    for (int item : NodeItems(game, *node).items) collector.Add(item, "", 0, entry.items);
    listing.nodes.push_back(std::move(entry));
  }
  // Add passes over spare items by itself, and it brings along what is related to an item listed
  // here.
  for (const ItemRecord& item : game.items) {
    if (!collector.Shown(item.number)) collector.Add(item.number, "", 0, listing.elsewhere);
  }
  listing.unreferenced = Unreferenced(game);
  return listing;
}

void WriteProofListing(TextSink& out, const std::string& fileName, const ProofListing& listing) {
  out.WriteLine("Proof listing of " + fileName);
  for (const ProofNode& node : listing.nodes) {
    out.WriteLine("");
    out.WriteLine("Node " + std::to_string(node.number) +
                  (node.title.empty() ? "" : ": " + std::string(node.title)));
    for (const ProofText& text : node.texts) {
      out.WriteLine("  " + MessageHead(text));
      WriteLines(out, text, "    ");
    }
    if (!node.exits.empty()) out.WriteLine("  Exits:");
    for (const ProofExit& exit : node.exits) {
      out.WriteLine("    " + ExitDirection(exit) + ": " + ExitTarget(exit));
    }
    if (!node.items.empty()) out.WriteLine("  Items here:");
    WriteItems(out, node.items, "    ");
  }
  if (!listing.elsewhere.empty()) {
    out.WriteLine("");
    out.WriteLine("Items elsewhere:");
    WriteItems(out, listing.elsewhere, "  ");
  }
  if (!listing.unreferenced.empty()) {
    out.WriteLine("");
    out.WriteLine("Messages no node or item refers to (the game's own logic may still show them):");
    for (const ProofText& text : listing.unreferenced) {
      out.WriteLine("  Message " + std::to_string(text.number) + ":");
      WriteLines(out, text, "    ");
    }
  }
}

std::string ProofPage(const std::string& fileName, const ProofListing& listing) {
  std::string out;
  MarkupWriter w(out);
  // Up to the end of the meta line this must stay byte for byte the opening in kHtmlOutput, by
  // which MayWriteOutput knows an earlier page it may replace.
  w.Raw("<!DOCTYPE html>\n").Open("html").RawAttribute("lang", "en").Raw("\n").Open("head");
  w.Raw("\n").OpenEmpty("meta").RawAttribute("charset", "utf-8").Close().Raw("\n");
  w.Open("title").Text(fileName).Text(" - proof listing").Close().Raw("\n");
  w.Open("style").Raw(kStyle).Close().Raw("\n").Close().Raw("\n");
  w.Open("body").Raw("\n").Element("h1", "Proof listing of " + fileName).Raw("\n");
  // The page title has taken h1, so nodes are headed h2; with the empty prefix the ids are plain,
  // such as "node-12".
  WriteProofBody(w, listing, "", 2);
  // Closes body and html. The flush moves the end of the page from the writer's block into `out`
  // before it is returned, as the writer's destructor runs only after that.
  w.Close().Raw("\n").Close().Raw("\n").Flush();
  return out;
}

// Writes into whatever element the caller has open and closes only what it opened itself; flushing
// is left to the caller. When several listings share a page, each needs its own prefix to keep the
// ids apart.
void WriteProofBody(MarkupWriter& w, const ProofListing& listing, std::string_view idPrefix,
                    int level) {
  ProofBodyWriter(w, listing, idPrefix, level).Write();
}

}  // namespace zyk::inspector
