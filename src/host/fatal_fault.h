// Fatal faults and the early end of the program: what ends a command abruptly.
// The shell catches them, prints the fault with the place it was raised, and ends with status 0.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace zyk {

// A number that names a place in the program, derived from file and line.
uint32_t PlaceNumber(const std::source_location& where);
// The place number in the form the fatal-fault message shows, e.g. "3F2A:0107".
std::string PlaceText(uint32_t place);

// An input/output failure that the command does not test for itself.
struct IoFault {
  int code;
  uint32_t place;
  int systemError = 0;    // the system's own error number, 0 where it gave none
  std::string file = {};  // the file it befell, as named on the disk; empty where not known
};

// Any other internal fault, with a one-line description.
struct InternalFault {
  std::string description;
  uint32_t place;
};

// Ends the program at once with status 0, after whatever message was already written.
struct ProgramExit {};

[[noreturn]] void RaiseIoFault(int code,
                               std::source_location where = std::source_location::current());
// The same with the system's own error number (errno) that tells why.
[[noreturn]] void RaiseIoFault(int code, int systemError,
                               std::source_location where = std::source_location::current());
// The same for a failure of the file `file`.
[[noreturn]] void RaiseIoFault(int code, int systemError, const std::string& file,
                               std::source_location where = std::source_location::current());
[[noreturn]] void RaiseInternalFault(const std::string& description,
                                     std::source_location where = std::source_location::current());

}  // namespace zyk
