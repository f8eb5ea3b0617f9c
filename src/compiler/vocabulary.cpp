#include "compiler/vocabulary.h"

#include <algorithm>

#include "compiler/compile_messages.h"
#include "util/file_helpers.h"

namespace zyk {
namespace {

bool HasMarkBytes(std::string_view word) {
  for (char c : word) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte == Vocabulary::kEntryStart || byte == Vocabulary::kSeparator) return true;
  }
  return false;
}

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
    const IndexSlot* slot = FindIndexed(word);
    found = slot != nullptr;
    if (found) entry = slot->entry;
  }
  if (!found) return kNotFound;
  if (bits != nullptr) *bits = entry.bits;
  return entry.value;
}

void Vocabulary::AppendEntry(std::string_view word, int16_t value, uint16_t bits) {
  size_t at = 1 + pool_[0];
  for (char c : word) pool_[at++] = static_cast<uint8_t>(c);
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
  uint16_t existingBits = 0;
  int16_t existing = LookupWord(word, &existingBits);
  if (existing != kNotFound) return existing <= 4096 ? existing : 0;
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
  IndexSlot slot{HashOf(word), static_cast<uint32_t>(older_.size()),
                 static_cast<uint8_t>(1 + pool_[0]), static_cast<uint8_t>(word.size()),
                 Entry{value, bits}};
  AppendEntry(word, value, bits);
  AddToIndex(slot);
  return 0;
}

uint32_t Vocabulary::HashOf(std::string_view word) {
  uint32_t hash = 2166136261u;  // FNV-1a: words are short, and a few bytes mix well enough
  for (char c : word) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

std::string_view Vocabulary::TextOf(const IndexSlot& slot) const {
  const WordPoolRecord& record = slot.record < older_.size() ? older_[slot.record] : pool_;
  return {reinterpret_cast<const char*>(record.data()) + slot.at, slot.size};
}

const Vocabulary::IndexSlot* Vocabulary::FindIndexed(std::string_view word) const {
  if (index_.empty() || word.empty()) return nullptr;
  const uint32_t hash = HashOf(word);
  const size_t mask = index_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = index_[i];
    if (slot.size == 0) return nullptr;
    if (slot.hash == hash && slot.size == word.size() && TextOf(slot) == word) return &slot;
  }
}

void Vocabulary::AddToIndex(const IndexSlot& slot) {
  if (2 * (indexed_ + 1) > index_.size()) {
    std::vector<IndexSlot> old(std::max<size_t>(1024, 2 * index_.size()));
    old.swap(index_);
    indexed_ = 0;
    for (const IndexSlot& kept : old) {
      if (kept.size != 0) AddToIndex(kept);
    }
  }
  const size_t mask = index_.size() - 1;
  size_t i = slot.hash & mask;
  while (index_[i].size != 0) i = (i + 1) & mask;
  index_[i] = slot;
  ++indexed_;
}

}  // namespace zyk
