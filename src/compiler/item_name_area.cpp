/*
 * Finds a byte by dividing its position by the page size, so position 300 is byte 44 of page 1.
 * Calling AddPage for a page that exists leaves its bytes as they are.
 */
#include "compiler/item_name_area.h"

namespace zyk {

void ItemNameArea::AddPage(long page) {
  auto& slot = pages_[static_cast<size_t>(page)];
  if (slot == nullptr) slot = std::make_unique<std::array<uint8_t, kPageSize>>();
}

uint8_t ItemNameArea::At(long p) const {
  const auto& page = pages_[static_cast<size_t>(p / kPageSize)];
  return page == nullptr ? 0 : (*page)[static_cast<size_t>(p % kPageSize)];
}

void ItemNameArea::Set(long p, uint8_t byte) {
  (*pages_[static_cast<size_t>(p / kPageSize)])[static_cast<size_t>(p % kPageSize)] = byte;
}

void ItemNameArea::Reset() {
  for (auto& page : pages_) page.reset();
  length = 0;
}

}  // namespace zyk
