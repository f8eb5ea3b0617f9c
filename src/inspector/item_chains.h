// The chains of a decoded data file: the items at a node and in a relation list (POINTER),
// players (NEXT_PLAYER), noun chains (NEXT_ITEM) and compounds (ITEM_LINK), walked safely.
#pragma once

#include <vector>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// How a walk ended.
enum class ChainEnd {
  kComplete,  // a link of 0 (or below) ended it
  kLoop,      // it came back to an item it had visited
  kOffTable,  // a link named a number without an item record (or a spare record)
};

struct Chain {
  std::vector<int> items;  // in chain order
  ChainEnd end = ChainEnd::kComplete;
  int badLink = 0;  // the number that ended a walk that did not complete
};

// Starts at `first` (nothing when it is 0 or below) and follows word `linkWord`.
Chain WalkChain(const GameData& game, int first, int linkWord);

// The items at node n: its FirstItem, then POINTER.
Chain NodeItems(const GameData& game, const NodeRecord& node);
// How many they are: NodeItems(game, node).items.size(), without the list.
size_t NodeItemCount(const GameData& game, const NodeRecord& node);

// The items in relation r (an index into kRelations) to `item`: its list head, then POINTER.
Chain RelatedItems(const GameData& game, const ItemRecord& item, size_t relation);

// The first player: the lowest-numbered player that no player names in NEXT_PLAYER; 0 when
// there is no player.
int FirstPlayer(const GameData& game);

// The player chain from FirstPlayer along NEXT_PLAYER.
Chain Players(const GameData& game);

}  // namespace zyk::inspector
