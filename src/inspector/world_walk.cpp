/*
 * Steps through the nodes of a decoded data file by typed commands and finds the path with the
 * fewest exits between two nodes. Walk builds a Walker, which shows the start node and then passes
 * each input line to Obey. Obey either prints something about the current node or changes it, and
 * a change ends in Look, which prints the new one. The current node is dereferenced without a
 * test, so a number needs a HasNode check before it becomes current. The route search keeps its
 * own state, so it works with or without a walk.
 */
#include "inspector/world_walk.h"

#include <algorithm>
#include <deque>
#include <map>

#include "inspector/item_chains.h"
#include "inspector/map_of_game.h"
#include "inspector/record_names.h"
#include "util/text_utils.h"

namespace zyk::inspector {
namespace {

constexpr size_t kLineLimit = 126;  // as a console line
constexpr uint16_t kNounBit = 0x0001, kVerbBit = 0x0002, kSpecialBits = 0x8000;

constexpr const char* kHelp[] = {
    "Commands:",
    "  N S E W U D NE NW SE SW EN EX   go along an exit (PN ... PEX: a P-exit)",
    "  a direction word of the game    go that way (NORTH, UP, ...)",
    "  go N       jump to node N",
    "  back       go back where you came from",
    "  look       show this node again",
    "  exits      list the exits",
    "  items      list the items here",
    "  route N    the shortest exit path from here to node N",
    "  help       this list",
    "  quit       end the walk",
};

// The value a node record holds for an exit nobody gave: N, S, E and W 0; U to SW -112;
// EN -133; EX -134.
int16_t DefaultExit(int d) {
  // These values separate "no exit" from a value the game's logic reads. For U, -112 means no
  // exit, but the same -112 stored for N (default 0) is a value worth showing. The P table does
  // not use this function: its empty value is 0 in each direction.
  if (d <= 4) return 0;
  if (d <= 10) return -112;
  return d == 11 ? -133 : -134;
}

// Tests only the range. A number that passes may still have no record, which is what HasNode
// answers.
bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  // A text of blanks only has no first non-blank, so it must leave here, before npos is used as a
  // position.
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::optional<int> NodeNumberOf(const std::string& text) {
  std::optional<int16_t> number = ParseNumber(text);
  if (!number || !IsNodeNumber(*number)) return std::nullopt;
  return *number;
}

// The direction a command names: "N" .. "EX", "PN" .. "PEX", or a direction word of the
// game's vocabulary (a verb whose value is a direction number).
struct DirectionWords {
  explicit DirectionWords(const GameData& game) {
    for (int d = 1; d <= kDirections; ++d) {
      // The fixed names go in first and the vocabulary is added with emplace, which keeps an
      // existing key. A game word "E" with another value therefore cannot redirect the built-in E,
      // and of two equal game words the first record counts.
      names[DirectionName(d)] = RouteStep{d, false, 0};
      names["P" + DirectionName(d)] = RouteStep{d, true, 0};
    }
    for (const WordEntry& entry : game.words) {
      // The verb bit must stand alone: a word that also has the noun bit or the special bit is
      // passed over, even if its value lies in 1..12.
      bool verb = (entry.bits & kVerbBit) != 0 && (entry.bits & (kNounBit | kSpecialBits)) == 0;
      if (!verb || entry.value < 1 || entry.value > kDirections) continue;
      names.emplace(Upper(entry.word), RouteStep{entry.value, false, 0});
    }
  }
  // Keys are in upper case, as Obey looks up an upper-cased line. The node of these steps stays 0,
  // since a name gives only the table and the direction.
  std::map<std::string, RouteStep> names;
};

class Walker {
 public:
  Walker(const GameData& game, TextSink& out) : game_(game), out_(out), words_(game) {}

  // `start` must have a record, because Look reads it at once. The loop ends on "quit" or when the
  // input has no more lines.
  void Run(int start, WalkInput& input) {
    here_ = start;
    Look();
    std::string line;
    while (input.ReadCommand(line)) {
      if (!Obey(line)) return;
    }
  }

 private:
  const NodeRecord& Here() const { return *game_.Node(here_); }

