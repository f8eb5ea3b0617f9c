// Fuzz target: the S command, through the shell, on a message text file FENLO.TXT. The
// squeezed lines must hold every non-blank character of the message lines, under the same
// message numbers, in order, with the directive lines copied unchanged; the input file is
// never written, and a full disk ends the program with the fatal fault and no output file.
//
// Input: byte 0 = mode (bits 0-1 the output answer: default, CON:, the input's own name or
// OUT; bit 2 a disk limit of byte 1 * 8 bytes), byte 1, then the content of FENLO.TXT.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "shell/shell.h"
#include "util/message_format.h"

namespace zyk::fuzz {
namespace {

struct Character {
  int number;  // the message number with its base, -1 for a directive line
  char c;
  bool operator==(const Character&) const = default;
};

bool IsBlank(char c) {
  unsigned char plain = static_cast<unsigned char>(c) & 0x7F;
  return plain == ' ' || plain == '\t';
}

void AppendCharacters(std::vector<Character>& out, int number, std::string_view text) {
  for (char c : text) {
    if (!IsBlank(c)) out.push_back({number, c});
  }
}

// A directive line is copied unchanged: every character counts, blanks included, and the
// line's end too.
void AppendDirective(std::vector<Character>& out, const std::string& line) {
  for (char c : line) out.push_back({-1, c});
  out.push_back({-1, '\n'});
}

// The characters a message text carries, read the way the compiler reads it: directive
// lines whole, the non-blank characters of message lines' texts under their numbers;
// faulty lines carry nothing. Counts the message lines in `messageLines`.
std::vector<Character> Carried(const std::vector<std::string>& lines, long& messageLines) {
  std::vector<Character> carried;
  int base = 0;
  messageLines = 0;
  for (const std::string& line : lines) {
    if (IsDirectiveLine(line)) {
      AppendDirective(carried, line);
      if (std::optional<int> directive = DirectiveBase(line)) base = *directive;
      continue;
    }
    MessageLine message = SplitMessageLine(line, base);
    if (message.status != MessageLine::Status::Ok) continue;
    ++messageLines;
    AppendCharacters(carried, message.number, message.text);
  }
  return carried;
}

// A squeezed line is a directive line or a message line with a valid number; a joined line
// (its text neither empty nor beginning with a blank) fits in one record.
void CheckSqueezedLines(const std::vector<std::string>& lines) {
  int base = 0;
  for (const std::string& line : lines) {
    if (IsDirectiveLine(line)) {
      if (std::optional<int> directive = DirectiveBase(line)) base = *directive;
      continue;
    }
    MessageLine message = SplitMessageLine(line, base);
    Require(message.status == MessageLine::Status::Ok, "squeezed line without a valid number");
    std::string text = line.substr(line.find(',') + 1);
    if (!text.empty() && text[0] != ' ') {
      Require(text.size() <= static_cast<size_t>(kTextCapacity), "joined line above 79");
    }
  }
}

// The console lines of a squeeze to CON: that are squeezed lines: what follows the output
// prompt, less the diagnostics (they begin with "?") and the summary (with a letter). A
// squeezed text may hold a CR, so the lines are split at LF alone.
std::vector<std::string> SqueezedConsoleLines(std::string_view output) {
  constexpr std::string_view kPrompt = "Output file <FENLO.NEW> : ";
  Require(output.substr(0, kPrompt.size()) == kPrompt, "no output prompt");
  output.remove_prefix(kPrompt.size());
  std::vector<std::string> lines;
  while (!output.empty()) {
    size_t end = output.find('\n');
    Require(end != std::string_view::npos, "console output does not end in a line end");
    std::string line(output.substr(0, end));
    output.remove_prefix(end + 1);
    if (line.empty() || line[0] == '?' || (line[0] >= 'A' && line[0] <= 'Z')) continue;
    lines.push_back(line);
  }
  return lines;
}

std::string SavingsLine(long linesRead, long written) {
  long saved = linesRead - written;
  if (saved <= 0) return "No space savings\n";
  return "Savings: " + std::to_string(saved) + " lines (" + std::to_string(saved * 82) +
         " bytes)\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t mode = input.TakeByte();
  uint8_t limit = input.TakeByte();
  std::string text = input.TakeRest();
  static const char* const kAnswers[] = {"", "con:", "fenlo.txt", "out"};
  std::string answer = kAnswers[mode & 3];
  bool diskLimited = (mode & 4) != 0;

  MemoryHost host;
  host.files().Put("FENLO.TXT", text);
  host.console().AddInput(answer);
  if (diskLimited) host.files().SetDiskLimit(8L * limit);
  Require(RunShell(host, {"S", "FENLO.TXT"}) == 0, "exit status not 0");
  Require(host.files().Get("FENLO.TXT") == text, "the input file changed");
  const std::string& console = host.console().output();

  if (answer == "fenlo.txt") {
    Require(host.files().Names().size() == 1, "a file was written for a refused output name");
    Require(
        fuzz::EndsWith(console, "?Output file is the file to squeeze, not replaced - FENLO.TXT\n"),
        "the output name of the input was not refused");
    return 0;
  }
  std::string outputName = answer == "out" ? "OUT.NEW" : "FENLO.NEW";
  std::vector<std::string> squeezed;
  if (answer == "con:") {
    squeezed = fuzz::SqueezedConsoleLines(console);
  } else {
    if (console.find("Disk write error at address ") != std::string::npos) {
      Require(diskLimited, "disk write error without a disk limit");
      Require(console.find("Errors: ") == std::string::npos, "summary after the fatal fault");
      Require(host.files().Names().size() == 1, "a file left behind by the fatal fault");
      return 0;
    }
    Require(host.files().Has(outputName) && host.files().Names().size() == 2,
            "not exactly the output file written");
    Require(fuzz::SplitWrittenLines(host.files().Get(outputName), squeezed),
            "output line without CR LF");
  }
  std::vector<std::string> lines = fuzz::ReadTextLines(text);
  long messageLines = 0;
  long written = 0;
  std::vector<fuzz::Character> expected = fuzz::Carried(lines, messageLines);
  std::vector<fuzz::Character> found = fuzz::Carried(squeezed, written);
  Require(found == expected, "the squeezed lines do not carry the message characters");
  fuzz::CheckSqueezedLines(squeezed);
  Require(fuzz::EndsWith(console, fuzz::SavingsLine(static_cast<long>(lines.size()), written)),
          "wrong savings line");
  return 0;
}
