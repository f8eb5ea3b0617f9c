// The S command: squeezes a message text file by joining the continuation lines of each
// message and breaking them again into lines of at most 79 characters (output .NEW).
#pragma once

#include <string>

#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

// The shell calls it with the rest of the command line as its argument (the input name).
// Errors when the run counted errors or could not open or create its files.
CommandResult RunSqueeze(Host& host, const std::string& argument);

}  // namespace zyk