  // Carries out one command line; false for "quit".
  bool Obey(const std::string& raw) {
    // Measured on the raw line, so leading and trailing blanks count: 126 characters pass, 127 do
    // not. The walk goes on after a refused line.
    if (raw.size() > kLineLimit) {
      out_.WriteLine("That line is too long (at most 126 characters); it is left out.");
      return true;
    }
    std::string line = Upper(Trimmed(raw));
    if (line.empty()) return true;
    size_t blank = line.find_first_of(" \t");
    std::string word = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : Trimmed(line.substr(blank));
    // Tested before the rest of the line is looked at, so "quit now" ends the walk too.
    if (word == "QUIT") return false;
    // The commands without a value match only when nothing follows them. "look up" falls through
    // to the direction lookup as a whole line. Commands are tried before directions, so a game
    // direction word spelt BACK is hidden by the command.
    if (rest.empty() && RunSimple(word)) return true;
    if (word == "GO" || word == "ROUTE") {
      std::optional<int> node = NodeNumberOf(rest);
      if (!node) {
        out_.WriteLine(Capital(word) + " needs a node number 1..8191.");
      } else if (word == "GO") {
        Jump(*node);
      } else {
        WriteRoute(game_, here_, *node, out_);
      }
      return true;
    }
    // Looks up the whole trimmed line, not just its first word, so "n quickly" is an unknown
    // command and does not go north.
    auto direction = words_.names.find(line);
    if (direction != words_.names.end()) {
      Go(direction->second);
      return true;
    }
    out_.WriteLine("Unknown command '" + Trimmed(raw) + "' (type help for the commands).");
    return true;
  }

  // Turns the upper-cased command into the form for a message: "ROUTE" becomes "Route".
  static std::string Capital(const std::string& word) {
    std::string text = word;
    for (size_t k = 1; k < text.size(); ++k) text[k] = static_cast<char>(std::tolower(text[k]));
    return text;
  }

  // Returns false for a word it does not know, without printing, so that Obey can try the other
  // kinds of command.
  bool RunSimple(const std::string& word) {
    if (word == "LOOK") {
      Look();
    } else if (word == "EXITS") {
      WriteExits();
    } else if (word == "ITEMS") {
      WriteItems();
    } else if (word == "BACK") {
      Back();
    } else if (word == "HELP") {
      for (const char* text : kHelp) out_.WriteLine(text);
    } else {
      return false;
    }
    return true;
  }

  // Follows one exit of the current node if its value is a node with a record; otherwise prints
  // the reason and stays. Only the direction and table of `step` are used, and the target comes
  // from the node record.
  void Go(const RouteStep& step) {
    const NodeRecord& node = Here();
    int16_t value = step.pExit ? node.PExit(step.direction) : node.Exit(step.direction);
    std::string name = StepName(step);
    if (!IsNodeNumber(value)) {
      // The same test as in WriteExits, so an exit that is not listed there is reported here as
      // absent. A 0 under N is no exit, while a 0 under U differs from the default -112 and is
      // shown as a value for the game's logic.
      if (value == (step.pExit ? 0 : DefaultExit(step.direction))) {
        out_.WriteLine("There is no exit " + name + " here.");
      } else {
        out_.WriteLine("The exit " + name + " holds " + ExitValueText(value, false) +
                       ", which is no node: the game's logic decides what it does.");
      }
      return;
    }
    // Must come before Move, whose Look would dereference a null record.
    if (!HasNode(game_, value)) {
      out_.WriteLine("The exit " + name + " leads to node " + std::to_string(value) +
                     ", which has no record.");
      return;
    }
    // Conditional exits are taken as well, with a note, since the walk cannot evaluate their
    // conditions.
    out_.WriteLine("You go " + name + Conditional(node, step.direction, step.pExit) + ".");
    Move(value);
  }

  // " (star-marked: ...)" or " (a P-exit: ...)" for exits the game's logic decides.
  static std::string Conditional(const NodeRecord& node, int d, bool pExit) {
    if (pExit) return " (a P-exit: the game's logic decides whether it opens)";
    if (node.ExitStarred(d)) return " (star-marked: the game's logic decides whether it opens)";
    return "";
  }

  void Jump(int node) {
    if (!HasNode(game_, node)) {
      out_.WriteLine("Node " + std::to_string(node) + " has no record.");
      return;
    }
    Move(node);
  }

  // The one place that adds to the trail. The caller has checked that `node` has a record; the old
  // node is pushed before here_ is overwritten.
  void Move(int node) {
    trail_.push_back(here_);
    here_ = node;
    Look();
  }

  // Does not push the node it leaves, so repeated calls unwind the walk. From 3, "go 5" and "go 7"
  // leave the trail 3, 5; the first "back" shows 5, the second 3, and a third finds nothing.
  void Back() {
    if (trail_.empty()) {
      out_.WriteLine("There is nowhere to go back to.");
      return;
    }
    here_ = trail_.back();
    trail_.pop_back();
    Look();
  }

