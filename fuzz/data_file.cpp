// Fuzz target: the data file decoder and every zykinfo view on any bytes. The input is the
// file itself. Checks that decoding and every view return (no crash, no read outside the
// input, no loop), that what was decoded lies inside the file, that the JSON document is
// valid, and that a file that is not a data file says why.
// fuzz-max-len: 16384
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "host/memory_host.h"
#include "inspector/consistency_check.h"
#include "inspector/data_file_decoder.h"
#include "inspector/json_view.h"
#include "inspector/text_views.h"

namespace zyk::fuzz {
namespace {

using namespace zyk::inspector;

void CheckDecoded(const GameData& game, size_t size) {
  Require(game.fileSize == static_cast<int64_t>(size), "file size not the input's");
  Require(game.isDataFile || !game.faults.empty(), "not a data file, and no fault says why");
  if (!game.isDataFile) return;
  Require(game.segments.size() == 8, "not eight segments");
  Require(game.nodes.size() <= static_cast<size_t>(kHighestNode), "more than 8191 nodes");
  Require(static_cast<int64_t>(game.nodes.size() + 1) * kNodeBytes <= game.fileSize,
          "node records past the end of the file");
  for (const TextRecord& record : game.textRecords) {
    Require(record.text.size() <= static_cast<size_t>(kTextCapacity), "text longer than a record");
    Require(record.offset + kTextBytes <= game.fileSize, "text record past the end of the file");
  }
  for (const WordEntry& entry : game.words) {
    Require(entry.offset + static_cast<int64_t>(entry.word.size()) <= game.fileSize,
            "word past the end of the file");
  }
  for (const ItemRecord& item : game.items) {
    Require(game.Item(item.number) == &item, "item lookup does not find the item");
  }
}

void RunViews(const GameData& game) {
  MemoryHost host;
  Console& console = host.console();
  WriteSummary(console, game);
  WriteNodes(console, game);
  WriteWords(console, game);
  WriteItems(console, game);
  WriteMenu(console, game);
  WriteMessages(console, game);
  CheckDataFile(game);
  nlohmann::json document = nlohmann::json::parse(JsonDocument(game), nullptr, false);
  Require(!document.is_discarded(), "the JSON document does not parse");
  Require(document["nodes"].size() == game.nodes.size(), "JSON nodes differ from the decoded ones");
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zyk::inspector::GameData game = zyk::inspector::DecodeDataFile(bytes);
  zyk::fuzz::CheckDecoded(game, size);
  if (game.isDataFile) zyk::fuzz::RunViews(game);
  return 0;
}
