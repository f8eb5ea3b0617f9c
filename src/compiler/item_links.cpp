#include "compiler/item_links.h"

#include "compiler/compile_messages.h"
#include "compiler/node_record.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr uint16_t kPartialBit = BitMask(10);  // bit 10 of word 15

int LinkWordNumber(ChainWord word) {
  return word == ChainWord::NextItem ? item_word::kNextItem : item_word::kPointer;
}

ChainShortCuts& ShortCutsOf(ItemTable& items, ChainWord word) {
  return word == ChainWord::NextItem ? items.indexes.nextItem : items.indexes.pointer;
}

// The record of an item number that can be on a chain (1..4096).
ItemRecord* ChainRecord(ItemTable& items, int n) {
  if (n < 1 || n > ItemTable::kHighest) return nullptr;
  return items.Find(n);
}

// Every item stepped on lies before `target` on its chain: let it jump there next time.
void ShortenPath(ChainShortCuts& cuts, const std::vector<int16_t>& path, int target) {
  if (target <= 0) return;
  for (int16_t item : path) {
    if (item != target) cuts.jump[static_cast<size_t>(item)] = static_cast<int16_t>(target);
  }
}

void MarkCircular(ChainShortCuts& cuts, const std::vector<int16_t>& path) {
  for (int16_t item : path) cuts.circular[static_cast<size_t>(item)] = true;
}

// The items answering to one noun, chained through "NEXT_ITEM" in source order.
void JoinNounChain(CompileState& state, int n, int16_t existingWordValue) {
  ItemTable& items = state.items;
  ItemRecord& item = *items.Find(n);
  // The first item that answers to the noun, whose chain item n joins; 0: none.
  int firstNamesake = existingWordValue;
  if (firstNamesake == n) firstNamesake = 0;
  if (!item.IsPlayer() && item.Word(item_word::kBackLink) != n) firstNamesake = 0;
  if (firstNamesake > 0) {
    // A part named through "ITEM_LINK" by a non-player does not answer to the noun.
    int whole = items.indexes.LowestNonPlayerLinker(n);
    if (whole != 0 && whole <= items.highestItemNumber) firstNamesake = 0;
  }
  if (item.Word(item_word::kNextItem) != 0 || firstNamesake <= 0) return;
  ChainWalk walk = WalkChain(items, ChainWord::NextItem, firstNamesake, n, true);
  if (walk.end == ChainWalk::End::Last) AppendToChain(items, ChainWord::NextItem, walk.last, n);
  if (walk.end == ChainWalk::End::Circular) ReportCircularChain(state, n);
}

// The items at one node, chained from the node's FirstItem through "POINTER".
void JoinNodeChain(CompileState& state, int n) {
  ItemTable& items = state.items;
  int16_t location = items.Find(n)->Word(item_word::kLocation);
  if (location <= 0) return;
  if (location > state.nodes.highestNodeNumber) {
    state.diagnostics.Report(messages::kNodeForItemNotDefined, kAtReader, {.numbers = {n}});
    return;
  }
  if (state.dataFile == nullptr) return;
  int16_t first = ReadNodeWord(*state.dataFile, location, node_word::kFirstItem);
  if (first > 0) {
    // The item is new, so no short cut leads past it: the walk may use them.
    ChainWalk walk = WalkChain(items, ChainWord::Pointer, first, n, true);
    if (walk.end == ChainWalk::End::Circular) ReportCircularChain(state, n);
    if (!EndsWithoutItem(walk)) {
      if (walk.end == ChainWalk::End::Last || walk.end == ChainWalk::End::Missing) {
        AppendToChain(items, ChainWord::Pointer, walk.last, n);
      }
      return;
    }
  } else if (first < 0) {
    return;
  }
  // No item yet, or a first item that names no record: the item heads the chain.
  WriteNodeWord(*state.dataFile, location, node_word::kFirstItem, static_cast<int16_t>(n));
}

// Players, chained through "NEXT_PLAYER" in source order.
void JoinPlayerChain(CompileState& state, int n, int placements) {
  ItemTable& items = state.items;
  if (placements == 0)
    state.diagnostics.Report(messages::kItemNotLinked, kAtReader, {.numbers = {n}});
  if (items.lastPlayer > 0) {
    if (ItemRecord* previous = items.Find(items.lastPlayer)) {
      previous->SetWord(item_word::kNextPlayer, static_cast<int16_t>(n));
    }
  }
  items.lastPlayer = static_cast<int16_t>(n);
}

