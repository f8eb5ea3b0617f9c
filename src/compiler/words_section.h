// The WORDS section: one statement per vocabulary word, with its lexical value and
// modifier bits.
#pragma once

#include "compiler/statement.h"

namespace zyk {

// Entered with CurrentToken holding the word.
StatementEnd CompileWordStatement(CompileState& state);

}  // namespace zyk
