// The ITEMS section: one statement per item, building its ItemRecord, its name in the
// ItemNameArea and its noun in the Vocabulary, then registering its links.
#pragma once

#include "compiler/statement.h"

namespace zyk {

// Entered with CurrentToken holding the statement's first token (the noun).
StatementEnd CompileItemStatement(CompileState& state);

}  // namespace zyk
