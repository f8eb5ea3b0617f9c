// The program's own options, each given as the only parameter: --help (or -h) prints the
// usage text, --version the version line. Any other parameters form one command line.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "util/program_version.h"

namespace zyk {

// Writes the usage text or the version line when `parameters` is one of the options, and
// returns true then: the program has nothing more to do.
bool RunProgramOption(Console& console, const std::vector<std::string>& parameters);

}  // namespace zyk
