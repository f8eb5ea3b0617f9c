#include "compiler/items_section.h"

namespace zyk {

StatementEnd CompileItemStatement(CompileState&) {
  // Items are not compiled yet: the statement is passed over.
  return StatementEnd::Skip;
}

}  // namespace zyk
