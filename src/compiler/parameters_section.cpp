#include "compiler/parameters_section.h"

namespace zyk {

ScoringPlace ScoringValuePlace(int k) {
  if (k <= 22) return {ItemTable::kScoringLow, 2 * k};
  return {ItemTable::kScoringHigh, 2 * (k - 22)};
}

StatementEnd CompileParameterStatement(CompileState&) { return StatementEnd::Skip; }

}  // namespace zyk
