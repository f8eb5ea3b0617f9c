// The game data file's layout, which the compiler writes and the inspector reads: the
// segments and their records, the header fields, the word numbers of the records by meaning,
// the default node record, the text scrambling and the message index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyk {

// The segments in file order. Each starts at a multiple of its record size: the writer pads
// the segment before it with zero bytes to that multiple (Nodes and Items to a whole block),
// and the Index, one record, ends the file.
constexpr int kHeaderBytes = 84;       // the header record, which is also node record 0
constexpr int kNodeBytes = 84;         // one node record, 42 words
constexpr int kWordRecordBytes = 256;  // one record of the Words segment
constexpr int kItemBytes = 112;        // one item record, 56 words
constexpr int kNameBlockBytes = 256;   // the Names segment is whole blocks of these
constexpr int kMenuBytes = 22;         // one menu entry, 11 words
constexpr int kTextBytes = 82;         // one text record: number word, length byte, text
constexpr int kIndexBytes = 6554;      // the message index
constexpr int kBlockBytes = 256;       // Nodes and Items end on a multiple of this
constexpr std::array<std::string_view, 8> kSegmentNames{"Header", "Nodes", "Words", "Items",
                                                        "Names",  "Menu",  "Text",  "Index"};
constexpr int kHighestNode = 8191;  // node records 1..8191

// A record of the Words segment: byte 0 the length of what follows, then entries of the
// mark, the word's characters, the end mark, the value word and the bits word.
constexpr uint8_t kWordEntryMark = 255;
constexpr uint8_t kWordEndMark = 254;

// A text record: the message number word, the length byte, at most 79 text bytes, zeros.
constexpr int kTextLengthAt = 2;
constexpr int kTextAt = 3;
constexpr int kTextCapacity = 79;

// The message index: entry d holds the record number, counted from 1 at the start of the
// file, of the first text record of messages 10d..10d+9 (0: none).
constexpr int kIndexEntries = kIndexBytes / 2;
constexpr int kMessagesPerIndexEntry = 10;

// The Nodes and Text sizes are kept in two header fields: high * 16384 + low.
constexpr long kSizeSplitUnit = 16384;

// The header fields, little-endian words at bytes 36..55; every other byte is 0.
struct DataFileHeader {
  uint16_t nodesSizeHigh = 0;
  uint16_t itemRecordCount = 0;  // HighestItemNumber + 3
  uint16_t wordsSize = 0;
  uint16_t namesSize = 0;
  uint16_t menuSize = 0;
  uint16_t itemsFill = 0;
  uint16_t indexSize = 0;
  uint16_t nodesSizeLow = 0;
  uint16_t textSizeLow = 0;
  uint16_t textSizeHigh = 0;

  // Where the segments start as the game finds them from the header, and where the file
  // it describes ends.
  long NodesEnd() const { return nodesSizeHigh * kSizeSplitUnit + nodesSizeLow; }
  long TextSize() const { return textSizeHigh * kSizeSplitUnit + textSizeLow; }
  long WordsStart() const { return NodesEnd(); }
  long ItemsStart() const { return WordsStart() + wordsSize; }
  long NamesStart() const { return ItemsStart() + long{kItemBytes} * itemRecordCount + itemsFill; }
  long MenuStart() const { return NamesStart() + namesSize; }
  long TextStart() const { return MenuStart() + menuSize; }
  long DescribedLength() const { return TextStart() + TextSize() + indexSize; }
};

