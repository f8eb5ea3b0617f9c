#include "compiler/menu_section.h"

#include <optional>

#include "compiler/compile_messages.h"
#include "util/keyword_tables.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr int kLeadingValues = 7;
constexpr int kTrailingValues = 2;
constexpr int16_t kLowestLeadingValue = -5;
constexpr int16_t kHighestTrailingValue = 4096;

// A value token: an integer, or the lexical value of a vocabulary word (below 0 when the
// word is not in the Vocabulary).
int16_t ValueOf(CompileState& state, std::string_view token) {
  if (std::optional<int16_t> number = ParseNumber(token)) return *number;
  int16_t value = state.vocabulary.LookupWord(token);
  if (value >= 0) {
    state.Mention(SourceMention::OfWord(token, value, false));
  }
  return value;
}

// A leading value whose token is in CurrentToken.
StepEnd TakeLeadingValue(CompileState& state) {
  std::string_view token = state.currentToken;
  int16_t value = ValueOf(state, token);
  if (value < 0 && !ParseNumber(token)) {
    state.diagnostics.Report(messages::kUndefinedWord, kAtReader, {.argument = token});
    return StatementEnd::Done;
  }
  if (value < kLowestLeadingValue) state.diagnostics.Report(messages::kIllegalValue, kAtReader);
  state.menuTable.AppendValue(value);
  return kGoOn;
}

StepEnd LeadingValue(CompileState& state) {
  if (StepEnd end = ReadValueToken(state, &messages::kMissingValues)) return end;
  return TakeLeadingValue(state);
}

StepEnd RoutineValue(CompileState& state) {
  if (StepEnd end = ReadValueToken(state, &messages::kMissingRoutineValue)) return end;
  std::optional<int16_t> number = ParseNumber(state.currentToken);
  if (!number) state.diagnostics.Report(messages::kIllegalRoutineValue, kAtReader);
  // A routine value that is not a number is kept as 0.
  state.menuTable.AppendValue(number.value_or(0));
  return kGoOn;
}

StepEnd TrailingValue(CompileState& state) {
  if (StepEnd end = ReadValueToken(state, &messages::kMissingValues)) return end;
  std::string_view token = state.currentToken;
  int16_t value = ValueOf(state, token);
  if (value < 0 || value > kHighestTrailingValue)
    state.diagnostics.Report(messages::kIllegalValue, kAtReader, {.argument = token});
  state.menuTable.AppendValue(value);
  return kGoOn;
}

StatementEnd Flags(CompileState& state) {
  uint16_t flags = 0;
  for (;;) {
    std::string_view token = state.NextToken();
    if (token.empty() || token == ";") {
      state.menuTable.AppendValue(static_cast<int16_t>(flags));
      return token.empty() ? StatementEnd::UnexpectedEnd : StatementEnd::Done;
    }
    std::optional<int> bit = keywords::MenuFlagNames.Find(token);
    if (!bit) {
      state.diagnostics.Report(messages::kIllegalMenuFlag, kAtReader, {.argument = token});
      return StatementEnd::Skip;
    }
    flags = static_cast<uint16_t>(flags | BitMask(*bit));
  }
}

}  // namespace

StatementEnd CompileMenuStatement(CompileState& state) {
  state.Mention(SourceMention::Definition(SourceSymbol::MenuEntry,
                                          state.menuTable.count() / ValueChunkList::kChunkSize,
                                          state.currentToken));
  // The statement's first token is its first leading value, read as if it came again (the
  // reader need not be given it back: that would edit the rest of the line).
  StepEnd first = state.currentToken == ";" ? ReportMissingValue(state, messages::kMissingValues)
                                            : TakeLeadingValue(state);
  if (first) return *first;
  for (int i = 1; i < kLeadingValues; ++i) {
    if (StepEnd end = LeadingValue(state)) return *end;
  }
  if (StepEnd end = RoutineValue(state)) return *end;
  for (int i = 0; i < kTrailingValues; ++i) {
    if (StepEnd end = TrailingValue(state)) return *end;
  }
  return Flags(state);
}

}  // namespace zyk
