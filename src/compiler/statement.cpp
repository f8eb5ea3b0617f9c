/*
 * Ends statements after errors: a step reports its message, and the chosen recovery turns into the
 * StatementEnd handed back to the section's handler.
 */
#include "compiler/statement.h"

#include "compiler/compile_messages.h"

namespace zyk {

StatementEnd Recover(CompileState& state, Recovery recovery) {
  switch (recovery) {
    case Recovery::Skip: return StatementEnd::Skip;
    // The result is Done even when this runs into the end of input.
    case Recovery::ExpectSemicolon: ExpectSemicolon(state); break;
    case Recovery::Stop: break;
  }
  return StatementEnd::Done;
}

StepEnd ReportMissingValue(CompileState& state, const Message& missing) {
  state.diagnostics.Report(missing, kAtReader);
  return StatementEnd::Done;
}

StepEnd ReportMissingEquals(CompileState& state, Recovery recovery) {
  state.diagnostics.Report(messages::kExpectedEquals, kAtReader);
  return Recover(state, recovery);
}

StatementEnd SkipStatement(CompileState& state) {
  // The current token is tested before any read, so a statement already at its ";" does not
  // swallow the next one.
  while (!state.currentToken.empty() && state.currentToken != ";") {
    if (state.NextToken().empty()) return StatementEnd::UnexpectedEnd;
  }
  return StatementEnd::Done;
}

void ExpectSemicolon(CompileState& state) {
  for (;;) {
    std::string_view token = state.NextToken();
    if (token == ";") return;
    state.diagnostics.Report(messages::kExpectedSemicolon, kAtReaderLine);
    if (token.empty()) return;
  }
}

}  // namespace zyk