// A header field: its name, its byte offset and its member.
struct HeaderField {
  std::string_view name;
  size_t offset;
  uint16_t DataFileHeader::*member;
};
namespace header_field {
constexpr HeaderField kNodesSizeHigh{"NodesSizeHigh", 36, &DataFileHeader::nodesSizeHigh};
constexpr HeaderField kItemRecordCount{"ItemRecordCount", 38, &DataFileHeader::itemRecordCount};
constexpr HeaderField kWordsSize{"WordsSize", 40, &DataFileHeader::wordsSize};
constexpr HeaderField kNamesSize{"NamesSize", 42, &DataFileHeader::namesSize};
constexpr HeaderField kMenuSize{"MenuSize", 44, &DataFileHeader::menuSize};
constexpr HeaderField kItemsFill{"ItemsFill", 46, &DataFileHeader::itemsFill};
constexpr HeaderField kIndexSize{"IndexSize", 48, &DataFileHeader::indexSize};
constexpr HeaderField kNodesSizeLow{"NodesSizeLow", 50, &DataFileHeader::nodesSizeLow};
constexpr HeaderField kTextSizeLow{"TextSizeLow", 52, &DataFileHeader::textSizeLow};
constexpr HeaderField kTextSizeHigh{"TextSizeHigh", 54, &DataFileHeader::textSizeHigh};
// In the order of their offsets, which are consecutive.
constexpr std::array<HeaderField, 10> kAll{
    kNodesSizeHigh, kItemRecordCount, kWordsSize,    kNamesSize,   kMenuSize,
    kItemsFill,     kIndexSize,       kNodesSizeLow, kTextSizeLow, kTextSizeHigh};
constexpr size_t kFirstAt = 36;  // bytes before this and from kEndAt on are 0
constexpr size_t kEndAt = 56;
}  // namespace header_field

// The header record, 84 bytes.
std::string EncodeDataFileHeader(const DataFileHeader& header);
// The fields of a header record; bytes beyond the end of `record` read as 0.
DataFileHeader DecodeDataFileHeader(std::string_view record);

// Word numbers of a node record (42 words).
namespace node_word {
constexpr int kTemperature = 0;
constexpr int kNRoutine = 1;
constexpr int kFlags0 = 2;      // NodeFlags0
constexpr int kPExitMarks = 3;  // PExitMarks
constexpr int kNodePlace = 4;
constexpr int kChasm = 5;
constexpr int kFlags1 = 6;  // NodeFlags1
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
// The word of each node attribute, by its index in NodeAttributeNames (1..13). A table of the
// namespace, so that a call reads it where it lies instead of building it first.
inline constexpr std::array<int, 14> kWordOfAttribute = {
    -1,          kTemperature, kNodePlace,   kChasm,    kNodePoints, kSpecialItem, kHint,
    kHintPoints, kNodeAction,  kNodeRoutine, kMessage0, kMessage1,   kNRoutine,    kGraph};
// The word of node attribute a (the index in NodeAttributeNames, 1..13); -1 for another a.
constexpr int ForAttribute(int attribute) {
  if (attribute < 1 || attribute > 13) return -1;
  return kWordOfAttribute[static_cast<size_t>(attribute)];
}
}  // namespace node_word

// Word numbers of an item record (56 words) that are read or filled by meaning.
namespace item_word {
constexpr int kAttribute3 = 1;  // ItemFlagNames group 4
constexpr int kAdjective4 = 2;  // ItemFlagNames group 5
constexpr int kBackLink = 4;
constexpr int kDescription = 9;
constexpr int kAttribute1 = 14;  // ItemFlagNames groups 0 and 1
constexpr int kAttribute2 = 15;  // ItemFlagNames groups 2 and 3
constexpr int kAttribute5 = 16;  // ItemFlagNames group 6
constexpr int kItemLink = 19;
constexpr int kNextPlayer = 27;
constexpr int kBehind = 33;
constexpr int kBehindLink = 34;
constexpr int kContained = 36;
constexpr int kContainedLink = 37;
constexpr int kHold = 40;
constexpr int kHoldLink = 41;
constexpr int kNameLength = 44;
constexpr int kLocation = 45;
constexpr int kNextItem = 46;
constexpr int kOn = 47;
constexpr int kOnLink = 48;
constexpr int kPointer = 49;
constexpr int kNamePosition = 51;
constexpr int kAlwaysZero = 52;
constexpr int kUnder = 53;
constexpr int kUnderLink = 54;
// The five relation words, in the order they are tested and chained; the word after each
// one heads the list of the items related so to the item.
constexpr int kRelations[] = {kHold, kBehind, kContained, kOn, kUnder};
constexpr uint16_t kPlayerBit = 1;      // "PLAYER", bit 0 of word 16
constexpr uint16_t kPartialBit = 1024;  // "PARTIAL", bit 10 of word 15
}  // namespace item_word

