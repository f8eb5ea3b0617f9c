// Vocabulary: the compile's word table, kept as the 256-byte WordPool records that go into
// the data file unchanged, with an index that finds a word as the record search would.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "util/data_file_layout.h"
#include "util/diagnostics.h"

namespace zyk {

// Modifier bits of a word (the WORDS section's modifiers).
namespace word_bits {
constexpr uint16_t kNoun = 0x0001;
constexpr uint16_t kVerb = 0x0002;
constexpr uint16_t kExplative = 0x0004;
constexpr uint16_t kAdjective = 0x0008;
constexpr uint16_t kAdverb = 0x0010;
constexpr uint16_t kPreposition = 0x0040;
constexpr uint16_t kInterrogative = 0x0080;
constexpr uint16_t kStandAlone = 0x0100;
constexpr uint16_t kConjunction = 0x0200;
constexpr uint16_t kIntransitive = 0x0400;
constexpr uint16_t kIgnore = 0x0800;
constexpr uint16_t kDefinition = 0x1000;
constexpr uint16_t kCommand = 0x2000;
constexpr uint16_t kSubject = 0x4000;
constexpr uint16_t kLastReference = 0x8001;
constexpr uint16_t kRepeat = 0x8002;
constexpr uint16_t kTerminate = 0xFFFF;
}  // namespace word_bits

// One 256-byte record: byte 0 the length, then up to 255 bytes of entries.
using WordPoolRecord = std::array<uint8_t, 256>;

class Vocabulary {
 public:
  static constexpr uint8_t kEntryStart = kWordEntryMark;
  static constexpr uint8_t kSeparator = kWordEndMark;
  static constexpr size_t kLongestWord = 248;
  static constexpr int16_t kNotFound = -1;

  Vocabulary(Host& host, Diagnostics& diagnostics);

  // The lexical value of the word, or -1; `bits` receives its modifier bits when found.
  int16_t LookupWord(std::string_view word, uint16_t* bits = nullptr) const;
  // Adds the word unless it is present and returns ExistingWordValue: the value of the
  // entry already present when it is 4096 or less, otherwise 0. A word holding a record
  // mark byte (254 or 255) is refused with "?Illegal character in word" and not stored.
  int16_t DefineWord(std::string_view word, int16_t value, uint16_t bits);

  // The current record (WordPool) and the full records before it, oldest first.
  const WordPoolRecord& wordPool() const { return pool_; }
  const std::vector<WordPoolRecord>& olderRecords() const { return older_; }
  // Number of words added.
  long wordCount() const { return wordCount_; }

 private:
  struct Entry {
    int16_t value;
    uint16_t bits;
  };
  // The search through the records as they stand: current record first, then the older
  // ones from the oldest on; the first occurrence of 255, word, 254 counts.
  bool SearchRecords(std::string_view word, Entry& entry) const;
  static bool SearchRecord(const WordPoolRecord& record, std::string_view key, Entry& entry);
  void AppendEntry(std::string_view word, int16_t value, uint16_t bits);

  Host& host_;
  Diagnostics& diagnostics_;
  WordPoolRecord pool_{};
  std::vector<WordPoolRecord> older_;
  long wordCount_ = 0;
  // The index of every stored word: open addressing in a table of a power of two slots, at
  // most half of them used, each naming where the word's text lies in the records. No stored
  // word holds the bytes 254 or 255, so only a word looked up with them can find a key across
  // entries; such lookups search the records.
  struct IndexSlot {
    uint32_t hash = 0;
    uint32_t record = 0;  // in older_, or older_.size() for the current record
    uint8_t at = 0;       // the text's first byte in the record
    uint8_t size = 0;     // the text's length; 0: an empty slot
    Entry entry{};
  };
  static uint32_t HashOf(std::string_view word);
  std::string_view TextOf(const IndexSlot& slot) const;
  const IndexSlot* FindIndexed(std::string_view word, uint32_t hash) const;
  void AddToIndex(const IndexSlot& slot);
  // The slots, a block of zero bytes when made (an all-zero slot is empty).
  struct FreeBlock {
    void operator()(IndexSlot* slots) const { std::free(slots); }
  };
  using IndexTable = std::unique_ptr<IndexSlot[], FreeBlock>;
  IndexTable index_;
  size_t indexSlots_ = 0;  // a power of two, or 0
  size_t indexed_ = 0;
};

}  // namespace zyk
