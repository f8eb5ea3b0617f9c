// Cross-reference checks after the end of the source: items named but not defined, nodes
// that no exit reaches, and the chains of the item relations.
#pragma once

#include "compiler/compile_state.h"

namespace zyk {

void RunCrossReferenceChecks(CompileState& state);

}  // namespace zyk
