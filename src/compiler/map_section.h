// The MAP section: one statement per node, parsed into a NodeRecord that is written at once
// at the node's record number in the data file; NodeDefined, NodeReferenced and
// HighestNodeNumber follow.
#pragma once

#include "compiler/statement.h"

namespace zyk {

// Entered with CurrentToken holding the node number.
StatementEnd CompileNodeStatement(CompileState& state);

}  // namespace zyk
