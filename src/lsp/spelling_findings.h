// The spelling of the message text in the editor: each misspelt word of a message line as an
// information-level finding at its file, line and column, with its quick fixes (each
// suggestion, and adding the word to the game's word list GAME.DIC).
#pragma once

#include <string_view>
#include <vector>

#include "lsp/game_analysis.h"

namespace zyk::lsp {

// Who found these findings: `zyk-lsp --check` leaves them out unless --spell asks for them.
constexpr std::string_view kSpellingSource = "spelling";

// Nothing when the dictionary is missing: the other findings do not wait for it.
void AddSpellingFindings(const GameAnalysis& analysis, std::vector<Finding>& findings);

}  // namespace zyk::lsp
