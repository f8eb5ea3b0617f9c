// The MENU section: one MenuEntry of 11 words per statement, appended value by value to the
// menu ValueChunkList.
#pragma once

#include "compiler/statement.h"

namespace zyk {

// Entered with CurrentToken holding the first value.
StatementEnd CompileMenuStatement(CompileState& state);

}  // namespace zyk
