/*
 * Converts node records between their 42 words in memory and their little-endian bytes, and moves
 * them to and from the data file. Record access computes the byte offset from the node number, so
 * records can be read or written in any order. The single-word functions use the same layout, so
 * both routes must agree on record size and word order. None of the functions checks the node or
 * word number.
 */
#include "compiler/node_record.h"

#include <bit>

#include "util/little_endian.h"

namespace zyk {

std::string NodeRecord::Bytes() const {
  std::string bytes;
  AppendBytesTo(bytes);
  return bytes;
}

void NodeRecord::AppendBytesTo(std::string& bytes) const {
  std::array<char, kBytes> record = ByteArray();
  bytes.append(record.data(), kBytes);
}

std::array<char, NodeRecord::kBytes> NodeRecord::ByteArray() const {
  // Ties the byte size from the shared layout to the word count, since PutWords must fill the
  // uninitialized array completely.
  static_assert(kBytes == 2 * kWords);
  std::array<char, kBytes> record;
  PutWords(record.data(), words.data(), words.size());
  return record;
}

NodeRecord NodeRecord::FromBytes(std::string_view bytes) {
  NodeRecord record;
  for (int n = 0; n < kWords; ++n) {
    record.SetWord(n, static_cast<int16_t>(WordAt(bytes, static_cast<size_t>(n) * 2)));
  }
  return record;
}

NodeRecord ReadNodeRecord(BinaryFile& file, int n) {
  std::string bytes;
  file.Read(static_cast<int64_t>(n) * static_cast<int64_t>(NodeRecord::kBytes), NodeRecord::kBytes,
            bytes);
  return NodeRecord::FromBytes(bytes);
}

namespace {

// Byte position of one word: for node 3, word 5 it is 3 * 84 + 2 * 5 = 262.
int64_t NodeWordOffset(int n, int word) {
  return static_cast<int64_t>(n) * static_cast<int64_t>(NodeRecord::kBytes) + 2 * word;
}

}  // namespace

int16_t ReadNodeWord(BinaryFile& file, int n, int word) {
  std::string bytes;  // two bytes: no allocation
  file.Read(NodeWordOffset(n, word), 2, bytes);
  return static_cast<int16_t>(WordAt(bytes, 0));
}

void WriteNodeWord(BinaryFile& file, int n, int word, int16_t value) {
  char bytes[2];
  PutWord(bytes, static_cast<uint16_t>(value));
  file.Write(NodeWordOffset(n, word), std::string_view(bytes, 2));
}

void WriteNodeRecord(BinaryFile& file, int n, const NodeRecord& record) {
  int64_t offset = static_cast<int64_t>(n) * static_cast<int64_t>(NodeRecord::kBytes);
  if constexpr (std::endian::native == std::endian::little) {
    // The words lie in memory as the file stores them (PutWords): written from there, with
    // no copy (every node's record is written twice).
    static_assert(sizeof(record.words) == NodeRecord::kBytes);
    file.Write(offset, std::string_view(reinterpret_cast<const char*>(record.words.data()),
                                        NodeRecord::kBytes));
  } else {
    // On other byte orders the words in memory don't match the file, so they are converted into a
    // temporary array first.
    std::array<char, NodeRecord::kBytes> bytes = record.ByteArray();
    file.Write(offset, std::string_view(bytes.data(), bytes.size()));
  }
}

}  // namespace zyk
