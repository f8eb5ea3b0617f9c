// The zykinfo command line: options, reading the data file, choosing the views, and the
// exit status (0 done, 1 --check found something, 2 bad usage or not a data file).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "util/exit_status.h"

namespace zyk::inspector {

// Runs zykinfo with its arguments (the program name not included); the exit status
// (util/exit_status.h).
int RunZykInfo(Host& host, const std::vector<std::string>& arguments);

}  // namespace zyk::inspector
