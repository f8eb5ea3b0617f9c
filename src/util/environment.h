// The program's environment as the commands read it: the value of one NAME=VALUE entry.
// Below the diagnostics and the file helpers, which both ask for settings through it.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// The value of the first environment entry NAME=VALUE whose name matches exactly (names
// compared on their first 21 characters), or the empty text.
std::string EnvironmentValue(Host& host, const std::string& name);

}  // namespace zyk
