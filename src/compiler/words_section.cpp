#include "compiler/words_section.h"

namespace zyk {

StatementEnd CompileWordStatement(CompileState&) { return StatementEnd::Skip; }

}  // namespace zyk
