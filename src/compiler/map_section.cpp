#include "compiler/map_section.h"

namespace zyk {

StatementEnd CompileNodeStatement(CompileState&) { return StatementEnd::Skip; }

}  // namespace zyk
