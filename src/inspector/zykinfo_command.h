// The zykinfo command line: options, reading the data file, choosing the views, and the
// exit status (0 done, 1 --check found something, 2 bad usage or not a data file).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace zyk::inspector {

constexpr int kExitClean = 0;
constexpr int kExitFindings = 1;
constexpr int kExitUsage = 2;

// Runs zykinfo with its arguments (the program name not included).
int RunZykInfo(Host& host, const std::vector<std::string>& arguments);

}  // namespace zyk::inspector
