// The command shell: banner, the "ZYK> " prompt loop, one-shot mode, command dispatch and
// the handling of fatal faults. The program's only loop.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace zyk {

// Runs the program with its parameters; returns the exit status (always 0).
int RunShell(Host& host, const std::vector<std::string>& parameters);

// Writes the "?" command list.
void PrintCommandList(Console& console);

}  // namespace zyk
