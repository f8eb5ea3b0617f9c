/*
 * Cross-checks the tables of a loaded game and returns what is wrong as lines of text, each naming
 * a place and its fault. A `Checker` made for one call reads the game without changing it and runs
 * its checks one after another, with the findings kept in the order they are met. The checks share
 * one piece of state besides that list: the marks in `chained_`, set while place, relation, player
 * and compound links are followed. The check for items on no chain reads those marks, so it has to
 * come after the checks that set them.
 */
#include "inspector/consistency_check.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <string_view>

#include "inspector/item_chains.h"
#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

std::string NodeWhere(int n) { return "node " + std::to_string(n); }

// A number without a record still gives a usable text, "item #12"; the name in parentheses is
// added only when the record exists and has one.
std::string ItemWhere(const GameData& game, int n) {
  const ItemRecord* item = game.Item(n);
  std::string where = "item #" + std::to_string(n);
  if (item != nullptr && !item->name.empty()) where += " (" + item->name + ")";
  return where;
}

// Whether any of the eight bytes at `at` is above 0x7F.
bool AnyHighByte(const char* at) {
  // Copied rather than read through a cast pointer, since `at` can have any alignment. The mask
  // tests the top bit of each byte, so the byte order of the machine does not matter.
  uint64_t eight = 0;
  std::memcpy(&eight, at, 8);
  return (eight & 0x8080808080808080ULL) != 0;
}

// Whether a well-formed UTF-8 sequence of two to four bytes, a lead byte and its continuation
// bytes, starts at line[i].
bool IsSequenceAt(std::string_view line, size_t i) {
  auto lead = static_cast<unsigned char>(line[i]);
  // 0xC0, 0xC1 and bytes from 0xF5 up get length 0, as they never lead a sequence, and so do ASCII
  // and continuation bytes. The bytes C3 A9 ("é") give length 2 and match; a lone E9 followed by a
  // letter gives length 3, but `k` stops at 1 and the answer is false.
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || i + length > line.size()) return false;
  size_t k = 1;
  while (k < length && (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80) ++k;
  return k == length;
}

// Whether `line` holds a UTF-8 sequence. A lone 8-bit character of the game's own set is none.
bool HoldsUtf8(std::string_view line) {
  // With "é" at offset 10 of a 20-byte line, the inner loop jumps from 0 to 8 and stops there,
  // because bytes 8 to 15 hold a high byte; `i` then moves singly through 8 and 9 and the sequence
  // is found at 10. The last bytes, fewer than eight, are also tested singly.
  for (size_t i = 0; i < line.size(); ++i) {
    // Plain ASCII, which most text is, is passed over eight bytes at a time.
    while (i + 8 <= line.size() && !AnyHighByte(line.data() + i)) i += 8;
    // The jumps can end exactly at the end of the line, for instance after 16 plain bytes, hence
    // the bound test before `line[i]` is read.
    if (i < line.size() && IsSequenceAt(line, i)) return true;
  }
  return false;
}

class Checker {
 public:
  // Item numbers index `chained_` directly, so it needs one slot more than the highest number.
  explicit Checker(const GameData& game)
      : game_(game), chained_(static_cast<size_t>(game.highestItemNumber) + 1, false) {}

  std::vector<std::string> Run() {
    for (const DecodeFault& fault : game_.faults) findings_.push_back(fault.ToString());
    CheckNodeChains();
    CheckRelationLists();
    CheckPlayers();
    // Being on a NEXT_ITEM chain does not count as being chained: this check leaves `chained_`
    // alone.
    CheckLinkWord(item_word::kNextItem, "NEXT_ITEM");
    CheckCompounds();
    CheckExits();
    CheckMessages();
    CheckTextEncoding();
    CheckReachable();
    CheckItemsOnChains();
    return findings_;
  }

 private:
  void Add(const std::string& where, const std::string& what) {
    findings_.push_back(where + ": " + what);
  }

  // A broken chain; the items it did reach count as chained all the same. `describe` gives
  // the place and the name of the chain, made only when there is something to report.
  template <typename Describe>
  void NoteChain(const Chain& walked, Describe describe) {
    // Marked before the result is looked at, so that the items before a break are not reported a
    // second time as being on no chain.
    for (int n : walked.items) chained_[static_cast<size_t>(n)] = true;
    if (walked.end == ChainEnd::kComplete) return;
    auto [where, chain] = describe();
    if (walked.end == ChainEnd::kLoop) {
      Add(where, chain + " loops: it comes back to item #" + std::to_string(walked.badLink));
    } else if (walked.end == ChainEnd::kOffTable) {
      Add(where, chain + " leaves the item table: item #" + std::to_string(walked.badLink) +
                     " has no record");
    }
  }

