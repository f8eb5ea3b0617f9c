// The terminal's line editor: console lines read through the line-editing library found at
// build time, one history per kind of prompt, the command history kept in a file across runs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace zyk {

class LineEditor {
 public:
  // At most this many lines of a history are kept, in memory and in the history file.
  static constexpr size_t kHistoryLimit = 500;

  // The editor for a console on a terminal, or null when the program was built without a
  // line-editing library. The command history is read from and kept in `historyFile`
  // (none when empty); a missing or unwritable file is ignored.
  static std::unique_ptr<LineEditor> ForTerminal(const std::string& historyFile);

  explicit LineEditor(std::string historyFile);

  // Shows `prompt` and reads one edited line into `line`; false at the end of input.
  bool ReadLine(const std::string& prompt, LineHistory history, std::string& line);

 private:
  std::vector<std::string>& Lines(LineHistory history);
  void Remember(LineHistory history, const std::string& line);
  void LoadCommandHistory();
  void SaveCommandHistory() const;

  std::string historyFile_;
  bool commandsLoaded_ = false;
  std::array<std::vector<std::string>, 5> histories_;
};

}  // namespace zyk
