#include "compiler/data_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "compiler/compile_messages.h"
#include "compiler/data_file_format.h"
#include "util/file_helpers.h"
#include "util/little_endian.h"
#include "util/message_format.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr long kLargestField = 65535;

// Where the file ends now; every segment is appended there.
int64_t End(CompileState& state) { return state.dataFile->Size(); }

// Nodes: the header placeholder and node records 1..HighestNodeNumber, zero-filled to a
// multiple of 256; NodesEnd is where the file then ends.
void CompleteNodes(CompileState& state) {
  PadDataFile(*state.dataFile, kBlockBytes);
  state.sizes.nodesEnd = static_cast<long>(End(state));
}

// A WordPool record as 256 bytes: its length byte, its used bytes, then zeros.
void AppendWordRecord(std::string& bytes, const WordPoolRecord& record) {
  size_t used = 1 + record[0];
  bytes.append(reinterpret_cast<const char*>(record.data()), used);
  bytes.append(kWordRecordBytes - used, '\0');
}

void WriteWords(CompileState& state) {
  const Vocabulary& vocabulary = state.vocabulary;
  std::string bytes;
  for (const WordPoolRecord& record : vocabulary.olderRecords()) AppendWordRecord(bytes, record);
  if (vocabulary.wordPool()[0] > 1) AppendWordRecord(bytes, vocabulary.wordPool());
  state.dataFile->Write(End(state), bytes);
  state.sizes.wordsSize =
      static_cast<long>(bytes.size()) + 2 * PadDataFile(*state.dataFile, ItemRecord::kBytes);
}

// The FreeItemChain runs F + 1, ..., I, F being the larger of HighestItemDefined and DEATHS.
int FirstSpareItem(const ItemTable& items) {
  return std::max<int>(
             {items.highestItemDefined, items.gameParameters().Word(parameter_word::kDeaths), 0}) +
         1;
}

// Every number from F + 1 to I - 1 gets a record whose ITEM_LINK names the next number.
// Numbers past the table's end (an ITEMS parameter above 4096) get theirs when written.
void BuildFreeItemChain(CompileState& state) {
  ItemTable& items = state.items;
  int last = std::min<int>(items.highestItemNumber - 1, ItemTable::kHighest);
  for (int k = FirstSpareItem(items); k <= last; ++k) {
    ItemRecord* record = items.Find(k);
    if (record == nullptr) {
      ObtainBlockOrEndAtLine(state.host, state.diagnostics, ItemRecord::kBytes);
      record = &items.Create(k);
    }
    record->SetWord(item_word::kItemLink, static_cast<int16_t>(k + 1));
  }
}

void CompleteGameParameters(CompileState& state) {
  ItemRecord& parameters = state.items.gameParameters();
  using namespace parameter_word;
  if (parameters.Word(kTime) != 0 || parameters.Word(kDay) != 0 || parameters.Word(kSeason) != 0) {
    parameters.OrBits(kSwitches, parameter_switch::kDateGiven);
  }
  if (parameters.Word(kWeather) != 0) parameters.OrBits(kSwitches, parameter_switch::kWeatherGiven);
  parameters.SetWord(parameter_word::kHighestNode, state.nodes.highestNodeNumber);
  parameters.SetWord(kHighestItemDefined, state.items.highestItemDefined);
  BuildFreeItemChain(state);
  if (state.items.highestItemNumber > parameters.Word(kItems)) {
    parameters.SetWord(kItems, state.items.highestItemNumber);
  }
}

// Records -2, -1, 0, 1..I; a number without a record is written as zeros.
void WriteItems(CompileState& state) {
  const ItemTable& items = state.items;
  int spare = FirstSpareItem(items);
  // The records go out a batch at a time from one buffer, so that the segment (460 KiB for
  // 4096 items) is not built whole beside the file's own gathering of what is written.
  constexpr size_t kBatchRecords = 64;
  std::array<char, kBatchRecords * ItemRecord::kBytes> batch;
  size_t used = 0;
  int64_t at = End(state);
  auto writeBatch = [&] {
    state.dataFile->Write(at, std::string_view(batch.data(), used));
    at += static_cast<int64_t>(used);
    used = 0;
  };
  for (int k = ItemTable::kLowest; k <= items.highestItemNumber; ++k) {
    char* out = batch.data() + used;
    const ItemRecord* record = items.Find(k);
    if (record != nullptr) {
      record->PutBytes(out);
    } else if (k > ItemTable::kHighest && k >= spare && k < items.highestItemNumber) {
      ItemRecord link;
      link.SetWord(item_word::kItemLink, static_cast<int16_t>(k + 1));
      link.PutBytes(out);
    } else {
      std::fill_n(out, ItemRecord::kBytes, '\0');
    }
    used += ItemRecord::kBytes;
    if (used == batch.size()) writeBatch();
  }
  if (used > 0) writeBatch();
  state.sizes.itemsFill = 2 * PadDataFile(*state.dataFile, kBlockBytes);
}