// Word numbers of GameParameters (item record 0).
namespace parameter_word {
constexpr int kSwitches = 0;  // ParameterSwitches
constexpr int kTime = 1;
constexpr int kDay = 2;
constexpr int kSeason = 3;
constexpr int kWeather = 4;
constexpr int kHighestNode = 5;
constexpr int kHighestItemDefined = 16;
constexpr int kDeaths = 17;
constexpr int kItems = 18;
constexpr int kStatusLine = 19;
constexpr int kPromptLength = 20;
constexpr int kPromptFirst = 21;
constexpr int kPromptLast = 36;
constexpr int kStack = 37;
constexpr int kInterval = 38;
constexpr uint16_t kStatusLineBit = 16;  // bit 4 of word 19
constexpr int kLastScoring = 29;         // SCORING(0)..SCORING(29) in records -2 and -1
}  // namespace parameter_word

// Bits of ParameterSwitches (parameter word 0).
namespace parameter_switch {
constexpr uint16_t kDateGiven = 128;     // TIME, DAY or SEASON was given
constexpr uint16_t kWeatherGiven = 512;  // WEATHER was given
constexpr uint16_t kDecrypt = 0x8000;    // switch 15, "DECRYPT": the stored text is scrambled
}  // namespace parameter_switch

// The record a node gets before its statement's values are applied, and the record of a
// number no MAP statement defines; NODE_POINTS takes the default of the moment.
constexpr std::array<int16_t, 42> DefaultNodeWords(int16_t nodePoints) {
  std::array<int16_t, 42> words{};
  words[node_word::kTemperature] = 70;
  words[node_word::kNodePlace] = 1;
  words[node_word::kNodePoints] = nodePoints;
  for (int d = 5; d <= 10; ++d) words[node_word::Exit(d)] = -112;
  words[node_word::Exit(11)] = -133;
  words[node_word::Exit(12)] = -134;
  return words;
}

// The text of a record of a scrambled file (the DECRYPT switch): stored byte i (from 0) is
// the text byte plus length + i + 1 + number, modulo 256. In place, both ways.
inline void ScrambleText(char* text, size_t length, int number) {
  const auto base = static_cast<uint8_t>(length + 1 + static_cast<size_t>(number));
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  for (size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<uint8_t>(bytes[i] + base + static_cast<uint8_t>(i));
  }
}
// The room ScrambleTextField needs for a text field: kTextCapacity rounded up to 16 bytes.
constexpr size_t kScrambleFieldRoom = (kTextCapacity + 15) / 16 * 16;

// ScrambleText over a whole field of kScrambleFieldRoom bytes, where the bytes from `length`
// on are zero and stay so. A loop of fixed length over 8-bit counters, which the compiler
// turns into a few vector steps.
inline void ScrambleTextField(char* field, size_t length, int number) {
  const auto base = static_cast<uint8_t>(length + 1 + static_cast<size_t>(number));
  const auto end = static_cast<uint8_t>(length);
  auto* bytes = reinterpret_cast<uint8_t*>(field);
  for (uint8_t i = 0; i < kScrambleFieldRoom; ++i) {
    const uint8_t kept = i < end ? 0xFF : 0;
    bytes[i] = static_cast<uint8_t>(bytes[i] + (static_cast<uint8_t>(base + i) & kept));
  }
}
inline void DescrambleText(char* text, size_t length, int number) {
  const auto base = static_cast<uint8_t>(length + 1 + static_cast<size_t>(number));
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  for (size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<uint8_t>(bytes[i] - base - static_cast<uint8_t>(i));
  }
}

}  // namespace zyk
