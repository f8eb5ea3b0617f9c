#include "compiler/item_indexes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "compiler/item_name_area.h"
#include "util/little_endian.h"

namespace zyk {

static_assert(ItemNameArea::kCapacity <= UINT16_MAX, "a state's text length is 16 bits");

int NameSuffixAutomaton::Next(int state, uint8_t byte) const {
  if (state == 0) return startMoves_[byte];
  const State& from = states_[static_cast<size_t>(state)];
  if (from.move < 0 || from.moveByte == byte) return from.move;
  const auto block = static_cast<size_t>(from.moreMoves);
  for (size_t i = 0; i < from.moreCount; ++i) {
    const Move& move = moves_[block + i];
    if (move.byte == byte) return move.target;
  }
  return -1;
}

int* NameSuffixAutomaton::MoveSlot(int state, uint8_t byte) {
  if (state == 0) {
    int& target = startMoves_[byte];
    return target == -1 ? nullptr : &target;
  }
  State& from = states_[static_cast<size_t>(state)];
  if (from.move < 0) return nullptr;
  if (from.moveByte == byte) return &from.move;
  const auto block = static_cast<size_t>(from.moreMoves);
  for (size_t i = 0; i < from.moreCount; ++i) {
    Move& move = moves_[block + i];
    if (move.byte == byte) return &move.target;
  }
  return nullptr;
}

void NameSuffixAutomaton::AddMove(int state, uint8_t byte, int target) {
  if (state == 0) {
    startMoves_[byte] = target;
    return;
  }
  State& from = states_[static_cast<size_t>(state)];
  if (from.move < 0) {
    from.move = target;
    from.moveByte = byte;
    return;
  }
  AddFurtherMove(from, byte, target);
}

int NameSuffixAutomaton::NewBlock(size_t count) {
  size_t at = moves_.size();
  moves_.resize(at + count);
  return static_cast<int>(at);
}

void NameSuffixAutomaton::AddFurtherMove(State& from, uint8_t byte, int target) {
  const size_t count = from.moreCount;
  // A block's room is the power of two at or above its count: a full one moves on.
  if (count == 0 || std::has_single_bit(count)) {
    int block = NewBlock(count == 0 ? 1 : 2 * count);
    auto first = moves_.begin() + from.moreMoves;
    if (count > 0) std::copy(first, first + static_cast<ptrdiff_t>(count), moves_.begin() + block);
    from.moreMoves = block;
  }
  moves_[static_cast<size_t>(from.moreMoves) + count] = Move{target, byte};
  ++from.moreCount;
}

int NameSuffixAutomaton::CloneState(int state, int length) {
  int clone = static_cast<int>(states_.size());
  State copy = states_[static_cast<size_t>(state)];
  copy.length = static_cast<uint16_t>(length);
  if (copy.moreCount > 0) {
    int block = NewBlock(std::bit_ceil(static_cast<size_t>(copy.moreCount)));
    auto first = moves_.begin() + copy.moreMoves;
    std::copy(first, first + copy.moreCount, moves_.begin() + block);
    copy.moreMoves = block;
  }
  states_.push_back(copy);
  firstEnds_.push_back(firstEnds_[static_cast<size_t>(state)]);
  return clone;
}

void NameSuffixAutomaton::Append(uint8_t byte) {
  auto at = [this](int state) -> State& { return states_[static_cast<size_t>(state)]; };
  int added = static_cast<int>(states_.size());
  State state;
  state.length = static_cast<uint16_t>(at(last_).length + 1);
  states_.push_back(state);
  firstEnds_.push_back(state.length - 1);
  // Along the suffix links from the last state: each suffix without a move on `byte` gets one
  // to the new state. The move found is looked up once, then read or redirected in place.
  int suffix = last_;
  int* slot = nullptr;
  while (suffix != -1 && (slot = MoveSlot(suffix, byte)) == nullptr) {
    AddMove(suffix, byte, added);
    suffix = at(suffix).link;
  }
  if (suffix == -1) {
    at(added).link = 0;
  } else {
    int target = *slot;
    if (at(suffix).length + 1 == at(target).length) {
      at(added).link = target;
    } else {
      // The target also stands for longer texts: a clone takes over the shorter ones. Every
      // suffix of one with a move on `byte` has one too.
      int clone = CloneState(target, at(suffix).length + 1);
      while (suffix != -1) {
        slot = MoveSlot(suffix, byte);
        if (slot == nullptr || *slot != target) break;
        *slot = clone;
        suffix = at(suffix).link;
      }
      at(target).link = clone;
      at(added).link = clone;
    }
  }
  last_ = added;
}

void NameSuffixAutomaton::CatchUp(const ItemNameArea& area) {
  if (area.length < indexed_) Reset();
  if (states_.empty()) {
    // Room for the largest area at once: growing by copies would touch every page twice.
    // Pages never written cost nothing.
    states_.reserve(2 * static_cast<size_t>(ItemNameArea::kCapacity) + 2);
    firstEnds_.reserve(states_.capacity());
    // The blocks hold the further moves at most twice over, and the store grows if need be.
    moves_.reserve(2 * static_cast<size_t>(ItemNameArea::kCapacity));
    states_.emplace_back();
    firstEnds_.push_back(-1);
    startMoves_.fill(-1);
  }
  for (; indexed_ < area.length; ++indexed_) Append(area.At(indexed_));
}

std::optional<long> NameSuffixAutomaton::Find(const ItemNameArea& area, std::string_view name) {
  CatchUp(area);
  if (name.empty()) return area.length > 0 ? std::optional<long>(0) : std::nullopt;
  int state = 0;
  for (char c : name) {
    state = Next(state, static_cast<uint8_t>(c));
    if (state == -1) return std::nullopt;
  }
  return firstEnds_[static_cast<size_t>(state)] - static_cast<long>(name.size()) + 1;
}

void NameSuffixAutomaton::Reset() {
  states_.clear();
  firstEnds_.clear();
  moves_.clear();
  last_ = 0;
  indexed_ = 0;
}

uint32_t ItemNameSearch::GroupAt(const char* bytes) {
  return static_cast<uint32_t>(LoadLittleEndian<4>(std::string_view(bytes, 4), 0));
}

size_t ItemNameSearch::Bucket(uint32_t group) {
  return static_cast<uint32_t>(group * 0x9E3779B1U) >> (32 - kBucketBits);
}

void ItemNameSearch::CatchUp(const ItemNameArea& area) {
  if (area.length < static_cast<long>(text_.size())) Reset();
  if (!started_) {
    // Room for the largest area at once; pages never written cost nothing.
    text_.reserve(static_cast<size_t>(ItemNameArea::kCapacity));
    occurrences_.reserve(static_cast<size_t>(ItemNameArea::kCapacity));
    buckets_.fill(BucketList{kNone, kNone, 0});
    started_ = true;
  }
  auto from = static_cast<long>(text_.size());
  if (from == area.length) return;
  text_.resize(static_cast<size_t>(area.length));
  area.CopyBytes(from, area.length, text_.data() + from);
  if (handedOver_) return;
  // The group that ends with each new byte joins its bucket's list, after all earlier ones.
  // It is the one before with the new byte shifted in (bytes in the order of GroupAt).
  auto at = static_cast<long>(occurrences_.size());
  if (at + static_cast<long>(kGroup) > area.length) return;
  uint32_t group = GroupAt(text_.data() + at) << 8;
  for (; at + static_cast<long>(kGroup) <= area.length; ++at) {
    group = group >> 8 |
            static_cast<uint32_t>(static_cast<uint8_t>(text_[static_cast<size_t>(at) + kGroup - 1]))
                << 24;
    size_t bucket = Bucket(group);
    occurrences_.push_back(Occurrence{kNone, group});
    BucketList& list = buckets_[bucket];
    if (list.last == kNone) {
      list.first = static_cast<uint16_t>(at);
    } else {
      occurrences_[list.last].next = static_cast<uint16_t>(at);
    }
    list.last = static_cast<uint16_t>(at);
    ++list.count;
  }
}

std::optional<long> ItemNameSearch::HandOver(const ItemNameArea& area, std::string_view name) {
  handedOver_ = true;
  return automaton_.Find(area, name);
}

std::optional<long> ItemNameSearch::Find(const ItemNameArea& area, std::string_view name) {
  CatchUp(area);
  if (handedOver_) return automaton_.Find(area, name);
  if (name.empty()) return text_.empty() ? std::nullopt : std::optional<long>(0);
  if (name.size() < kGroup) return HandOver(area, name);
  // Every occurrence of the name holds each of its groups: the one with the fewest positions
  // (collisions in its bucket counted) gives the fewest places to compare.
  size_t anchor = 0;
  int fewest = INT_MAX;
  for (size_t j = 0; j + kGroup <= name.size(); ++j) {
    int count = buckets_[Bucket(GroupAt(name.data() + j))].count;
    if (count < fewest) {
      fewest = count;
      anchor = j;
    }
  }
  if (fewest == 0) return std::nullopt;
  uint32_t group = GroupAt(name.data() + anchor);
  int steps = 0;
  for (uint16_t at = buckets_[Bucket(group)].first; at != kNone; at = occurrences_[at].next) {
    if (++steps > kStepLimit) return HandOver(area, name);
    if (occurrences_[at].group != group) continue;
    long start = at - static_cast<long>(anchor);
    if (start < 0) continue;
    // The positions increase: once the name does not fit, it fits at no later one either.
    if (start + static_cast<long>(name.size()) > static_cast<long>(text_.size())) break;
    if (std::memcmp(text_.data() + start, name.data(), name.size()) == 0) return start;
  }
  return std::nullopt;
}

void ItemNameSearch::Reset() {
  text_.clear();
  occurrences_.clear();
  started_ = false;
  handedOver_ = false;
  automaton_.Reset();
}

// Call once per item, since a repeat would count its pointer twice. Zero can mean no linker
// because items start at 1.
void ItemIndexes::RegisterItem(int k, int16_t itemLink, bool player, int16_t pointerWord) {
  if (InRange(itemLink)) {
    int16_t& lowest = lowestLinker_[static_cast<size_t>(itemLink)];
    if (lowest == 0 || k < lowest) lowest = static_cast<int16_t>(k);
    if (!player) {
      int16_t& lowestNonPlayer = lowestNonPlayerLinker_[static_cast<size_t>(itemLink)];
      if (lowestNonPlayer == 0 || k < lowestNonPlayer) lowestNonPlayer = static_cast<int16_t>(k);
    }
  }
  if (InRange(pointerWord)) ++pointedTo_[static_cast<size_t>(pointerWord)];
}

// The old value must have been counted before; a change from 0 to 12 only raises the count of 12.
void ItemIndexes::NotePointerChange(int16_t before, int16_t after) {
  if (InRange(before)) --pointedTo_[static_cast<size_t>(before)];
  if (InRange(after)) ++pointedTo_[static_cast<size_t>(after)];
}

}  // namespace zyk
