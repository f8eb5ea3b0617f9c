// Statement parsing shared by the sections: how a statement and each step inside it end,
// the recurring steps (read a value, expect "="), and the recoveries after an error.
#pragma once

#include <optional>
#include <string_view>

#include "compiler/compile_state.h"

namespace zyk {

// How a section's statement handler leaves: the statement is done (its ";" consumed), the
// rest of the statement is to be skipped (CurrentToken holds the last token read), or the
// input ended inside the statement.
enum class StatementEnd { Done, Skip, UnexpectedEnd };

// The outcome of one step inside a statement: nothing when the statement goes on, or the
// end with which the statement is left.
using StepEnd = std::optional<StatementEnd>;
constexpr StepEnd kGoOn = std::nullopt;

// What a statement does after an error in it.
enum class Recovery {
  Skip,             // passes over the rest of the statement without a word
  ExpectSemicolon,  // reports every further token up to the ";"
  Stop,             // ends here; the next token starts a new statement
};
StatementEnd Recover(CompileState& state, Recovery recovery);

// The error ends of the two steps below, out of line: the steps themselves are inline, as
// they come twice in every assignment.
StepEnd ReportMissingValue(CompileState& state, const Message& missing);
StepEnd ReportMissingEquals(CompileState& state, Recovery recovery);

// Reads the next token of a statement into CurrentToken. Leaves with UnexpectedEnd at the
// end of input; when `missing` is given and the token is ";", reports `missing` and
// leaves with Done.
inline StepEnd ReadValueToken(CompileState& state, const Message* missing) {
  std::string_view token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  if (token == ";" && missing != nullptr) return ReportMissingValue(state, *missing);
  return kGoOn;
}

// Reads the "=" of an assignment (as ReadValueToken with `missing`); any other token is
// reported as "?Expected \"=\"" and the statement is left by `recovery`.
inline StepEnd ExpectEquals(CompileState& state, const Message* missing, Recovery recovery) {
  if (StepEnd end = ReadValueToken(state, missing)) return end;
  if (state.currentToken == "=") return kGoOn;
  return ReportMissingEquals(state, recovery);
}

// The common recovery: passes over the rest of the statement up to its ";".
StatementEnd SkipStatement(CompileState& state);

// Reads tokens until ";"; each other token gives one "?Expected" line, and so does the end
// of input.
void ExpectSemicolon(CompileState& state);

}  // namespace zyk
