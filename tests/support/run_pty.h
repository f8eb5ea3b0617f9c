// End-to-end harness for the terminal: runs the built zyk binary in a directory on a
// pseudo-terminal, types keys into it and collects what the terminal shows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/run_zyk.h"

namespace zyk::testing {

class TerminalSession {
 public:
  // Starts zyk with `args` in `dir`; `env` entries are NAME=VALUE. PATH and ZYK_DATA_DIR
  // point nowhere and HOME is `dir` unless given.
  TerminalSession(const TempDir& dir, const std::vector<std::string>& args = {},
                  const std::vector<std::string>& env = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Sends the bytes as if typed.
  void Type(const std::string& keys);
  // Reads until the terminal has shown `text` `count` times in all; false when the program
  // ended (or stalled for many seconds) first.
  bool WaitFor(const std::string& text, size_t count = 1);
  // Waits for the program to end and returns its exit status.
  int Finish();
  // Everything the terminal has shown so far.
  const std::string& shown() const { return shown_; }
  // How often `text` has been shown.
  size_t Count(const std::string& text) const;

 private:
  bool ReadMore();

  pid_t pid_ = -1;
  int master_ = -1;
  std::string shown_;
};

}  // namespace zyk::testing
