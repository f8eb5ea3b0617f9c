// NodeRecord: the 84-byte record of one map node as the data file holds it at record n,
// the per-node tables of a compile and the reading and writing of records in the data file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"

namespace zyk {

// 42 signed 16-bit words, little-endian; word numbers below.
struct NodeRecord {
  static constexpr int kWords = 42;
  static constexpr size_t kBytes = 84;
  std::array<int16_t, kWords> words{};

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  void SetWord(int n, int16_t value) { words[static_cast<size_t>(n)] = value; }
  void OrBits(int n, uint16_t bits);
  std::string Bytes() const;
  void AppendBytesTo(std::string& bytes) const;
  // The record from its bytes (missing bytes read as 0).
  static NodeRecord FromBytes(std::string_view bytes);
  // The record a node gets before its statement's values are applied.
  static NodeRecord Default(int16_t nodePoints);
};

namespace node_word {
constexpr int kTemperature = 0;
constexpr int kNRoutine = 1;
constexpr int kFlags0 = 2;      // NodeFlags0
constexpr int kPExitMarks = 3;  // PExitMarks
constexpr int kNodePlace = 4;
constexpr int kChasm = 5;
constexpr int kFlags1 = 6;      // NodeFlags1
constexpr int kSpecialItem = 7;
constexpr int kHint = 8;
constexpr int kHintPoints = 9;
constexpr int kNodeAction = 10;
constexpr int kNodeRoutine = 11;
constexpr int kExitMarks = 12;  // ExitMarks
constexpr int kFirstItem = 13;  // FirstItem
constexpr int kNodePoints = 14;
constexpr int kGraph = 15;
constexpr int kMessage0 = 16;
constexpr int kMessage1 = 17;
// Exits[d] and PExits[d], d = 1..12.
constexpr int Exit(int d) { return 17 + d; }
constexpr int PExit(int d) { return 29 + d; }
// The word of node attribute a (the index in NodeAttributeNames, 1..13).
int ForAttribute(int attribute);
}  // namespace node_word

// What a compile knows about its nodes besides the records in the file.
struct NodeTables {
  static constexpr int kHighestNode = 8191;

  // Entries 1..8191 (entry 0 unused).
  std::array<bool, kHighestNode + 1> defined{};     // NodeDefined
  std::array<bool, kHighestNode + 1> referenced{};  // NodeReferenced
  int16_t highestNodeNumber = 0;                    // HighestNodeNumber
  int16_t defaultNodePoints = 1;                    // DefaultNodePoints

  void Reset();
};

// Node n lies at byte 84 * n of the data file; record 0 is the header.
NodeRecord ReadNodeRecord(BinaryFile& file, int n);
void WriteNodeRecord(BinaryFile& file, int n, const NodeRecord& record);

}  // namespace zyk