  void CheckNodeChains() {
    for (const NodeRecord& node : game_.nodes) {
      NoteChain(NodeItems(game_, node), [&] {
        return std::pair{NodeWhere(node.number),
                         std::string("its item chain (FirstItem, POINTER)")};
      });
    }
  }

  void CheckRelationLists() {
    for (const ItemRecord& item : game_.items) {
      if (item.spare) continue;
      for (size_t r = 0; r < kRelations.size(); ++r) {
        NoteChain(RelatedItems(game_, item, r), [&] {
          std::string name = kRelations[r].name;
          return std::pair{ItemWhere(game_, item.number),
                           "its " + name + " list (" + name + "_LINK, POINTER)"};
        });
      }
    }
  }

  void CheckPlayers() {
    Chain players = Players(game_);
    NoteChain(players, [] {
      return std::pair{std::string("players"), std::string("the player chain (NEXT_PLAYER)")};
    });
    // A player missing here is not marked as chained either, so unless a node, a relation or a
    // compound holds it, it gets a second finding at the end.
    std::set<int> inChain(players.items.begin(), players.items.end());
    for (const ItemRecord& item : game_.items) {
      if (item.IsPlayer() && inChain.count(item.number) == 0) {
        Add(ItemWhere(game_, item.number),
            "a player that the player chain (NEXT_PLAYER) does not reach");
      }
    }
  }

  // Walks every chain of `word` from its heads, then whatever is left (pure loops).
  void CheckLinkWord(int word, const std::string& name) {
    // The items some link points to; a chain's head is an item with a link that is not among them.
    // For 5 -> 7 -> 9 the set is {7, 9} and the first pass starts at 5 alone.
    std::set<int> named;
    for (const ItemRecord& item : game_.items) {
      if (!item.spare && item.Word(word) > 0) named.insert(item.Word(word));
    }
    std::set<int> visited;
    auto walk = [&](const ItemRecord& item) {
      Chain chain = WalkChain(game_, item.number, word);
      visited.insert(chain.items.begin(), chain.items.end());
      if (chain.end == ChainEnd::kLoop) {
        Add(ItemWhere(game_, item.number), "its " + name + " chain loops: it comes back to item #" +
                                               std::to_string(chain.badLink));
      } else if (chain.end == ChainEnd::kOffTable) {
        // Reported at the last item reached, whose own word holds the bad number, not at the head
        // where the walk began.
        Add(ItemWhere(game_, chain.items.back()),
            name + " " + std::to_string(chain.badLink) + " names an item without a record");
      }
    };
    for (const ItemRecord& item : game_.items) {
      if (!item.spare && item.Word(word) > 0 && named.count(item.number) == 0) walk(item);
    }
    // In a pure loop such as 3 -> 4 -> 3 both items are named, so the first pass finds no head.
    // Here 3 is walked, which puts 4 in `visited` too, and the loop is reported once.
    for (const ItemRecord& item : game_.items) {
      if (!item.spare && item.Word(word) > 0 && visited.count(item.number) == 0) walk(item);
    }
  }

  // ITEM_LINK of an object names the next part of its compound and BACK_LINK its root; for
  // a character the same words hold COMPARED and two body parts.
  void CheckCompounds() {
    for (const ItemRecord& item : game_.items) {
      if (item.spare || item.IsCharacter()) continue;
      int link = item.Word(item_word::kItemLink);
      if (link > 0 && game_.Item(link) == nullptr) {
        Add(ItemWhere(game_, item.number),
            "ITEM_LINK " + std::to_string(link) + " names an item without a record");
      }
      // Only ITEM_LINK marks its target; a BACK_LINK does not make the root chained, which must be
      // held by something else. The bound matters because a link just reported as bad may lie
      // beyond the table.
      if (link > 0 && link < static_cast<int>(chained_.size()))
        chained_[static_cast<size_t>(link)] = true;
      int root = item.Word(item_word::kBackLink);
      // An item that names itself as root needs no lookup.
      if (root != item.number && root > 0 && game_.Item(root) == nullptr) {
        Add(ItemWhere(game_, item.number),
            "BACK_LINK " + std::to_string(root) + " names an item without a record");
      }
    }
  }

