// The game data file decoder: turns the bytes of a .DAT file into plain structures, finding
// the segments and records the way the game's runtime does, and notes what it cannot decode.
#pragma once

// How to use it:
//
//   std::string_view bytes = ...;                 // the whole file (see ReadDataFile)
//   inspector::GameData game = inspector::DecodeDataFile(bytes);
//   if (!game.isDataFile) { ... }                 // not a data file at all: see game.faults
//   for (const inspector::NodeRecord& node : game.nodes) node.Exit(1) ...
//   const inspector::ItemRecord* item = game.Item(5);      // nullptr when it has no record
//   const inspector::Message* text = game.FindMessage(12288);
//   DecodeDataFile(bytes, {.keepTextRecords = false})  // texts only in the messages
//
// Every number is the one the file holds; the decoder never consults the compiler. Reading
// stops at the end of the file, the chains of records are walked by inspector/item_chains.h
// (the records only hold the numbers), and every part that could not be decoded, or whose bytes are
// not what the layout prescribes, is described in `faults` with its segment and file offset. The
// structures only grow: new members are added, existing ones keep their names.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "util/data_file_layout.h"

namespace zyk::inspector {

// The layout of the file (segments, record sizes, header fields, word numbers of the records
// by meaning) is that of util/data_file_layout.h.
constexpr int kMessageNumbers = 32768;  // message numbers 0..32767
constexpr int kDirections = 12;         // exits 1..12, named by DirectionNames

// The five relations, in the order the compiler chains them: relation word, list-head word.
struct Relation {
  const char* name;
  int word;
  int listHead;
};
inline constexpr std::array<Relation, 5> kRelations{
    {{"HOLD", item_word::kHold, item_word::kHoldLink},
     {"BEHIND", item_word::kBehind, item_word::kBehindLink},
     {"CONTAINED", item_word::kContained, item_word::kContainedLink},
     {"ON", item_word::kOn, item_word::kOnLink},
     {"UNDER", item_word::kUnder, item_word::kUnderLink}}};

// Something the decoder could not read, or found not as the layout prescribes.
struct DecodeFault {
  std::string segment;  // "Header", "Nodes", "Words", "Items", "Names", "Menu", "Text", "Index"
  int64_t offset = 0;   // byte offset in the file
  std::string text;
  // "<segment> at offset <offset>: <text>"
  std::string ToString() const;
};

// One of the eight parts of the file, where the header puts it.
struct Segment {
  std::string name;      // Header, Nodes, Words, Items, Names, Menu, Text, Index
  int64_t offset = 0;    // first byte
  int64_t size = 0;      // bytes, zero fill included
  int recordBytes = 0;   // size of one record
  int64_t records = 0;   // records decoded (menu entries without the terminator)
  std::string fields;    // the header field(s) that give the size
  bool complete = true;  // the whole segment lies inside the file
};

// A node record, record n of the file.
struct NodeRecord {
  int number = 0;
  std::array<int16_t, 42> words{};
  // True for the record of a number no MAP statement defined: the default values, no items.
  bool isDefault = false;

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  int16_t Exit(int d) const { return Word(node_word::Exit(d)); }
  int16_t PExit(int d) const { return Word(node_word::PExit(d)); }
  bool ExitStarred(int d) const;
  bool PExitStarred(int d) const;
  // NodeFlags0 (group 0) or NodeFlags1 (group 1).
  uint16_t Flags(int group) const;
  int16_t FirstItem() const { return Word(node_word::kFirstItem); }
  int16_t Message(int k) const {
    return Word(k == 0 ? node_word::kMessage0 : node_word::kMessage1);
  }
};

// One entry of the Words segment.
struct WordEntry {
  std::string word;  // 8-bit characters
  uint16_t value = 0;
  uint16_t bits = 0;
  int record = 0;      // Words record (from 0)
  int64_t offset = 0;  // file offset of the entry's first character
};

// An item record 1..I with its name from the Names segment.
struct ItemRecord {
  int number = 0;
  std::array<int16_t, 56> words{};
  std::string name;    // words 44 (length) and 51 (position) applied to the Names segment
  bool spare = false;  // a record of the spare-item chain: only ITEM_LINK is set

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  uint8_t LowByte(int n) const {
    return static_cast<uint8_t>(static_cast<uint16_t>(Word(n)) & 0xFF);
  }
  uint8_t HighByte(int n) const {
    return static_cast<uint8_t>(static_cast<uint16_t>(Word(n)) >> 8);
  }
  bool IsPlayer() const;
  // True when the record shows beyond doubt that the item is a character: a player, in the
  // player chain, or with a character-only attribute. The file does not store the kind.
  bool IsCharacter() const;
  // The message that DESCRIPTION names (0 when it names none): item descriptions are
  // numbered in the ".ITEMS" group of the message text, whose message 1 is 12288.
  int DescriptionMessage() const;
  int16_t Location() const { return Word(item_word::kLocation); }
  int16_t Pointer() const { return Word(item_word::kPointer); }
  int16_t NextItem() const { return Word(item_word::kNextItem); }
};

// Item record 0 and the scoring values of records -2 and -1.
struct GameParameters {
  std::array<int16_t, 56> words{};
  std::array<int16_t, 30> scoring{};  // SCORING(0)..SCORING(29)

