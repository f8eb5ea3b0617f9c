// The C command: the compiler driver, from the three file prompts through the statement
// loop over the game source to the later stages that complete the game data file.
#pragma once

#include <string>

#include "compiler/compile_state.h"
#include "host/host.h"

namespace zyk {

// The shell calls it with the rest of the command line as its argument. Errors when the
// compile counted errors or could not open or create its files.
// An editor passes an observer that hears of every definition and use in the source.
CommandResult RunCompile(Host& host, const std::string& argument,
                         SourceObserver* observer = nullptr);

// Puts the tables of a fresh compile into their initial state, with the reserved item
// records 0, -1 and -2. False when their memory cannot be obtained ("?Not enough memory"
// has then been written and counted).
bool InitializeCompileTables(CompileState& state);

// Reads the game source statement by statement up to its end, handing each statement to
// the section that DefinitionState names; the reader must have the main source open.
void CompileSource(CompileState& state);

}  // namespace zyk
