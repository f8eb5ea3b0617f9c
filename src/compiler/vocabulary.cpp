#include "compiler/vocabulary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "compiler/compile_messages.h"
#include "util/file_helpers.h"
#include "util/string_hash.h"

namespace zyk {
namespace {

// The two marks are the two highest bytes: one comparison a byte finds either.
static_assert(Vocabulary::kSeparator == 0xFE && Vocabulary::kEntryStart == 0xFF);

bool HasMarkBytes(std::string_view word) {
  for (char c : word) {
    if (static_cast<uint8_t>(c) >= Vocabulary::kSeparator) return true;
  }
  return false;
}

// The opening mark counts in the length, so a record without words has length 1 and its first word
// is found like any later one.
void StartRecord(WordPoolRecord& record) {
  record.fill(0);
  record[0] = 1;
  record[1] = Vocabulary::kEntryStart;
}

}  // namespace

Vocabulary::Vocabulary(Host& host, Diagnostics& diagnostics)
    : host_(host), diagnostics_(diagnostics) {
  StartRecord(pool_);
}

bool Vocabulary::SearchRecord(const WordPoolRecord& record, std::string_view key, Entry& entry) {
  size_t used = record[0];
  const char* bytes = reinterpret_cast<const char*>(record.data()) + 1;
  std::string_view content(bytes, used);
  size_t at = content.find(key);
  if (at == std::string_view::npos) return false;
  // The length byte shifts the content by one: for GO as first word, `at` is 0 and the key has 4
  // bytes, so the value starts at byte 5.
  size_t field = 1 + at + key.size();
  // Bytes past the used length are not significant; a key found at the very end reads
  // whatever the record holds there.
  auto byte = [&](size_t i) -> uint16_t { return i < record.size() ? record[i] : 0; };
  entry.value = static_cast<int16_t>(byte(field) | (byte(field + 1) << 8));
  entry.bits = static_cast<uint16_t>(byte(field + 2) | (byte(field + 3) << 8));
  return true;
}

bool Vocabulary::SearchRecords(std::string_view word, Entry& entry) const {
  std::string key;
  key += static_cast<char>(kEntryStart);
  key += word;
  key += static_cast<char>(kSeparator);
  if (SearchRecord(pool_, key, entry)) return true;
  for (const WordPoolRecord& record : older_) {
    if (SearchRecord(record, key, entry)) return true;
  }
  return false;
}

int16_t Vocabulary::LookupWord(std::string_view word, uint16_t* bits) const {
  Entry entry{};
  bool found;
  if (HasMarkBytes(word)) {
    found = SearchRecords(word, entry);
  } else {
    const IndexSlot* slot = FindIndexed(word, HashOf(word));
    found = slot != nullptr;
    if (found) entry = slot->entry;
  }
  if (!found) return kNotFound;
  if (bits != nullptr) *bits = entry.bits;
  return entry.value;
}

void Vocabulary::AppendEntry(std::string_view word, int16_t value, uint16_t bits) {
  size_t at = 1 + pool_[0];
  std::memcpy(pool_.data() + at, word.data(), word.size());
  at += word.size();
  uint16_t v = static_cast<uint16_t>(value);
  pool_[at++] = kSeparator;
  pool_[at++] = static_cast<uint8_t>(v & 0xFF);
  pool_[at++] = static_cast<uint8_t>(v >> 8);
  pool_[at++] = static_cast<uint8_t>(bits & 0xFF);
  pool_[at++] = static_cast<uint8_t>(bits >> 8);
  pool_[at++] = kEntryStart;
  pool_[0] = static_cast<uint8_t>(at - 1);
}

int16_t Vocabulary::DefineWord(std::string_view word, int16_t value, uint16_t bits) {
  // The record marks inside a word would make the game read its entry from the wrong bytes.
  if (HasMarkBytes(word)) {
    diagnostics_.Report(messages::kIllegalCharacterInWord, kAtReader, {.argument = word});
    return 0;
  }
  // The word holds no mark byte: the index answers for it, with its hash worked out once.
  const uint32_t hash = HashOf(word);
  // (An entry of value -1 reads as none, as LookupWord gives it.)
  const IndexSlot* existing = FindIndexed(word, hash);
  if (existing != nullptr && existing->entry.value != kNotFound) {
    return existing->entry.value <= 4096 ? existing->entry.value : 0;
  }
  if (word.empty()) return 0;
  if (word.size() > kLongestWord) {
    diagnostics_.Report(messages::kWordTooLong, kAtReader);
    return 0;
  }
  ++wordCount_;
  if (pool_[0] + word.size() + 6 > 255) {
    if (!ObtainBlock(host_, diagnostics_, sizeof(WordPoolRecord))) return 0;
    older_.push_back(pool_);
    StartRecord(pool_);
  }
  IndexSlot slot{hash, static_cast<uint32_t>(older_.size()), static_cast<uint8_t>(1 + pool_[0]),
                 static_cast<uint8_t>(word.size()), Entry{value, bits}};
  AppendEntry(word, value, bits);
  AddToIndex(slot);
  return 0;
}

uint32_t Vocabulary::HashOf(std::string_view word) {
  // Most words are short: their first and last bytes and length, in one product.
  if (word.size() <= 16) {
    auto [head, tail] = TextWords(word);
    return static_cast<uint32_t>(MixTextWords(head, tail, word.size()) >> 32);
  }
  uint32_t hash = 2166136261u;  // FNV-1a over every byte of a longer word
  for (char c : word) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

std::string_view Vocabulary::TextOf(const IndexSlot& slot) const {
  const WordPoolRecord& record = slot.record < older_.size() ? older_[slot.record] : pool_;
  return {reinterpret_cast<const char*>(record.data()) + slot.at, slot.size};
}

const Vocabulary::IndexSlot* Vocabulary::FindIndexed(std::string_view word, uint32_t hash) const {
  if (indexSlots_ == 0 || word.empty()) return nullptr;
  const size_t mask = indexSlots_ - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = index_[i];
    if (slot.size == 0) return nullptr;
    if (slot.hash == hash && slot.size == word.size() && TextOf(slot) == word) return &slot;
  }
}

void Vocabulary::AddToIndex(const IndexSlot& slot) {
  if (2 * (indexed_ + 1) > indexSlots_) {
    // A zeroed block is a table of empty slots: calloc gives a large one as untouched zero
    // pages, where a vector would write every slot first.
    size_t slots = std::max<size_t>(1024, 2 * indexSlots_);
    IndexTable old(static_cast<IndexSlot*>(std::calloc(slots, sizeof(IndexSlot))));
    if (!old) throw std::bad_alloc();
    size_t oldSlots = std::exchange(indexSlots_, slots);
    old.swap(index_);
    indexed_ = 0;
    for (size_t i = 0; i < oldSlots; ++i) {
      if (old[i].size != 0) AddToIndex(old[i]);
    }
  }
  const size_t mask = indexSlots_ - 1;
  size_t i = slot.hash & mask;
  while (index_[i].size != 0) i = (i + 1) & mask;
  index_[i] = slot;
  ++indexed_;
}

}  // namespace zyk