  void Look() {
    const NodeRecord& node = Here();
    std::string title = NodeTitle(game_, node);
    out_.WriteLine("Node " + std::to_string(here_) + (title.empty() ? "" : ": " + title));
    if (node.isDefault) out_.WriteLine("  (only the default record: no statement defines it)");
    for (int k = 0; k < 2; ++k) WriteText(node, k);
    WriteExits();
    WriteItems();
  }

  void WriteText(const NodeRecord& node, int k) {
    std::string label = "MESSAGE(" + std::to_string(k) + ")";
    int number = node.Message(k);
    // Number 0 means the node has no such message and prints nothing. A number whose message is
    // absent or has no lines is still named, with "(no text)".
    if (number == 0) return;
    const Message* message = game_.FindMessage(number);
    if (message == nullptr || message->lines.empty()) {
      out_.WriteLine(label + " " + std::to_string(number) + ": (no text)");
      return;
    }
    out_.WriteLine(label + " " + std::to_string(number) + ":");
    for (std::string_view text : message->lines) out_.WriteLine("  " + std::string(text));
  }

  void WriteExits() {
    const NodeRecord& node = Here();
    std::vector<std::string> lines;
    for (bool pExit : {false, true}) {
      for (int d = 1; d <= kDirections; ++d) {
        int16_t value = pExit ? node.PExit(d) : node.Exit(d);
        if (value == (pExit ? 0 : DefaultExit(d))) continue;
        // The raw exit value travels in the step's node field, even when it is no node number;
        // ExitLine sorts that out.
        lines.push_back(ExitLine(node, RouteStep{d, pExit, value}));
      }
    }
    if (lines.empty()) {
      out_.WriteLine("No exits.");
      return;
    }
    out_.WriteLine("Exits:");
    for (const std::string& line : lines) out_.WriteLine(line);
  }

  std::string ExitLine(const NodeRecord& node, const RouteStep& step) const {
    std::string name = StepName(step);
    // Pads the name to four columns: "N" gets three blanks, "PNE" one. The size test keeps the
    // unsigned subtraction from wrapping for longer names.
    std::string line = "  " + name + std::string(name.size() < 4 ? 4 - name.size() : 1, ' ');
    bool starred =
        step.pExit ? node.PExitStarred(step.direction) : node.ExitStarred(step.direction);
    if (!IsNodeNumber(step.node)) {
      // The cast loses nothing, as the value was read from the record as an int16_t.
      return line + ExitValueText(static_cast<int16_t>(step.node), starred) +
             "  (no node: the game's logic decides)";
    }
    line += (starred ? "*" : "") + std::to_string(step.node);
    const NodeRecord* target = game_.Node(step.node);
    if (target == nullptr) return line + "  (no record)";
    std::string title = NodeTitle(game_, *target);
    if (!title.empty()) line += "  " + title;
    if (step.pExit) line += "  [P-exit: conditional]";
    if (!step.pExit && starred) line += "  [star-marked: conditional]";
    return line;
  }

  // Lists the chain of items that starts at the current node. An item without a record still gets
  // its number, and the name and the first line of the description are added when they exist.
  void WriteItems() {
    Chain chain = NodeItems(game_, Here());
    if (chain.items.empty()) {
      out_.WriteLine("No items.");
      return;
    }
    out_.WriteLine("Items:");
    for (int number : chain.items) {
      const ItemRecord* item = game_.Item(number);
      std::string line = "  #" + std::to_string(number);
      if (item != nullptr && !item->name.empty()) line += " " + item->name;
      int description = item == nullptr ? 0 : item->DescriptionMessage();
      const Message* message = description == 0 ? nullptr : game_.FindMessage(description);
      if (message != nullptr && !message->lines.empty()) {
        line += " -- " + std::string(message->lines.front());
      }
      out_.WriteLine(line);
    }
    if (chain.end == ChainEnd::kLoop) out_.WriteLine("  (the chain of items loops here)");
    if (chain.end == ChainEnd::kOffTable) {
      out_.WriteLine("  (the chain of items names item " + std::to_string(chain.badLink) +
                     ", which has no record)");
    }
  }

