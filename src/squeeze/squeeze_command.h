// The S command: squeezes a message text file by joining the continuation lines of each
// message and breaking them again into lines of at most 79 characters (output .NEW).
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// The shell calls it with the rest of the command line as its argument (the input name).
void RunSqueeze(Host& host, const std::string& argument);

}  // namespace zyk
