#include "compiler/item_indexes.h"

#include "compiler/item_table.h"

namespace zyk {

int NameAreaSearch::Next(int state, uint8_t byte) const {
  for (const auto& [key, target] : states_[static_cast<size_t>(state)].next) {
    if (key == byte) return target;
  }
  return -1;
}

void NameAreaSearch::SetNext(int state, uint8_t byte, int target) {
  auto& next = states_[static_cast<size_t>(state)].next;
  for (auto& entry : next) {
    if (entry.first == byte) {
      entry.second = target;
      return;
    }
  }
  next.emplace_back(byte, target);
}

void NameAreaSearch::Append(uint8_t byte) {
  int current = static_cast<int>(states_.size());
  State added;
  added.length = states_[static_cast<size_t>(last_)].length + 1;
  added.firstEnd = added.length - 1;
  states_.push_back(std::move(added));
  int p = last_;
  while (p != -1 && Next(p, byte) == -1) {
    SetNext(p, byte, current);
    p = states_[static_cast<size_t>(p)].link;
  }
  if (p == -1) {
    states_[static_cast<size_t>(current)].link = 0;
  } else {
    int q = Next(p, byte);
    if (states_[static_cast<size_t>(p)].length + 1 == states_[static_cast<size_t>(q)].length) {
      states_[static_cast<size_t>(current)].link = q;
    } else {
      int clone = static_cast<int>(states_.size());
      State copy = states_[static_cast<size_t>(q)];
      copy.length = states_[static_cast<size_t>(p)].length + 1;
      states_.push_back(std::move(copy));
      while (p != -1 && Next(p, byte) == q) {
        SetNext(p, byte, clone);
        p = states_[static_cast<size_t>(p)].link;
      }
      states_[static_cast<size_t>(q)].link = clone;
      states_[static_cast<size_t>(current)].link = clone;
    }
  }
  last_ = current;
}

void NameAreaSearch::CatchUp(const ItemNameArea& area) {
  if (area.length < indexed_) Reset();
  if (states_.empty()) states_.emplace_back();
  for (; indexed_ < area.length; ++indexed_) Append(area.At(indexed_));
}

std::optional<long> NameAreaSearch::Find(const ItemNameArea& area, std::string_view name) {
  CatchUp(area);
  if (name.empty()) return area.length > 0 ? std::optional<long>(0) : std::nullopt;
  int state = 0;
  for (char c : name) {
    state = Next(state, static_cast<uint8_t>(c));
    if (state == -1) return std::nullopt;
  }
  return states_[static_cast<size_t>(state)].firstEnd - static_cast<long>(name.size()) + 1;
}

void NameAreaSearch::Reset() {
  states_.clear();
  last_ = 0;
  indexed_ = 0;
}

void ItemIndexes::Reset() {
  nextItem.Reset();
  pointer.Reset();
  names.Reset();
  visited.fill(0);
  walkStamp = 0;
  lowestLinker_.fill(0);
  lowestNonPlayerLinker_.fill(0);
  pointedTo_.fill(0);
}

void ItemIndexes::RegisterItem(int k, int16_t itemLink, bool player, int16_t pointer) {
  if (InRange(itemLink)) {
    int16_t& lowest = lowestLinker_[static_cast<size_t>(itemLink)];
    if (lowest == 0 || k < lowest) lowest = static_cast<int16_t>(k);
    if (!player) {
      int16_t& lowestNonPlayer = lowestNonPlayerLinker_[static_cast<size_t>(itemLink)];
      if (lowestNonPlayer == 0 || k < lowestNonPlayer) lowestNonPlayer = static_cast<int16_t>(k);
    }
  }
  if (InRange(pointer)) ++pointedTo_[static_cast<size_t>(pointer)];
}

void ItemIndexes::NotePointerChange(int16_t before, int16_t after) {
  if (InRange(before)) --pointedTo_[static_cast<size_t>(before)];
  if (InRange(after)) ++pointedTo_[static_cast<size_t>(after)];
}

}  // namespace zyk