// The ItemNameArea in 256-byte blocks, at least one.
void WriteNames(CompileState& state) {
  const ItemNameArea& names = state.items.names;
  long blocks = std::max(1L, (names.length + kNameBlockBytes - 1) / kNameBlockBytes);
  std::string bytes(static_cast<size_t>(blocks * kNameBlockBytes), '\0');
  names.CopyBytes(0, names.length, bytes.data());
  state.dataFile->Write(End(state), bytes);
  state.sizes.namesSize = blocks * kNameBlockBytes + 2 * PadDataFile(*state.dataFile, kMenuBytes);
}

// One record per complete chunk of the MenuTable, then the terminator of 11 zero words.
// The zero fill before the Text segment is added by the message text stage.
void WriteMenu(CompileState& state) {
  std::string bytes;
  for (const ValueChunkList::Chunk& chunk : state.menuTable.chunks()) {
    for (int16_t value : chunk) AppendWord(bytes, value);
  }
  bytes.append(kMenuBytes, '\0');
  state.dataFile->Write(End(state), bytes);
  state.sizes.menuSize = static_cast<long>(bytes.size());
}

long TextSize(const DataFileSizes& sizes) { return kTextBytes * sizes.textRecords; }

long ItemsSize(const CompileState& state) {
  return static_cast<long>(ItemRecord::kBytes) * (state.items.highestItemNumber + 3) +
         state.sizes.itemsFill;
}

// Words, Names and Menu sizes are 16-bit header fields; a larger segment cannot be
// described to the game, so the compile reports it (the file is still written in full).
void CheckFieldSizes(CompileState& state) {
  const DataFileSizes& sizes = state.sizes;
  const struct {
    const Message& tooLarge;
    long size;
  } fields[] = {{messages::kWordsSegmentTooLarge, sizes.wordsSize},
                {messages::kNamesSegmentTooLarge, sizes.namesSize},
                {messages::kMenuSegmentTooLarge, sizes.menuSize}};
  for (const auto& field : fields) {
    if (field.size <= kLargestField) continue;
    state.diagnostics.Report(field.tooLarge, kNowhere, {.numbers = {field.size}});
  }
}

// A size as its 16-bit header field: larger sizes wrap around.
uint16_t Field(long size) { return static_cast<uint16_t>(size); }

DataFileHeader Header(const CompileState& state) {
  const DataFileSizes& sizes = state.sizes;
  DataFileHeader header;
  header.nodesSizeHigh = Field(sizes.nodesEnd / kSizeSplitUnit);
  header.itemRecordCount = Field(state.items.highestItemNumber + 3);
  header.wordsSize = Field(sizes.wordsSize);
  header.namesSize = Field(sizes.namesSize);
  header.menuSize = Field(sizes.menuSize);
  header.itemsFill = Field(sizes.itemsFill);
  header.indexSize = Field(sizes.indexSize);
  header.nodesSizeLow = Field(sizes.nodesEnd % kSizeSplitUnit);
  header.textSizeLow = Field(TextSize(sizes) % kSizeSplitUnit);
  header.textSizeHigh = Field(TextSize(sizes) / kSizeSplitUnit);
  return header;
}

std::string Label(const std::string& label) {
  std::string padded = label;
  if (padded.size() < 12) padded.append(12 - padded.size(), ' ');
  return padded;
}

std::string Size(long bytes) { return RealToString(static_cast<double>(bytes)); }

void PrintStatistics(CompileState& state) {
  Console& console = state.host.console();
  const DataFileSizes& sizes = state.sizes;
  console.WriteLine(Label("Errors: ") + std::to_string(state.diagnostics.errorCount));
  console.WriteLine(Label("Warnings: ") + std::to_string(state.diagnostics.warningCount));
  console.WriteLine(Label("Word count: ") + std::to_string(state.vocabulary.wordCount()));
  console.WriteLine("");
  console.WriteLine("Data file structure:");
  console.WriteLine("Segment     Size");
  console.WriteLine("-------     ----");
  const struct {
    const char* label;
    long size;
  } lines[] = {
      {"Header", kHeaderBytes},   {"Nodes", sizes.nodesEnd - kHeaderBytes},
      {"Words", sizes.wordsSize}, {"Items", ItemsSize(state)},
      {"Names", sizes.namesSize}, {"Menu", sizes.menuSize},
      {"Text", TextSize(sizes)},  {"Index", sizes.indexSize},
  };
  long total = 0;
  for (const auto& line : lines) {
    console.WriteLine(Label(line.label) + Size(line.size));
    total += line.size;
  }
  console.WriteLine(Label("") + "------");
  console.WriteLine(Label("Total") + Size(total));
}

}  // namespace

void WriteDataSegments(CompileState& state) {
  // The node records are no longer read nor rewritten: the segments after them are appended.
  state.dataFile->FlushBeforeAppends();
  CompleteNodes(state);
  WriteWords(state);
  CompleteGameParameters(state);
  WriteItems(state);
  WriteNames(state);
  WriteMenu(state);
}

void FinishDataFile(CompileState& state) {
  CheckFieldSizes(state);
  state.dataFile->Write(0, EncodeDataFileHeader(Header(state)));
  PrintStatistics(state);
}

}  // namespace zyk
