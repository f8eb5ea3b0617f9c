// How a run of either program ends: the faults that end it early, caught in one place and one
// order (an I/O fault, an internal fault, the counted end of the program, memory, any other
// exception), and the console output that could not be written.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

#include "host/host.h"

namespace zyk {

struct RunEnding {
  enum class Kind {
    kCompleted,
    kFault,        // `fault` says which, at `place`
    kProgramExit,  // the message that ended the program was written where it arose
  };
  Kind kind = Kind::kCompleted;
  std::string fault;  // "Disk write error"
  uint32_t place = 0;
  std::string file = {};  // the file an I/O fault befell, where it is known
};

// Runs `run`, catching what ends it early. A fault without a place of its own (memory, an
// exception of the library) takes the place of `where`.
RunEnding RunCatchingFaults(const std::function<void()>& run,
                            std::source_location where = std::source_location::current());

// Flushes the console; when one of its writes failed, writes "PROGRAM: cannot write standard
// output: REASON" on standard error and returns true.
bool ReportConsoleWriteFailure(Console& console, const std::string& program);

}  // namespace zyk
