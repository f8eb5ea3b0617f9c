// The H command: the help viewer on the help file ZYK.HLP.
// The shell calls it with the rest of the command line as its argument.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// Shows the help file; a non-empty argument is the topic path to start with.
void RunHelp(Host& host, const std::string& argument);

}  // namespace zyk
