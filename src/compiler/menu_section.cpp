#include "compiler/menu_section.h"

namespace zyk {

StatementEnd CompileMenuStatement(CompileState&) { return StatementEnd::Skip; }

}  // namespace zyk
