// Data files for the inspector's tests: compiled in memory from a source and a message text
// given as lines, or the example game; and the decoded result of such a file.
#pragma once

#include <string>

#include "inspector/data_file_decoder.h"

namespace zyk::testing {

// The data file that "C GAME" writes for these files (lines separated by "\n").
std::string CompileDataFile(const std::string& source, const std::string& text);

// The text of examples/<name>.
std::string ReadExample(const std::string& name);

// The example game's data file.
std::string ExampleDataFile();

}  // namespace zyk::testing
