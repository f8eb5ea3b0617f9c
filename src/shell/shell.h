// The command shell: banner, the "ZYK> " prompt loop, one-shot mode, command dispatch and
// the handling of fatal faults. The program's only loop.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace zyk {

// Runs the program with its parameters; returns the exit status: 0, unless a one-shot run
// has ZYK_EXIT_STATUS=errors in its environment, which makes it 1 when the command counted
// errors (C, S) and 2 after a fatal fault.
int RunShell(Host& host, const std::vector<std::string>& parameters);

// Writes the "?" command list.
void PrintCommandList(Console& console);

}  // namespace zyk
