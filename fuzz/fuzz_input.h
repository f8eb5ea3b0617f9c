// What every fuzz target shares: the splitting of one fuzz input into in-memory files and
// scripted console lines, the reading of text files as the program writes them, and Require.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/memory_host.h"

namespace zyk::fuzz {

// The line that separates the parts of a fuzz input (files, console script).
constexpr std::string_view kPartSeparator = "\n--8<--\n";

// Ends the run as a finding when an invariant does not hold.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

// A fuzz input read from the front: option bytes first, then the parts.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte (0 once the input is used up).
  uint8_t TakeByte() {
    if (rest_.empty()) return 0;
    uint8_t byte = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return byte;
  }
  // The next two bytes as a little-endian word.
  uint16_t TakeWord() {
    uint16_t low = TakeByte();
    return static_cast<uint16_t>(low | (TakeByte() << 8));
  }
  // The text up to the next separator (consumed), or all the rest for the last part.
  std::string TakePart() {
    size_t at = rest_.find(kPartSeparator);
    std::string part(rest_.substr(0, at));
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + kPartSeparator.size());
    return part;
  }
  // Everything not yet taken, separators included.
  std::string TakeRest() {
    std::string rest(rest_);
    rest_ = {};
    return rest;
  }

 private:
  std::string_view rest_;
};

// Splits a console script at LF; a CR before the LF is removed. A last line without LF counts.
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// Queues every line of a console script as console input.
inline void ScriptConsole(MemoryHost& host, std::string_view script) {
  for (const std::string& line : SplitLines(script)) host.console().AddInput(line);
}

// The lines of a text file as the program reads them: a byte-order mark at the start is
// skipped, LF, CR LF or a lone CR ends a line, a Ctrl-Z ends the file, every line whole.
inline std::vector<std::string> ReadTextLines(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
  size_t stop = file.find('\x1a');
  if (stop != std::string_view::npos) file = file.substr(0, stop);
  std::vector<std::string> lines;
  while (!file.empty()) {
    size_t end = file.find_first_of("\r\n");
    lines.emplace_back(file.substr(0, end));
    if (end == std::string_view::npos) break;
    bool crlf = file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n';
    file.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

// The lines of a text file the program wrote; false when a line does not end in CR LF.
inline bool SplitWrittenLines(std::string_view file, std::vector<std::string>& lines) {
  lines.clear();
  while (!file.empty()) {
    size_t end = file.find('\n');
    if (end == std::string_view::npos || end == 0 || file[end - 1] != '\r') return false;
    lines.emplace_back(file.substr(0, end - 1));
    file.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace zyk::fuzz
