/*
 * Spreads one run of bytes over a table of separately allocated pages: AddPage must have made each
 * page before SetBytes writes into it, while CopyBytes reads absent pages as zeros.
 */
#include "compiler/item_name_area.h"

#include <algorithm>
#include <cstring>

namespace zyk {

// A page that exists already keeps its bytes.
void ItemNameArea::AddPage(long page) {
  auto& slot = pages_[static_cast<size_t>(page)];
  if (slot == nullptr) slot = std::make_unique<std::array<uint8_t, kPageSize>>();
}

void ItemNameArea::SetBytes(long p, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    long at = p + static_cast<long>(done);
    // A piece stops at its page's end: 10 bytes from position 250 go as 6 to page 0 and 4 to page
    // 1.
    size_t part = std::min(bytes.size() - done, static_cast<size_t>(kPageSize - at % kPageSize));
    std::memcpy(pages_[static_cast<size_t>(at / kPageSize)]->data() + at % kPageSize,
                bytes.data() + done, part);
    done += part;
  }
}

void ItemNameArea::CopyBytes(long from, long to, char* out) const {
  for (long at = from; at < to;) {
    auto part = static_cast<size_t>(std::min(to - at, kPageSize - at % kPageSize));
    const auto& page = pages_[static_cast<size_t>(at / kPageSize)];
    if (page == nullptr) {
      std::memset(out, 0, part);
    } else {
      std::memcpy(out, page->data() + at % kPageSize, part);
    }
    out += part;
    at += static_cast<long>(part);
  }
}

void ItemNameArea::Reset() {
  for (auto& page : pages_) page.reset();
  length = 0;
}

}  // namespace zyk
