// File and memory helpers shared by the commands: the search path, file copy, overwrite
// confirmation, I/O error texts and the memory rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

// The value of the first environment entry NAME=VALUE whose name matches exactly (names
// compared on their first 21 characters), or the empty text.
std::string EnvironmentValue(Host& host, const std::string& name);

// The directories of the installed help files and templates: the one named by ZYK_DATA_DIR,
// otherwise the host's (found from the program's own location).
std::vector<std::string> DataDirectories(Host& host);

// The name prefixed by the first directory (current, root, each PATH entry, then the data
// directories) in which it can be opened; the name unchanged when it is found nowhere.
std::string FindOnPath(Host& host, const std::string& name);

// Copies a file found along the search path to `destination`, replacing it. On failure
// writes the error line and returns true (failed).
bool CopyFile(Host& host, const std::string& source, const std::string& destination);

// Asks before an existing file is overwritten. True when the user refused.
bool ConfirmOverwrite(Host& host, const std::string& name);

// The message text of an I/O error code.
std::string IoErrorText(int code);

// The memory rule: true when a block of `bytes` can be kept; otherwise writes
// "?Not enough memory", counts an error and returns false.
bool ObtainBlock(Host& host, Diagnostics& diagnostics, size_t bytes);

}  // namespace zyk
