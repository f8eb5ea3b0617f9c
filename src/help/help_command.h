// The help viewer
// The shell calls it with the rest of the command line as its argument.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

void RunHelp(Host& host, const std::string& argument);

}  // namespace zyk
