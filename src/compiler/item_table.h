// ItemTable: the 56-word ItemRecords of a compile (items 1..4096 once defined, and the
// reserved records 0, -1, -2), ItemStatus, the item bounds and the name area.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/item_indexes.h"
#include "compiler/item_name_area.h"
#include "util/data_file_layout.h"

namespace zyk {

// 56 signed 16-bit words; word n is attribute number n, stored little-endian at 2n.
struct ItemRecord {
  static constexpr int kWords = 56;
  static constexpr size_t kBytes = kItemBytes;
  std::array<int16_t, kWords> words{};

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  void SetWord(int n, int16_t value) { words[static_cast<size_t>(n)] = value; }
  void SetLowByte(int n, uint8_t value);
  void SetHighByte(int n, uint8_t value);
  void OrBits(int n, uint16_t bits) {
    SetWord(n, static_cast<int16_t>(static_cast<uint16_t>(Word(n)) | bits));
  }
  // True when the "PLAYER" flag (bit 0 of word 16) is set.
  bool IsPlayer() const;
  // The record as it is written to the data file.
  std::string Bytes() const;
  void AppendBytesTo(std::string& bytes) const;
  // The record's kBytes bytes stored at `out`.
  void PutBytes(char* out) const;
};

// The word numbers of item records and GameParameters, and the bits of ParameterSwitches,
// are in util/data_file_layout.h.

// ItemStatus bits.
namespace item_status {
constexpr uint8_t kDefined = 1;
constexpr uint8_t kChained = 2;
constexpr uint8_t kReferenced = 4;
}  // namespace item_status

class ItemTable {
 public:
  static constexpr int kLowest = -2;
  static constexpr int kHighest = kHighestItem;
  static constexpr int kParameters = 0;
  static constexpr int kScoringLow = -2;
  static constexpr int kScoringHigh = -1;

  // The record of number n, or nullptr when it has none (or n is outside -2..4096).
  ItemRecord* Find(int n) {
    if (n < kLowest || n > kHighest) return nullptr;
    return records_[static_cast<size_t>(n - kLowest)];
  }
  const ItemRecord* Find(int n) const {
    if (n < kLowest || n > kHighest) return nullptr;
    return records_[static_cast<size_t>(n - kLowest)];
  }
  // Creates an all-zero record for n (replacing any); the caller has obtained its memory.
  ItemRecord& Create(int n);

  ItemRecord& gameParameters() { return *Find(kParameters); }
  const ItemRecord& gameParameters() const { return *Find(kParameters); }

  // One byte per item number 0..4096 (bits in item_status).
  std::array<uint8_t, kHighest + 1> status{};
  int16_t highestItemNumber = 0;
  int16_t highestItemDefined = 0;
  int16_t lastPlayer = 0;
  ItemNameArea names;
  // Answers of the item scans and the name search, kept up to date by the ITEMS section.
  ItemIndexes indexes;

 private:
  // The records lie in chunks of kChunkRecords, taken in turn: one allocation for many items
  // (their memory is obtained from the budget record by record, as before).
  static constexpr size_t kChunkRecords = 64;
  using Chunk = std::array<ItemRecord, kChunkRecords>;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t usedInChunk_ = kChunkRecords;  // records taken from the last chunk
  std::array<ItemRecord*, kHighest - kLowest + 1> records_{};
};

}  // namespace zyk
