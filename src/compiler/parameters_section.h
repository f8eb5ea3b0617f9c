// The PARAMETERS section: switches, prompt, status line, season, weather and the value
// statements, stored into GameParameters (item record 0) and the ScoringTable (records -2, -1).
#pragma once

#include "compiler/statement.h"

namespace zyk {

// Entered with CurrentToken holding the parameter name.
StatementEnd CompileParameterStatement(CompileState& state);

// Where ScoringTable value k (0..29) is kept: item record -2 or -1 and the word in it.
struct ScoringPlace {
  int record;
  int word;
};
ScoringPlace ScoringValuePlace(int k);

}  // namespace zyk
