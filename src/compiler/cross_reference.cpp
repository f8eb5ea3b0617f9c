#include "compiler/cross_reference.h"

namespace zyk {

void RunCrossReferenceChecks(CompileState&) {}

}  // namespace zyk
