// NodeRecord: the 84-byte record of one map node as the data file holds it at record n,
// the per-node tables of a compile and the reading and writing of records in the data file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/data_file_layout.h"

namespace zyk {

// 42 signed 16-bit words, little-endian; word numbers below.
struct NodeRecord {
  static constexpr int kWords = 42;
  static constexpr size_t kBytes = kNodeBytes;
  std::array<int16_t, kWords> words{};

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  void SetWord(int n, int16_t value) { words[static_cast<size_t>(n)] = value; }
  void OrBits(int n, uint16_t bits) {
    SetWord(n, static_cast<int16_t>(static_cast<uint16_t>(Word(n)) | bits));
  }
  std::string Bytes() const;
  void AppendBytesTo(std::string& bytes) const;
  std::array<char, kBytes> ByteArray() const;
  // The record from its bytes (missing bytes read as 0).
  static NodeRecord FromBytes(std::string_view bytes);
  // The record a node gets before its statement's values are applied.
  static NodeRecord Default(int16_t nodePoints) {
    // The words but NODE_POINTS are fixed: copied from one table, not built for every node.
    static constexpr std::array<int16_t, kWords> kFixed = DefaultNodeWords(0);
    NodeRecord record;
    record.words = kFixed;
    record.words[node_word::kNodePoints] = nodePoints;
    return record;
  }
};

// The word numbers of node records, node_word::ForAttribute too, are in
// util/data_file_layout.h.

// What a compile knows about its nodes besides the records in the file.
struct NodeTables {
  static constexpr int kHighestNode = 8191;

  // Entries 1..8191 (entry 0 unused).
  std::array<bool, kHighestNode + 1> defined{};     // NodeDefined
  std::array<bool, kHighestNode + 1> referenced{};  // NodeReferenced
  int16_t highestNodeNumber = 0;                    // HighestNodeNumber
  int16_t defaultNodePoints = 1;                    // DefaultNodePoints
};

// Node n lies at byte 84 * n of the data file; record 0 is the header.
NodeRecord ReadNodeRecord(BinaryFile& file, int n);
void WriteNodeRecord(BinaryFile& file, int n, const NodeRecord& record);
// One word of record n, read or rewritten alone: the item placement changes only the
// node's first item, and a word needs no record-sized copy (missing bytes read as 0).
int16_t ReadNodeWord(BinaryFile& file, int n, int word);
void WriteNodeWord(BinaryFile& file, int n, int word, int16_t value);

}  // namespace zyk
