// ItemNameArea: the names of all items of a compile one after another, as the Names segment
// of the data file holds them, kept in pages obtained when first written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zyk {

// The names of all items one after another, in 256-byte pages obtained when first written.
class ItemNameArea {
 public:
  static constexpr int kPages = 256;
  static constexpr long kPageSize = 256;
  static constexpr long kCapacity = 65535;

  bool HasPage(long page) const { return pages_[static_cast<size_t>(page)] != nullptr; }
  // Makes page `page` exist (all zero); the caller has obtained its memory.
  void AddPage(long page);
  // Byte at position p; 0 where no page exists.
  uint8_t At(long p) const {
    const auto& page = pages_[static_cast<size_t>(p / kPageSize)];
    return page == nullptr ? 0 : (*page)[static_cast<size_t>(p % kPageSize)];
  }
  // Writes the byte at position p; its page must exist.
  void Set(long p, uint8_t byte) {
    (*pages_[static_cast<size_t>(p / kPageSize)])[static_cast<size_t>(p % kPageSize)] = byte;
  }
  // Writes `bytes` from position p on, a page's part at a time; their pages must exist.
  void SetBytes(long p, std::string_view bytes);
  // Copies the bytes at positions from..to-1 to `out`, a page's part at a time (0 where no
  // page exists).
  void CopyBytes(long from, long to, char* out) const;
  void Reset();

  // Bytes in use.
  long length = 0;

 private:
  std::array<std::unique_ptr<std::array<uint8_t, kPageSize>>, kPages> pages_;
};

}  // namespace zyk
