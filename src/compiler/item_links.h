// Item links: the chains an item joins when its statement has been read (items answering
// to one noun, items at one node, players, parts of a compound) and the placement tests.
#pragma once

#include <cstdint>

#include "compiler/compile_state.h"

namespace zyk {

// Registers item n, whose statement ended at its ";", in its chains and tests its links.
// `existingWordValue` is what DefineWord returned for the item's noun.
void ProcessItemLinks(CompileState& state, int n, int16_t existingWordValue);

// The two link words along which chains are walked.
enum class ChainWord { NextItem, Pointer };

// Where a walk along a chain ended.
struct ChainWalk {
  enum class End {
    Last,         // at `last`, whose link word ends the chain: the place to append
    Ended,        // at `last`, whose "NEXT_ITEM" is negative: nothing can be appended
    Missing,      // at a number without a record, which is not followed; `last` (if any) is
                  // the item whose link word names it
    Circular,     // back at an item already visited: the chain runs in a circle
    ReachedSelf,  // at the item about to join, which is on the chain already
  };
  End end = End::Missing;
  int last = 0;  // the last item reached that has a record (0: none)
};

// Walks from `start` along the link word while it names a further item: "NEXT_ITEM" while
// it is above 0 (a 0 ends the chain), "POINTER" while it is above 0 (0 or below ends it).
// The walk stops without following a number that has no record, an item already visited
// or the item `self` that is about to join. With `shortCuts`, it may jump along the chain
// by the short cuts of earlier walks, which is only exact when `self` cannot lie inside
// the chain; without, it steps item by item.
ChainWalk WalkChain(ItemTable& items, ChainWord word, int start, int self, bool shortCuts);

// True when the walk met a number without a record at once, so no item of the chain was
// reached: the item about to join then heads the chain.
bool EndsWithoutItem(const ChainWalk& walk);

// Appends item `self` after `last`, the end of a chain found by WalkChain, or after the last
// item reached before a number without a record (its link is then replaced, so that no
// placed item is left out of its chain).
void AppendToChain(ItemTable& items, ChainWord word, int last, int self);

// The error given when an item cannot join a chain that runs in a circle.
void ReportCircularChain(CompileState& state, int n);

}  // namespace zyk
