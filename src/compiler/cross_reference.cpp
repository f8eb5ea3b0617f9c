#include "compiler/cross_reference.h"

#include "compiler/compile_messages.h"
#include "compiler/item_links.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

void MarkReferenced(ItemTable& items, int v) {
  if (v >= 1 && v <= ItemTable::kHighest) {
    items.status[static_cast<size_t>(v)] |= item_status::kReferenced;
  }
}

// Item i joins the list that item v (which has a record) keeps for one relation.
void JoinRelationList(CompileState& state, int i, int v, int relation) {
  ItemTable& items = state.items;
  ItemRecord& named = *items.Find(v);
  uint8_t& status = items.status[static_cast<size_t>(i)];
  int16_t head = named.Word(relation + 1);
  if ((status & item_status::kChained) != 0) {
    // "POINTER" continues one list only: a second list is refused.
    // The message names the last item of the list, or item v itself when the list has no
    // item with a record (its head may name a number that has none).
    int attachedTo = v;
    if (head != 0) {
      ChainWalk walk = WalkChain(items, ChainWord::Pointer, head, i, false);
      if (walk.last != 0) attachedTo = walk.last;
    }
    state.diagnostics.Report(messages::kItemIllegallyReferences, kAtReader,
                             {.numbers = {i, attachedTo}});
    return;
  }
  // Short cuts may lead past an item only when nothing points to it.
  bool shortCuts = head != i && !items.indexes.PointedTo(i);
  ChainWalk walk =
      head == 0 ? ChainWalk{} : WalkChain(items, ChainWord::Pointer, head, i, shortCuts);
  if (head == 0 || EndsWithoutItem(walk)) {
    // No list yet, or a head that names no record: the item heads the list.
    named.SetWord(relation + 1, static_cast<int16_t>(i));
    status |= item_status::kChained;
    return;
  }
  switch (walk.end) {
    case ChainWalk::End::Last:
    case ChainWalk::End::Missing:
      AppendToChain(items, ChainWord::Pointer, walk.last, i);
      status |= item_status::kChained;
      break;
    case ChainWalk::End::ReachedSelf:
      status |= item_status::kChained;  // on this list already
      break;
    case ChainWalk::End::Circular: ReportCircularChain(state, i); break;
    case ChainWalk::End::Ended: break;
  }
}

void ItemPass(CompileState& state) {
  ItemTable& items = state.items;
  int highest =
      items.highestItemNumber < ItemTable::kHighest ? items.highestItemNumber : ItemTable::kHighest;
  for (int i = 1; i <= highest; ++i) {
    ItemRecord* item = items.Find(i);
    if (item == nullptr) continue;
    if (item->IsPlayer()) continue;
    if (item->Word(item_word::kNextItem) > 0)
      MarkReferenced(items, item->Word(item_word::kNextItem));
    if (item->Word(item_word::kItemLink) > 0)
      MarkReferenced(items, item->Word(item_word::kItemLink));
    for (int relation : item_word::kRelations) {
      int16_t v = item->Word(relation);
      if (v <= 0) continue;
      MarkReferenced(items, v);
      if (items.Find(v) == nullptr) continue;
      JoinRelationList(state, i, v, relation);
    }
  }
}

void ReportUndefinedItems(CompileState& state) {
  ItemTable& items = state.items;
  int from = items.highestItemNumber < 0 ? 1 : items.highestItemNumber + 1;
  for (int v = from; v <= ItemTable::kHighest; ++v) {
    if ((items.status[static_cast<size_t>(v)] & item_status::kReferenced) != 0) {
      state.diagnostics.Report(messages::kItemNotDefined, kAtReader, {.numbers = {v}});
    }
  }
}

void ReportUnreferencedNodes(CompileState& state) {
  const NodeTables& nodes = state.nodes;
  for (int n = 1; n <= NodeTables::kHighestNode; ++n) {
    if (nodes.defined[static_cast<size_t>(n)] && !nodes.referenced[static_cast<size_t>(n)]) {
      state.diagnostics.Report(messages::kUnreferencedNode, kAtReader, {.numbers = {n}});
    }
  }
}

}  // namespace

void RunCrossReferenceChecks(CompileState& state) {
  ItemPass(state);
  ReportUndefinedItems(state);
  ReportUnreferencedNodes(state);
}

}  // namespace zyk
