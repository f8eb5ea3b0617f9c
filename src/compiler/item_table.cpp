/*
 * Changes single bytes within record words, serialises records, and hands out record storage from
 * chunks that stay put, so a reference from Create remains valid while later items are added.
 */
#include "compiler/item_table.h"
#include "util/little_endian.h"

namespace zyk {

void ItemRecord::SetLowByte(int n, uint8_t value) {
  uint16_t word = static_cast<uint16_t>(Word(n));
  SetWord(n, static_cast<int16_t>((word & 0xFF00u) | value));
}

void ItemRecord::SetHighByte(int n, uint8_t value) {
  uint16_t word = static_cast<uint16_t>(Word(n));
  SetWord(n, static_cast<int16_t>((word & 0x00FFu) | (static_cast<unsigned>(value) << 8)));
}

bool ItemRecord::IsPlayer() const {
  return (static_cast<uint16_t>(Word(item_word::kAttribute5)) & 1u) != 0;
}

std::string ItemRecord::Bytes() const {
  std::string bytes;
  AppendBytesTo(bytes);
  return bytes;
}

void ItemRecord::AppendBytesTo(std::string& bytes) const {
  char record[kBytes];
  PutBytes(record);
  bytes.append(record, kBytes);
}

void ItemRecord::PutBytes(char* out) const {
  static_assert(kBytes == 2 * std::tuple_size_v<decltype(words)>);
  PutWords(out, words.data(), words.size());
}

ItemRecord& ItemTable::Create(int n) {
  ItemRecord*& slot = records_[static_cast<size_t>(n - kLowest)];
  // A repeated number has its record cleared in place, which keeps earlier pointers to it valid
  // and takes no further chunk slot.
  if (slot != nullptr) {
    *slot = ItemRecord{};
    return *slot;
  }
  // The count starts at kChunkRecords, so the very first call allocates a chunk before back() is
  // used.
  if (usedInChunk_ == kChunkRecords) {
    chunks_.push_back(std::make_unique<Chunk>());  // all-zero records
    usedInChunk_ = 0;
  }
  slot = &(*chunks_.back())[usedInChunk_++];
  return *slot;
}

}  // namespace zyk
