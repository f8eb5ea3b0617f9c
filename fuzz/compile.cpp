// Fuzz target: the C command on a game source GAME.FNS with its include file EXTRA.FNS and
// the message text GAME.TXT with its include file MORE.TXT. Every compile that gets to the
// statistics has written a data file whose length is the printed "Total" and whose header
// gives segment starts on their record sizes; the message records are in order, and no
// source file changes. A compile may end the program only after "?Not enough memory", and
// only when the memory budget was made to fail; it may end in a fatal fault only when the
// disk is full, and then leaves no data file behind.
//
// Input: byte 0 = switches (bit 0: check point n fails, bit 1: every check point from n on
// fails, bit 2: /N), bytes 1..2 = n, byte 3 = bytes the disk takes in units of 256 (0: no limit),
// then GAME.FNS, EXTRA.FNS, GAME.TXT and MORE.TXT, separated by the separator line.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/data_file_format.h"
#include "fuzz_input.h"
#include "util/little_endian.h"

namespace zyk::fuzz {
namespace {

// The number after `label` at the start of a console line, if there is such a line.
std::optional<long> Printed(const std::string& output, const std::string& label) {
  size_t at = output.find("\n" + label);
  if (at == std::string::npos) return std::nullopt;
  return std::stol(output.substr(at + 1 + label.size()));
}

// The sizes of the statistics, by segment.
std::map<std::string, long> PrintedSizes(const std::string& output) {
  std::map<std::string, long> sizes;
  for (const char* segment :
       {"Header", "Nodes", "Words", "Items", "Names", "Menu", "Text", "Index", "Total"}) {
    std::string label = segment;
    label.append(12 - label.size(), ' ');
    std::optional<long> size = Printed(output, label);
    Require(size.has_value(), "a segment line missing from the statistics");
    sizes[segment] = *size;
  }
  return sizes;
}

void RequireFieldMatches(long field, long printed, const char* what) {
  if (printed > 0xFFFF) return;
  Require(field == printed, what);
}

// The layout checks of a data file that the statistics describe.
void CheckDataFile(const std::string& data, const std::map<std::string, long>& sizes) {
  const long total = sizes.at("Total");
  Require(static_cast<long>(data.size()) == total, "data file length is not the printed Total");
  Require(total >= kHeaderBytes + kIndexBytes, "data file shorter than header and index");
  long sum = 0;
  for (const auto& [segment, size] : sizes) {
    if (segment != "Total") sum += size;
  }
  Require(sum == total, "the segment sizes do not add up to the Total");
  Require(sizes.at("Header") == kHeaderBytes, "header size not 84");
  for (size_t at = 0; at < 36; ++at) Require(data[at] == '\0', "header bytes 0..35 not 0");
  for (size_t at = 56; at < 84; ++at) Require(data[at] == '\0', "header bytes 56..83 not 0");

  const DataFileHeader header = DecodeDataFileHeader(data);
  const long wordsStart = header.WordsStart();
  Require(wordsStart == kHeaderBytes + sizes.at("Nodes"), "Words start is not the Nodes end");
  Require(wordsStart % 256 == 0, "Words start not a multiple of 256");
  RequireFieldMatches(header.wordsSize, sizes.at("Words"), "WordsSize differs from the statistics");
  RequireFieldMatches(header.namesSize, sizes.at("Names"), "NamesSize differs from the statistics");
  RequireFieldMatches(header.menuSize, sizes.at("Menu"), "MenuSize differs from the statistics");
  RequireFieldMatches(header.indexSize, sizes.at("Index"), "IndexSize differs from the statistics");
  Require(long{kItemBytes} * header.itemRecordCount + header.itemsFill == sizes.at("Items"),
          "ItemRecordCount and ItemsFill differ from the statistics");
  Require(header.itemsFill < 256, "ItemsFill not below 256");
  const long textSize = header.TextSize();
  Require(header.textSizeLow < kSizeSplitUnit, "TextSizeLow not below 16384");
  Require(textSize == sizes.at("Text"), "the header Text size differs from the statistics");
  Require(textSize % kTextBytes == 0, "Text size not a multiple of 82");

  const long itemsStart = wordsStart + sizes.at("Words");
  Require(itemsStart % 112 == 0, "Items start not a multiple of 112");
  const long namesStart = itemsStart + sizes.at("Items");
  Require(namesStart % 256 == 0, "Names start not a multiple of 256");
  const long menuStart = namesStart + sizes.at("Names");
  Require(menuStart % 22 == 0, "Menu start not a multiple of 22");
  const long textStart = menuStart + sizes.at("Menu");
  Require(textStart % kTextBytes == 0, "Text start not a multiple of 82");
  const long indexStart = total - kIndexBytes;
  Require(indexStart % kIndexBytes == 0, "Index not at a multiple of 6554");
  Require(textStart + textSize + sizes.at("Index") - kIndexBytes == indexStart,
          "Text and Index do not end the file");

  int lastNumber = -1;
  for (long at = textStart; at < textStart + textSize; at += kTextBytes) {
    int number = static_cast<int16_t>(WordAt(data, static_cast<size_t>(at)));
    Require(number >= lastNumber, "message records out of order");
    lastNumber = number;
  }
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t switches = input.TakeByte();
  uint16_t checkPoint = input.TakeWord();
  uint8_t diskLimit = input.TakeByte();
  const std::map<std::string, std::string> files = {
      {"GAME.FNS", input.TakePart()},
      {"EXTRA.FNS", input.TakePart()},
      {"GAME.TXT", input.TakePart()},
      {"MORE.TXT", input.TakeRest()},
  };

  MemoryHost host;
  for (const auto& [name, content] : files) host.files().Put(name, content);
  if (diskLimit != 0) host.files().SetDiskLimit(256L * diskLimit);
  const bool memoryFails = (switches & 3) != 0 && checkPoint != 0;
  if (switches & 1) host.memory().FailAt(checkPoint);
  if (switches & 2) host.memory().FailFrom(checkPoint);
  host.console().AddInput("");
  host.console().AddInput("");
  bool ended = false;
  bool faulted = false;
  try {
    RunCompile(host, (switches & 4) ? "GAME/N" : "GAME");
  } catch (const ProgramExit&) {
    ended = true;
  } catch (const IoFault& fault) {
    faulted = true;
    Require(diskLimit != 0 && fault.code == io::kWriteError, "a fatal fault on a disk not full");
  }

  const std::string& output = host.console().output();
  for (const auto& [name, content] : files) {
    Require(host.files().Get(name) == content, "a source file changed");
  }
  // A compile that does not finish leaves neither a data file nor its temporary file.
  if (faulted || ended) {
    Require(host.files().Names().size() == files.size(), "a file left behind by an early end");
  }
  if (faulted) return 0;
  if (ended) {
    Require(memoryFails, "the program ended without a memory failure");
    size_t last = output.rfind("?Not enough memory");
    Require(last != std::string::npos, "the program ended without \"?Not enough memory\"");
    Require(output.find('\n', last) + 1 == output.size(), "output after the early end");
    return 0;
  }
  Require(host.files().Has("GAME.DAT"), "the compile made no data file");
  fuzz::CheckDataFile(host.files().Get("GAME.DAT"), fuzz::PrintedSizes(output));
  return 0;
}
