#include "compiler/item_name_area.h"

namespace zyk {

void ItemNameArea::AddPage(long page) {
  auto& slot = pages_[static_cast<size_t>(page)];
  if (slot == nullptr) slot = std::make_unique<std::array<uint8_t, kPageSize>>();
}

void ItemNameArea::Reset() {
  for (auto& page : pages_) page.reset();
  length = 0;
}

}  // namespace zyk
