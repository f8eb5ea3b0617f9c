// Statement parsing shared by the sections: how a statement handler leaves, the common
// recovery that passes over the rest of a statement, and the check for its closing ";".
#pragma once

#include "compiler/compile_state.h"

namespace zyk {

// How a section's statement handler leaves: the statement is done (its ";" consumed), the
// rest of the statement is to be skipped (CurrentToken holds the last token read), or the
// input ended inside the statement.
enum class StatementEnd { Done, Skip, UnexpectedEnd };

// The common recovery: passes over the rest of the statement up to its ";".
StatementEnd SkipStatement(CompileState& state);

// Reads tokens until ";"; each other token gives one "?Expected" line, and so does the end
// of input.
void ExpectSemicolon(CompileState& state);

}  // namespace zyk