  // The game and the sink are borrowed and must outlive the Walker.
  const GameData& game_;
  TextSink& out_;
  DirectionWords words_;
  // Names a node that has a record whenever a command runs, as Here depends on it.
  int here_ = 0;
  std::vector<int> trail_;  // the nodes walked from, the last one on top
};

}  // namespace

std::string StepName(const RouteStep& step) {
  return (step.pExit ? "P" : "") + DirectionName(step.direction);
}

bool HasNode(const GameData& game, int n) { return game.Node(n) != nullptr; }

// The player's location counts only if that node has a record. Next comes the first node that is
// more than a default record, and if all are defaults, node 1.
int StartNode(const GameData& game) {
  const ItemRecord* player = game.Item(FirstPlayer(game));
  if (player != nullptr && HasNode(game, player->Location())) return player->Location();
  for (const NodeRecord& node : game.nodes) {
    if (!node.isDefault) return node.number;
  }
  return game.nodes.empty() ? 0 : 1;
}

// Breadth-first search in which each exit costs one step. Star-marked exits and P-exits count as
// open, so the path may need conditions the game would check.
std::optional<std::vector<RouteStep>> ShortestRoute(const GameData& game, int from, int to) {
  if (!HasNode(game, from) || !HasNode(game, to)) return std::nullopt;
  // Indexed by node number from 1, hence the extra element. While searching, the node field of
  // cameBy[n] holds the node that n was reached from, not the one the exit leads to.
  std::vector<RouteStep> cameBy(game.nodes.size() + 1);
  std::vector<bool> seen(game.nodes.size() + 1, false);
  std::deque<int> queue{from};
  seen[static_cast<size_t>(from)] = true;
  // Stops as soon as `to` is seen, without waiting for its turn in the queue. When `from` equals
  // `to` the loop never runs and the route stays empty.
  while (!queue.empty() && !seen[static_cast<size_t>(to)]) {
    int node = queue.front();
    queue.pop_front();
    const NodeRecord& record = *game.Node(node);
    for (bool pExit : {false, true}) {
      for (int d = 1; d <= kDirections; ++d) {
        int value = pExit ? record.PExit(d) : record.Exit(d);
        // HasNode also drops the values that are no nodes, such as the exit defaults.
        if (!HasNode(game, value) || seen[static_cast<size_t>(value)]) continue;
        // Marked when queued, not when taken out, so a node enters the queue once and its first
        // predecessor is kept. Among paths of equal length this favours ordinary exits over
        // P-exits and lower direction numbers.
        seen[static_cast<size_t>(value)] = true;
        cameBy[static_cast<size_t>(value)] = RouteStep{d, pExit, node};
        queue.push_back(value);
      }
    }
  }
  if (!seen[static_cast<size_t>(to)]) return std::nullopt;
  std::vector<RouteStep> route;
  // Follows the predecessors back from `to` and gives each step its own target. For 1 by N to 2 by
  // E to 3, cameBy[3] is E from 2 and cameBy[2] is N from 1; the loop pushes E to 3, then N to 2,
  // and the reversal puts them in walking order.
  for (int node = to; node != from;) {
    RouteStep step = cameBy[static_cast<size_t>(node)];
    int previous = step.node;
    step.node = node;
    route.push_back(step);
    node = previous;
  }
  std::reverse(route.begin(), route.end());
  return route;
}

bool WriteRoute(const GameData& game, int from, int to, TextSink& out) {
  std::optional<std::vector<RouteStep>> route = ShortestRoute(game, from, to);
  std::string ends = "node " + std::to_string(to) + " from node " + std::to_string(from);
  // Also the answer when either end has no record, as ShortestRoute returns nothing for both
  // cases.
  if (!route) {
    out.WriteLine("There is no exit path to " + ends + ".");
    return false;
  }
  if (route->empty()) {
    out.WriteLine("You are at node " + std::to_string(to) + " already.");
    return true;
  }
  std::string names;
  for (const RouteStep& step : *route) names += (names.empty() ? "" : " ") + StepName(step);
  out.WriteLine("Route to " + ends + " (" + std::to_string(route->size()) +
                (route->size() == 1 ? " exit): " : " exits): ") + names);
  for (const RouteStep& step : *route) {
    std::string name = StepName(step);
    // The dereference holds because the search queues only nodes with a record.
    std::string title = NodeTitle(game, *game.Node(step.node));
    out.WriteLine("  " + name + std::string(name.size() < 4 ? 4 - name.size() : 1, ' ') +
                  std::to_string(step.node) + (title.empty() ? "" : "  " + title));
  }
  return true;
}

// `start` must have a record; StartNode gives 0 for a file without nodes, which must not be passed
// on.
void Walk(const GameData& game, int start, WalkInput& input, TextSink& out) {
  Walker(game, out).Run(start, input);
}

}  // namespace zyk::inspector
