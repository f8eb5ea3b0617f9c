#include "inspector/item_chains.h"

#include <unordered_set>

namespace zyk::inspector {

namespace {

// The walk that notes every item it visits, for a chain that turned out longer than the
// number of items: it must come back to one of them.
Chain WalkLoopingChain(const GameData& game, int first, int linkWord) {
  Chain chain;
  std::unordered_set<int> visited;
  for (int current = first; current > 0;) {
    if (!visited.insert(current).second) {
      chain.end = ChainEnd::kLoop;
      chain.badLink = current;
      return chain;
    }
    chain.items.push_back(current);
    current = game.Item(current)->Word(linkWord);
  }
  return chain;
}

}  // namespace

Chain WalkChain(const GameData& game, int first, int linkWord) {
  Chain chain;
  int current = first;
  while (current > 0) {
    const ItemRecord* item = game.Item(current);
    if (item == nullptr || item->spare) {
      chain.end = ChainEnd::kOffTable;
      chain.badLink = current;
      return chain;
    }
    if (chain.items.size() == game.items.size()) return WalkLoopingChain(game, first, linkWord);
    chain.items.push_back(current);
    current = item->Word(linkWord);
  }
  return chain;
}

Chain NodeItems(const GameData& game, const NodeRecord& node) {
  return WalkChain(game, node.FirstItem(), item_word::kPointer);
}

size_t NodeItemCount(const GameData& game, const NodeRecord& node) {
  size_t count = 0;
  for (int current = node.FirstItem(); current > 0; ++count) {
    const ItemRecord* item = game.Item(current);
    if (item == nullptr || item->spare) return count;
    // A chain longer than the number of items loops: the walk that finds where is NodeItems'.
    if (count == game.items.size()) return NodeItems(game, node).items.size();
    current = item->Pointer();
  }
  return count;
}

Chain RelatedItems(const GameData& game, const ItemRecord& item, size_t relation) {
  return WalkChain(game, item.Word(kRelations[relation].listHead), item_word::kPointer);
}

int FirstPlayer(const GameData& game) {
  std::unordered_set<int> named;
  for (const ItemRecord& item : game.items) {
    if (item.IsPlayer()) named.insert(item.Word(item_word::kNextPlayer));
  }
  for (const ItemRecord& item : game.items) {
    if (item.IsPlayer() && named.count(item.number) == 0) return item.number;
  }
  // Every player is named by another: the chain is a loop; start it at the lowest.
  for (const ItemRecord& item : game.items) {
    if (item.IsPlayer()) return item.number;
  }
  return 0;
}

Chain Players(const GameData& game) {
  return WalkChain(game, FirstPlayer(game), item_word::kNextPlayer);
}

}  // namespace zyk::inspector
