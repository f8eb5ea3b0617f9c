// A zyk run on a pseudo-terminal, as a user at a terminal meets it: the test types keys,
// reads what is shown, sends signals and reads the terminal's mode.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "support/run_zyk.h"

namespace zyk::testing {

class TerminalZyk {
 public:
  // Starts zyk with `args` in `dir`, its standard streams on a new terminal. `env` entries
  // (NAME=VALUE) add to or replace the defaults: PATH and ZYK_DATA_DIR pointing nowhere, HOME
  // the directory, a plain terminal type and no line-editing settings of the user's.
  // `program` is another binary to start the same way (zykinfo, say); zyk when empty.
  TerminalZyk(const TempDir& dir, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {}, const std::string& program = "");
  ~TerminalZyk();
  TerminalZyk(const TerminalZyk&) = delete;
  TerminalZyk& operator=(const TerminalZyk&) = delete;

  // Types `keys` in one go, as one key press or a pasted line arrives.
  void Type(const std::string& keys);
  // Reads what is shown until `text` has appeared `count` times in all of it; false when the
  // program ends first or nothing more comes for a long while.
  bool WaitFor(const std::string& text, int count = 1);
  // Everything shown so far (the terminal's echo of typed keys included).
  const std::string& output() const { return output_; }
  int Count(const std::string& text) const;
  // The terminal's mode now, and as it was before the program started.
  termios Mode() const;
  const termios& InitialMode() const { return initial_; }
  void Signal(int sig);
  // Waits for the end of the program (ending it when it hangs); its exit status, or 128 + the
  // signal that ended it.
  int Wait();

 private:
  // Reads what is there, waiting at most `ms`; false when the program has ended.
  bool ReadSome(int ms);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  termios initial_{};
};

}  // namespace zyk::testing