  int16_t Word(int n) const { return words[static_cast<size_t>(n)]; }
  uint16_t Switches() const { return static_cast<uint16_t>(Word(parameter_word::kSwitches)); }
  bool Decrypt() const { return (Switches() & parameter_switch::kDecrypt) != 0; }
  bool StatusLine() const;
  // The prompt characters (length word 20, cut to the 16 words that hold them).
  std::string Prompt() const;
};

// A menu entry: seven values, the routine, two values, the flag word.
struct MenuEntry {
  std::array<int16_t, 11> values{};
  uint16_t Flags() const { return static_cast<uint16_t>(values[10]); }
};

// One record of the Text segment, its text descrambled when the file is scrambled.
struct TextRecord {
  int16_t number = 0;
  std::string text;
  int64_t offset = 0;  // file offset of the record
};

// The texts of every text record, descrambled: one block of bytes and a view of each
// record's text in it (or in the decoded bytes, DecodeOptions::linesViewBytes), in file order.
struct MessageTexts {
  std::string bytes;
  std::vector<std::string_view> lines;
};

// A message: the consecutive text records of one number.
struct Message {
  int number = 0;
  std::span<const std::string_view> lines;  // into GameData::texts, which outlives them
  size_t firstRecord = 0;  // position of its first record in the Text segment (textRecords)
  // The lines joined with "\n".
  std::string Text() const;
};

struct GameData {
  bool isDataFile = false;  // false: the bytes are not a game data file at all
  int64_t fileSize = 0;
  DataFileHeader header;
  std::vector<Segment> segments;  // the eight segments in file order, Header first
  int64_t nodesEnd = 0;           // where the Words segment starts

  std::vector<NodeRecord> nodes;  // records 1..N in order: nodes[n - 1] is node n
  std::vector<WordEntry> words;   // in record order
  int wordRecords = 0;
  GameParameters parameters;
  int highestItemNumber = 0;      // I: the Items segment holds records -2..I
  std::vector<ItemRecord> items;  // every record 1..I that is not all zero, in number order
  std::string names;              // the Names segment's blocks (the item name area)
  std::vector<MenuEntry> menu;    // the entries before the terminator
  bool scrambled = false;         // the DECRYPT switch: the stored text is scrambled
  std::vector<TextRecord> textRecords;
  // The texts of the messages' lines, shared by the copies of this GameData so that the views
  // stay valid.
  std::shared_ptr<const MessageTexts> texts;
  std::vector<Message> messages;       // in file order
  int64_t firstTextRecord = 0;         // Text start / 82
  std::vector<uint16_t> messageIndex;  // the 3277 entries, when the file holds them

  std::vector<DecodeFault> faults;

  const NodeRecord* Node(int n) const;
  const ItemRecord* Item(int n) const;
  // The first message with this number, or nullptr.
  const Message* FindMessage(int number) const;
  const Segment* FindSegment(std::string_view name) const;

  std::vector<int> itemSlots;     // item number -> position in `items`, -1 without a record
  std::vector<int> messageSlots;  // message number -> its first message in `messages`, or -1
};

// What a decode keeps beyond what every caller needs.
struct DecodeOptions {
  // GameData::textRecords, each with its own copy of its text. Without them the messages
  // still hold every text and the Text segment's `records` the count.
  bool keepTextRecords = true;
  // The messages' lines view the bytes given to the decoder in place of a copy of their own
  // (MessageTexts::bytes stays empty): the caller then keeps those bytes as long as the
  // GameData and its copies. The texts of a scrambled file are copied, descrambled, all the same.
  bool linesViewBytes = false;
};

// Decodes any bytes; never reads outside them and always returns.
GameData DecodeDataFile(std::string_view bytes, const DecodeOptions& options = {});

// The name as zyk opens it: ".DAT" added when the file name has no extension.
std::string DataFileName(const std::string& name);

// A data file's bytes: the file mapped where the host can, else read into memory.
struct DataFileBytes {
  std::unique_ptr<BinaryFile> file;  // holds the mapping
  std::string read;                  // the bytes when the file could not be mapped
  std::string_view bytes;            // the whole file, valid as long as this object
};

// Opens the file through `files` (any case on disk, "\" as separator) and reads it whole.
// False when it cannot be opened or read; `error` then holds the I/O code.
bool ReadDataFile(FileSystem& files, const std::string& name, DataFileBytes& data, int& error);

}  // namespace zyk::inspector