// The parts of a compound share the "BACK_LINK" of its root. False when
// the item names a part that already belongs to another compound (an error).
bool LinkParts(CompileState& state, int n) {
  ItemTable& items = state.items;
  ItemRecord& item = *items.Find(n);
  int whole = items.indexes.LowestLinker(n);
  if (whole != 0 && whole <= items.highestItemDefined) {
    item.OrBits(item_word::kAttribute2, kPartialBit);
    if (item.Word(item_word::kBackLink) == n) {
      item.SetWord(item_word::kBackLink, items.Find(whole)->Word(item_word::kBackLink));
    }
  }
  int16_t part = item.Word(item_word::kItemLink);
  if (part <= 0) return true;
  ItemRecord* partRecord = items.Find(part);
  if (partRecord == nullptr) return true;
  if (partRecord->Word(item_word::kBackLink) != part) {
    state.diagnostics.Report(messages::kItemIllegallyReferences, kAtReader, {.numbers = {n, part}});
    return false;
  }
  partRecord->SetWord(item_word::kBackLink, item.Word(item_word::kBackLink));
  return true;
}

}  // namespace

ChainWalk WalkChain(ItemTable& items, ChainWord word, int start, int self, bool shortCuts) {
  ItemIndexes& indexes = items.indexes;
  ChainShortCuts& cuts = ShortCutsOf(items, word);
  const int wordNumber = LinkWordNumber(word);
  const uint32_t stamp = ++indexes.walkStamp;
  std::vector<int16_t>& path = indexes.walkPath;
  path.clear();
  ChainWalk walk;
  int current = start;
  for (;;) {
    ItemRecord* record = ChainRecord(items, current);
    if (record == nullptr) {
      // The chain is to go on from the last item reached, which may be given a new link.
      walk.end = ChainWalk::End::Missing;
      ShortenPath(cuts, path, walk.last);
      return walk;
    }
    size_t slot = static_cast<size_t>(current);
    if (current == self) {
      walk.end = ChainWalk::End::ReachedSelf;
      walk.last = current;
      ShortenPath(cuts, path, current);
      return walk;
    }
    if ((shortCuts && cuts.circular[slot]) || indexes.visited[slot] == stamp) {
      walk.end = ChainWalk::End::Circular;
      MarkCircular(cuts, path);
      return walk;
    }
    indexes.visited[slot] = stamp;
    path.push_back(static_cast<int16_t>(current));
    walk.last = current;
    if (shortCuts && cuts.jump[slot] != 0) {
      current = cuts.jump[slot];
      continue;
    }
    int16_t next = record->Word(wordNumber);
    if (next > 0) {
      current = next;
      continue;
    }
    bool ends = next == 0 || word == ChainWord::Pointer;
    walk.end = ends ? ChainWalk::End::Last : ChainWalk::End::Ended;
    ShortenPath(cuts, path, current);
    return walk;
  }
}

void AppendToChain(ItemTable& items, ChainWord word, int last, int self) {
  ItemRecord& record = *items.Find(last);
  const int wordNumber = LinkWordNumber(word);
  int16_t before = record.Word(wordNumber);
  record.SetWord(wordNumber, static_cast<int16_t>(self));
  if (word == ChainWord::Pointer) items.indexes.NotePointerChange(before, record.Word(wordNumber));
  ShortCutsOf(items, word).jump[static_cast<size_t>(last)] = static_cast<int16_t>(self);
}

bool EndsWithoutItem(const ChainWalk& walk) {
  return walk.end == ChainWalk::End::Missing && walk.last == 0;
}

void ReportCircularChain(CompileState& state, int n) {
  state.diagnostics.Report(messages::kItemInCircularChain, kAtReader, {.numbers = {n}});
}

void ProcessItemLinks(CompileState& state, int n, int16_t existingWordValue) {
  ItemTable& items = state.items;
  JoinNounChain(state, n, existingWordValue);
  JoinNodeChain(state, n);
  ItemRecord& item = *items.Find(n);
  Diagnostics& diagnostics = state.diagnostics;
  if (item.Word(item_word::kNextItem) == n) {
    diagnostics.Report(messages::kItemLinkedToItself, kAtReader, {.numbers = {n}});
    return;
  }
  int16_t location = item.Word(item_word::kLocation);
  int placements = location != 0 ? 1 : 0;
  if (location > NodeTables::kHighestNode) {
    diagnostics.Report(messages::kItemIllegallyLinked, kAtReader, {.numbers = {n}});
    return;
  }
  if (item.IsPlayer()) {
    // The relations of a player are neither tested nor counted.
    JoinPlayerChain(state, n, placements);
    return;
  }
  if (!LinkParts(state, n)) return;
  for (int relation : item_word::kRelations) {
    if (item.Word(relation) > ItemTable::kHighest) {
      diagnostics.Report(messages::kItemIllegallyLinked, kAtReader, {.numbers = {n}});
      return;
    }
  }
  for (int relation : item_word::kRelations) {
    if (item.Word(relation) != 0) ++placements;
  }
  if (placements == 0) diagnostics.Report(messages::kItemNotLinked, kAtReader, {.numbers = {n}});
  if (placements > 1)
    diagnostics.Report(messages::kItemMultiplyLinked, kAtReader, {.numbers = {n}});
}

}  // namespace zyk
