#include "inspector/format_limits.h"

#include <algorithm>

namespace zyk::inspector {
namespace {

constexpr int64_t kHighestItem = 4096;
// The Words, Names and Menu sizes are 16-bit header fields; the Index holds 16-bit record
// numbers, so no text record lies past record 65535 of the file.
constexpr int64_t kLargestField = 65535;
// Whole 256-byte blocks that leave a Words or Names size within its field.
constexpr int64_t kLargestBlocks = kLargestField / kWordRecordBytes;

int64_t RoundUp(int64_t value, int64_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

// Menu entries that fit a Menu segment starting at `start`: the entries, the terminator and
// the zero fill up to a multiple of 82 within 65535 bytes.
int64_t MenuEntriesAvailable(int64_t start) {
  int64_t entries = kLargestField / kMenuBytes - 1;
  while (entries > 0 &&
         RoundUp(start + kMenuBytes * (entries + 1), kTextBytes) - start > kLargestField) {
    --entries;
  }
  return entries;
}

int64_t MessageNumbersUsed(const GameData& game) {
  return std::count_if(game.messageSlots.begin(), game.messageSlots.end(),
                       [](int slot) { return slot >= 0; });
}

}  // namespace

double LimitUse::Percent() const {
  if (available <= 0) return 100.0;
  return 100.0 * static_cast<double>(used) / static_cast<double>(available);
}

int64_t NameBytesInUse(const GameData& game) {
  int64_t bytes = 0;
  for (const ItemRecord& item : game.items) {
    if (item.spare) continue;
    bytes = std::max<int64_t>(bytes, static_cast<uint16_t>(item.Word(item_word::kNamePosition)) +
                                         static_cast<int64_t>(item.name.size()));
  }
  return bytes;
}

std::vector<LimitUse> FormatLimits(const GameData& game) {
  const Segment* text = game.FindSegment("Text");
  const Segment* menu = game.FindSegment("Menu");
  int64_t textRecords = text != nullptr ? text->records : 0;
  int64_t menuStart = menu != nullptr ? menu->offset : 0;
  return {
      {"Nodes", static_cast<int64_t>(game.nodes.size()), kHighestNode, ""},
      {"Items", game.highestItemNumber, kHighestItem, ""},
      {"Message numbers", MessageNumbersUsed(game), kMessageNumbers, ""},
      {"Text records", textRecords, std::max<int64_t>(0, kLargestField - game.firstTextRecord), ""},
      {"Name area", NameBytesInUse(game), kLargestBlocks * kNameBlockBytes, "bytes"},
      {"Word records", game.wordRecords, kLargestBlocks, ""},
      {"Menu entries", static_cast<int64_t>(game.menu.size()), MenuEntriesAvailable(menuStart), ""},
  };
}

}  // namespace zyk::inspector