  void CheckExits() {
    // The node count serves as the highest node number, which relies on nodes being numbered from
    // 1 without gaps.
    int highest = static_cast<int>(game_.nodes.size());
    for (const NodeRecord& node : game_.nodes) {
      if (node.isDefault) continue;
      for (int d = 1; d <= kDirections; ++d) {
        int target = node.Exit(d);
        // Values outside 1 to `kHighestNode` are not taken as node numbers and pass without a
        // finding.
        if (target < 1 || target > kHighestNode) continue;
        // The text is built only for a faulty exit: nearly every exit of a game is sound.
        std::string_view fault;
        // Tested before the lookup below, which dereferences the record without a null test.
        if (target > highest) {
          fault = ", which has no record";
        } else if (game_.Node(target)->isDefault) {
          fault = ", which has only the default record";
        } else {
          continue;
        }
        Add(NodeWhere(node.number), "exit " + DirectionName(d) + " leads to node " +
                                        std::to_string(target) + std::string(fault));
      }
    }
  }

  void CheckMessages() {
    for (const NodeRecord& node : game_.nodes) {
      for (int k = 0; k < 2; ++k) {
        int number = node.Message(k);
        // Zero means no message here, while a negative number is looked up like any other; for
        // items below, only numbers above 0 are.
        if (number != 0 && game_.FindMessage(number) == nullptr) {
          Add(NodeWhere(node.number), "MESSAGE(" + std::to_string(k) + ") names message " +
                                          std::to_string(number) + ", which has no text");
        }
      }
    }
    for (const ItemRecord& item : game_.items) {
      int number = item.DescriptionMessage();
      if (number > 0 && game_.FindMessage(number) == nullptr) {
        Add(ItemWhere(game_, item.number),
            "DESCRIPTION " + std::to_string(item.Word(item_word::kDescription)) +
                " names message " + std::to_string(number) + ", which has no text");
      }
    }
  }

  // Text saved by an editor as UTF-8: the game shows each byte of "é" as a character.
  void CheckTextEncoding() {
    for (const Message& message : game_.messages) {
      for (size_t k = 0; k < message.lines.size(); ++k) {
        // A line gives one finding however many sequences it holds, and lines are counted from 1
        // in the report.
        if (!HoldsUtf8(message.lines[k])) continue;
        Add("message " + std::to_string(message.number) + " line " + std::to_string(k + 1),
            "UTF-8 text, the game shows its bytes");
      }
    }
  }

  // Floods outward from the nodes where the players stand, following exits only. A node is marked
  // when it is queued, not when it is taken out, so it enters the queue at most once even if many
  // exits lead to it.
  void CheckReachable() {
    Chain players = Players(game_);
    std::vector<bool> reached(game_.nodes.size() + 1, false);
    std::deque<int> queue;
    for (int n : players.items) {
      int start = game_.Item(n)->Location();
      if (game_.Node(start) != nullptr && !reached[static_cast<size_t>(start)]) {
        reached[static_cast<size_t>(start)] = true;
        queue.push_back(start);
      }
    }
    // Without a start each node would be reported as unreachable, so one finding stands for them;
    // a game with no nodes gets none.
    if (queue.empty()) {
      if (!game_.nodes.empty())
        Add("players", "no player stands at a node: the game has no starting node");
      return;
    }
    while (!queue.empty()) {
      const NodeRecord* node = game_.Node(queue.front());
      queue.pop_front();
      for (int d = 1; d <= kDirections; ++d) {
        int target = node->Exit(d);
        // The record test comes first because it keeps the index into `reached` within range for
        // exit values that are not nodes.
        if (game_.Node(target) == nullptr || reached[static_cast<size_t>(target)]) continue;
        reached[static_cast<size_t>(target)] = true;
        queue.push_back(target);
      }
    }
    for (const NodeRecord& node : game_.nodes) {
      // Default records are walked through like the others but are not reported.
      if (!node.isDefault && !reached[static_cast<size_t>(node.number)]) {
        Add(NodeWhere(node.number), "no exit reaches it from the players' starting nodes");
      }
    }
  }

  void CheckItemsOnChains() {
    for (const ItemRecord& item : game_.items) {
      if (item.spare || chained_[static_cast<size_t>(item.number)]) continue;
      Add(ItemWhere(game_, item.number),
          "on no chain: no node, item or player chain holds it, nor is it part of a compound");
    }
  }

  const GameData& game_;
  std::vector<std::string> findings_;
  std::vector<bool>
      chained_;  // by item number: reached by a place, relation, player or compound link
};

}  // namespace

// Each call gets a fresh `Checker`, as a second `Run` on the same one would append its findings to
// the first ones.
std::vector<std::string> CheckDataFile(const GameData& game) { return Checker(game).Run(); }

}  // namespace zyk::inspector
