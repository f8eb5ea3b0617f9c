// File and memory helpers shared by the commands: the search path, file copy, overwrite
// confirmation, I/O error texts and the memory rule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "util/diagnostics.h"
#include "util/environment.h"

namespace zyk {

// The directories of the installed help files and templates: the one named by ZYK_DATA_DIR,
// otherwise the host's (found from the program's own location).
std::vector<std::string> DataDirectories(Host& host);

// The name prefixed by the first directory (current, root, each PATH entry, then the data
// directories) in which it can be opened; the name unchanged when it is found nowhere.
std::string FindOnPath(Host& host, const std::string& name);

enum class CopyResult { Copied, Failed };

// Copies a file found along the search path to `destination`, replacing it once the copy is
// complete; `finish`, when given, works on the complete copy before it takes the
// destination's place. On failure writes the error line.
CopyResult CopyFile(Host& host, const std::string& source, const std::string& destination,
                    const std::function<void(BinaryFile&)>& finish = nullptr);

enum class Overwrite { Allowed, Refused };

// Asks before an existing file is overwritten; a file that does not exist may be written.
Overwrite ConfirmOverwrite(Host& host, const std::string& name);

// File names and their extensions. A name may lead with directories ("/" or "\\"); its
// extension and base name are those of its last component, so a "." in a directory name is
// no extension.
// Where the last component of `name` starts.
size_t LastComponentStart(const std::string& name);
// True when the last component has a ".".
bool HasExtension(const std::string& name);
// The name, with `extension` appended when it has none.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);
// The name up to the first "." of its last component, its directories kept.
std::string BaseName(const std::string& name);

// The message text of an I/O error code.
std::string IoErrorText(int code);
// The system's own text for its error number `systemError` ("No space left on device"), or
// IoErrorText(code) where the system gave none.
std::string SystemErrorText(int systemError, int code);

// The memory rule, in the three ways a compile applies it. Each asks the memory budget for
// a block of `bytes`; when it cannot be had, "?Not enough memory" is written and counted.
// ObtainBlock then returns false: the caller leaves out what the block was for.
bool ObtainBlock(Host& host, Diagnostics& diagnostics, size_t bytes);
// ObtainBlockOrEnd then ends the program.
void ObtainBlockOrEnd(Host& host, Diagnostics& diagnostics, size_t bytes);
// ObtainBlockOrEndAtLine writes the message with the source position, then ends the program.
void ObtainBlockOrEndAtLine(Host& host, Diagnostics& diagnostics, size_t bytes);

}  // namespace zyk
