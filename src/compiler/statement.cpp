#include "compiler/statement.h"

namespace zyk {

StatementEnd SkipStatement(CompileState& state) {
  while (!state.currentToken.empty() && state.currentToken != ";") {
    if (state.NextToken().empty()) return StatementEnd::UnexpectedEnd;
  }
  return StatementEnd::Done;
}

void ExpectSemicolon(CompileState& state) {
  for (;;) {
    const std::string& token = state.NextToken();
    if (token == ";") return;
    state.diagnostics.ReportAtLine("?Expected \";\"");
    if (token.empty()) return;
  }
}

}  // namespace zyk
