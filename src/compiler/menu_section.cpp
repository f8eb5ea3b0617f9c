#include "compiler/menu_section.h"

#include <optional>

#include "compiler/keyword_tables.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr int kLeadingValues = 7;
constexpr int kTrailingValues = 2;
constexpr int16_t kLowestLeadingValue = -5;
constexpr int16_t kHighestTrailingValue = 4096;

// A value token: an integer, or the lexical value of a vocabulary word (-1 when the word
// is not in the Vocabulary).
int16_t ValueOf(CompileState& state, const std::string& token) {
  if (std::optional<int16_t> number = ParseNumber(token)) return *number;
  return state.vocabulary.LookupWord(token);
}

// Outcome of reading one value: the statement ended, or the loop goes on.
std::optional<StatementEnd> LeadingValue(CompileState& state) {
  const std::string& token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  if (token == ";") {
    state.diagnostics.Report("?Missing value(s)");
    return StatementEnd::Done;
  }
  std::optional<int16_t> number = ParseNumber(token);
  int16_t value = number ? *number : state.vocabulary.LookupWord(token);
  if (!number && value < 0) {
    state.diagnostics.Report("?Undefined word", token);
    return StatementEnd::Done;
  }
  if (value < kLowestLeadingValue) state.diagnostics.Report("?Illegal value");
  state.menuTable.AppendValue(value);
  return std::nullopt;
}

std::optional<StatementEnd> RoutineValue(CompileState& state) {
  const std::string& token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  if (token == ";") {
    state.diagnostics.Report("?Missing routine value");
    return StatementEnd::Done;
  }
  std::optional<int16_t> number = ParseNumber(token);
  if (!number) state.diagnostics.Report("?Illegal routine value");
  // A routine value that is not a number is kept as 0.
  state.menuTable.AppendValue(number.value_or(0));
  return std::nullopt;
}

std::optional<StatementEnd> TrailingValue(CompileState& state) {
  const std::string& token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  if (token == ";") {
    state.diagnostics.Report("?Missing value(s)");
    return StatementEnd::Done;
  }
  int16_t value = ValueOf(state, token);
  if (value < 0 || value > kHighestTrailingValue) state.diagnostics.Report("?Illegal value", token);
  state.menuTable.AppendValue(value);
  return std::nullopt;
}

StatementEnd Flags(CompileState& state) {
  uint16_t flags = 0;
  for (;;) {
    const std::string& token = state.NextToken();
    if (token.empty() || token == ";") {
      state.menuTable.AppendValue(static_cast<int16_t>(flags));
      return token.empty() ? StatementEnd::UnexpectedEnd : StatementEnd::Done;
    }
    std::optional<int> bit = keywords::MenuFlagNames.Find(token);
    if (!bit) {
      state.diagnostics.Report("?Illegal flag specification", token);
      return StatementEnd::Skip;
    }
    flags = static_cast<uint16_t>(flags | BitMask(*bit));
  }
}

}  // namespace

StatementEnd CompileMenuStatement(CompileState& state) {
  state.reader.GiveBack(state.currentToken);
  for (int i = 0; i < kLeadingValues; ++i) {
    if (auto end = LeadingValue(state)) return *end;
  }
  if (auto end = RoutineValue(state)) return *end;
  for (int i = 0; i < kTrailingValues; ++i) {
    if (auto end = TrailingValue(state)) return *end;
  }
  return Flags(state);
}

}  // namespace zyk
