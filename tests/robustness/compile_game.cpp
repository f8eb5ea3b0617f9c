/*
 * Builds a four-file game in memory from the example game plus generated words, items and
 * messages, compiles it through the shell, and reads sizes back from the console output and the
 * data file's header. A test puts the files into a host, arranges its fault there, then compiles.
 * Comparing the printed total and the header's described length with the real file size tells a
 * finished compile from a cut one.
 */
#include "robustness/compile_game.h"

#include "compiler/data_file_format.h"
#include "shell/shell.h"
#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

// The sample game with room for spare items 17..23 and the include file named at its end.
std::string MainSource() {
  std::string source = ReadExample("CAVE.FNS");
  const std::string items = "ITEMS = 12 ;";
  size_t at = source.find(items);
  // With 24 items and 16 the highest defined, 17 to 23 are left spare, the seven that
  // kGameSpareItems counts.
  if (at != std::string::npos) source.replace(at, items.size(), "ITEMS = 24 ;");
  return source + "\nINCLUDE EXTRA\n";
}

// Forty further words (two more vocabulary records) and items 9..16 with long names (the
// name area then needs three pages).
std::string IncludeSource() {
  std::string source = "DEFINE WORDS ;\n";
  for (int i = 0; i < 40; ++i) {
    source += "EXTRAWORD" + std::to_string(100 + i) + " " + std::to_string(100 + i) + " VERB ;\n";
  }
  source += "DEFINE ITEMS ;\n";
  for (int n = 9; n <= 16; ++n) {
    // Item 9 gets J and item 16 gets Q, so each word and long name is distinct.
    std::string tag(1, static_cast<char>('A' + n));
    source += "THING" + tag + " A GLITTERING GOLDEN TRINKET OF THE OLD KINGS OF THE HILL MARKED " +
              tag + tag + tag + " " + std::to_string(n) + " LOCATION = 2 WEIGHT = 1 ;\n";
  }
  return source;
}

std::string MainText() { return ReadExample("CAVE.TXT") + ".INCLUDE MORE\r\n"; }

std::string IncludedText() {
  return "6,A glittering trinket.\r\n7,Another trinket,\r\n7,on two lines.\r\n";
}

}  // namespace

const std::map<std::string, std::string>& GameFiles() {
  static const std::map<std::string, std::string> files = {
      {"GAME.FNS", MainSource()},
      {"EXTRA.FNS", IncludeSource()},
      {"GAME.TXT", MainText()},
      {"MORE.TXT", IncludedText()},
  };
  return files;
}

void PutGame(MemoryHost& host) {
  for (const auto& [name, content] : GameFiles()) host.files().Put(name, content);
}

void CompileGame(MemoryHost& host, Host* through) {
  // Two empty answers, one for each file name prompt, must be queued before the shell runs.
  host.console().AddInput("");
  host.console().AddInput("");
  RunShell(through != nullptr ? *through : host, {"C", "GAME"});
}

std::optional<long> PrintedTotal(const std::string& output) {
  size_t at = output.find("\nTotal       ");
  if (at == std::string::npos) return std::nullopt;
  // The 13 characters skipped are the newline, "Total" and seven spaces. No such line means the
  // compile ended early, which callers read from the empty result.
  return std::stol(output.substr(at + 13));
}

long NodesEnd(const std::string& data) { return DecodeDataFileHeader(data).NodesEnd(); }

long HeaderDescribedLength(const std::string& data) {
  return DecodeDataFileHeader(data).DescribedLength();
}

long NamePages(const std::string& data) {
  return DecodeDataFileHeader(data).namesSize / kNameBlockBytes;
}

}  // namespace zyk::testing
