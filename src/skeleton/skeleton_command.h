// The skeleton generator (the M command): copies the five template files under a new
// game's name and writes that name into the copied game program's name mark.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// The shell calls it with the rest of the command line as its argument.
void RunSkeleton(Host& host, const std::string& argument);

// Replaces every run of 17 "~" inside a 256-byte record of the file by `name` padded with
// blanks to 17 characters; runs that cross a record boundary are left alone.
void WriteNameMark(BinaryFile& file, const std::string& name);
// The same on the file of that name, changed in place. A file that cannot be opened is a
// fatal fault.
void WriteNameMark(Host& host, const std::string& fileName, const std::string& name);

}  // namespace zyk
