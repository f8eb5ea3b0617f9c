// The game data file after the source: the segment step (Nodes end, Words, Items, Names,
// Menu) and the finishing step (header and compile statistics).
#pragma once

#include "compiler/compile_state.h"

namespace zyk {

// After the cross-reference checks: completes the Nodes segment and appends the Words,
// Items, Names and Menu segments, recording their sizes in `state.sizes`.
void WriteDataSegments(CompileState& state);

// After the message text: writes the final header over the placeholder and prints the
// statistics.
void FinishDataFile(CompileState& state);

}  // namespace zyk
