// Indexes over the item table that give the answers of the item scans without scanning:
// the name search in the ItemNameArea, the items that name an item through "ITEM_LINK",
// and short cuts along the "NEXT_ITEM" and "POINTER" chains.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zyk {

class ItemNameArea;

// Items are numbered 1..4096; the item table adds the reserved records 0, -1 and -2.
constexpr int kHighestItem = 4096;

// The first occurrence of a text anywhere in the bytes of the name area, as a plain
// left-to-right search finds it: a suffix automaton of the area's bytes, extended as bytes
// are appended, in which each state knows where its text first ends. A state holds its first
// move itself (most have one or two), its further moves lie together in a block of one
// store, which moves to the store's end, twice as large, when it is full; the start state's
// moves, which are many, are a table.
class NameSuffixAutomaton {
 public:
  // The position of the first occurrence of `name` in bytes 0..area.length-1.
  std::optional<long> Find(const ItemNameArea& area, std::string_view name);
  void Reset();

 private:
  // What the construction's walks along the suffix links look at, in 16 bytes: four states
  // to a cache line. A text is at most as long as the area (ItemNameArea::kCapacity).
  struct State {
    int link = -1;          // suffix link
    int move = -1;          // the target of the state's first move; -1: it has none
    int moreMoves = -1;     // the block of its further moves in `moves_`; -1: none
    uint16_t length = 0;    // longest text of the state
    uint8_t moveByte = 0;   // the byte of the first move
    uint8_t moreCount = 0;  // its further moves (255 at most, with the first one 256)
  };
  static_assert(sizeof(State) == 16);
  struct Move {
    int target;
    uint8_t byte;
  };
  // Adds a further move to `from`, which has no move on `byte`.
  void AddFurtherMove(State& from, uint8_t byte, int target);
  // A block at the store's end with room for `count` moves (a power of two); its first move.
  int NewBlock(size_t count);
  int Next(int state, uint8_t byte) const;
  // Where the target of the state's move on `byte` is kept; nullptr when it has none. Valid
  // until the next state or move is added.
  int* MoveSlot(int state, uint8_t byte);
  // Gives a state that has no move on `byte` one.
  void AddMove(int state, uint8_t byte, int target);
  // A new state with the link, first end and moves of `state` and the given length.
  int CloneState(int state, int length);
  // The classic on-line construction step for one more byte.
  void Append(uint8_t byte);
  void CatchUp(const ItemNameArea& area);

  std::vector<State> states_;
  // For each state, the position of the last byte of its text's first occurrence: kept
  // apart, as only a search and a clone ask for it.
  std::vector<int> firstEnds_;
  std::vector<Move> moves_;
  std::array<int, 256> startMoves_{};  // the start state's move on each byte; -1: none
  int last_ = 0;
  long indexed_ = 0;  // bytes of the area taken in so far
};

// The same first occurrences as NameSuffixAutomaton, found from an index of the area's
// 4-byte groups: each group's positions in increasing order, of which a search walks those
// of the name's rarest group and compares the name there. A name shorter than a group, or a
// walk longer than kStepLimit (text of few groups repeated many times), hands every later
// search over to the automaton, so that no compile pays more than a bounded walk per name.
class ItemNameSearch {
 public:
  // The position of the first occurrence of `name` in bytes 0..area.length-1.
  std::optional<long> Find(const ItemNameArea& area, std::string_view name);
  void Reset();
  // True once the searches have been handed over to the automaton.
  bool HandedOver() const { return handedOver_; }

 private:
  static constexpr size_t kGroup = 4;
  static constexpr size_t kBucketBits = 13;
  static constexpr int kStepLimit = 256;
  // Positions are below ItemNameArea::kCapacity, so 16 bits hold them, and this one is none.
  static constexpr uint16_t kNone = UINT16_MAX;
  struct Occurrence {
    uint16_t next;   // the next position whose group falls in the same bucket; kNone: none
    uint32_t group;  // the group's bytes
  };
  static uint32_t GroupAt(const char* bytes);
  static size_t Bucket(uint32_t group);
  void CatchUp(const ItemNameArea& area);
  std::optional<long> HandOver(const ItemNameArea& area, std::string_view name);

  std::string text_;                     // the area's bytes taken in so far
  std::vector<Occurrence> occurrences_;  // one for each group, by its position
  // A bucket's list and its length side by side: one cache line for the three.
  struct BucketList {
    uint16_t first;  // kNone: an empty list
    uint16_t last;
    uint16_t count;
  };
  // Filled with empty lists by the first CatchUp (not zeroed before: no list is 0).
  std::array<BucketList, size_t{1} << kBucketBits> buckets_;
  bool started_ = false;
  bool handedOver_ = false;
  NameSuffixAutomaton automaton_;
};

// Short cuts along one link word ("NEXT_ITEM" or "POINTER"). A short cut from item x leads
// to an item or number that lies further on along x's chain; since a chain only ever grows
// at its end (a missing record appears, or the end item receives a link), a short cut stays
// true. Items whose chain is known to run in a circle are marked.
struct ChainShortCuts {
  std::array<int16_t, kHighestItem + 1> jump{};  // 0: none
  std::array<bool, kHighestItem + 1> circular{};
};

class ItemIndexes {
 public:
  // Takes in the words of item k that the scans look at, once its statement has ended
  // (they do not change afterwards): "ITEM_LINK", the "PLAYER" bit and "POINTER".
  void RegisterItem(int k, int16_t itemLink, bool player, int16_t pointerWord);
  // The lowest item whose "ITEM_LINK" equals n (any item, or only non-players); 0: none.
  int LowestLinker(int n) const { return InRange(n) ? lowestLinker_[n] : 0; }
  int LowestNonPlayerLinker(int n) const { return InRange(n) ? lowestNonPlayerLinker_[n] : 0; }
  // True when some item's "POINTER" holds i.
  bool PointedTo(int i) const { return InRange(i) && pointedTo_[i] > 0; }
  // A "POINTER" that held `before` now holds `after`.
  void NotePointerChange(int16_t before, int16_t after);

  ChainShortCuts nextItem;
  ChainShortCuts pointer;
  ItemNameSearch names;

  // Visit marks of the chain walks: an item is visited in the current walk when its mark
  // equals `walkStamp`.
  std::array<uint32_t, kHighestItem + 1> visited{};
  uint32_t walkStamp = 0;
  // The items a walk stepped on, in order (kept here so that a walk allocates nothing).
  std::vector<int16_t> walkPath;

 private:
  static bool InRange(int n) { return n >= 1 && n <= kHighestItem; }

  std::array<int16_t, kHighestItem + 1> lowestLinker_{};
  std::array<int16_t, kHighestItem + 1> lowestNonPlayerLinker_{};
  std::array<int32_t, kHighestItem + 1> pointedTo_{};
};

}  // namespace zyk
