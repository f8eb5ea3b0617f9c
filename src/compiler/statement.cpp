/*
 * Gives statement handlers their shared steps, which read through state.NextToken() and tell the
 * caller whether to go on or how to leave. An empty StepEnd means go on; ExpectEquals builds on
 * ReadValueToken and lets Recover turn an error into an ending.
 */
#include "compiler/statement.h"

namespace zyk {

StatementEnd Recover(CompileState& state, Recovery recovery) {
  switch (recovery) {
    case Recovery::Skip: return StatementEnd::Skip;
    case Recovery::ExpectSemicolon: ExpectSemicolon(state); break;
    case Recovery::Stop: break;
  }
  return StatementEnd::Done;
}

StepEnd ReadValueToken(CompileState& state, std::string_view missing) {
  std::string_view token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  if (token == ";" && !missing.empty()) {
    state.diagnostics.Report(missing);
    return StatementEnd::Done;
  }
  return kGoOn;
}

StepEnd ExpectEquals(CompileState& state, std::string_view missing, Recovery recovery) {
  // An optional holding an end tests true even for Done, so every ending is passed up here.
  if (StepEnd end = ReadValueToken(state, missing)) return end;
  if (state.currentToken == "=") return kGoOn;
  state.diagnostics.Report("?Expected \"=\"");
  return Recover(state, recovery);
}

StatementEnd SkipStatement(CompileState& state) {
  // A current ";" ends the loop unread, so the following statement stays untouched.
  while (!state.currentToken.empty() && state.currentToken != ";") {
    if (state.NextToken().empty()) return StatementEnd::UnexpectedEnd;
  }
  return StatementEnd::Done;
}

void ExpectSemicolon(CompileState& state) {
  for (;;) {
    std::string_view token = state.NextToken();
    if (token == ";") return;
    state.diagnostics.ReportAtLine("?Expected \";\"");
    if (token.empty()) return;
  }
}

}  // namespace zyk
