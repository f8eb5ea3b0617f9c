// The findings the editor shows and `zyk-lsp --check` prints: the compile's own diagnostics,
// zykinfo's checks on the compiled data file, and the server's own checks of the sources.
#pragma once

#include <vector>

#include "lsp/game_analysis.h"

namespace zyk::lsp {

// One source of findings: adds what it finds about an analysed game. A new kind of check
// is one more function in the list of FindingSources.
using FindingSource = void (*)(const GameAnalysis& analysis, std::vector<Finding>& findings);

// Every source, in the order their findings are listed.
const std::vector<FindingSource>& FindingSources();

// The compile's diagnostics, read back from its gnu-form lines on the error stream.
void AddCompileFindings(const GameAnalysis& analysis, std::vector<Finding>& findings);
// zykinfo's checks of the data file, each placed at what it is about (a message line that
// holds UTF-8, which the game shows byte by byte, at that line).
void AddDataFileFindings(const GameAnalysis& analysis, std::vector<Finding>& findings);

// The range of the whole of a line's text but its leading and trailing blanks, or of the
// token `token` where the line holds it.
Range LineRange(const std::vector<std::string>* lines, long line, std::string_view token = {});

// The line of the message text that holds line `line` (from 1) of a message whose first line
// is at `first`: the stored lines of a message follow one another, blank and directive lines
// aside. -1 past the end of the text.
long MessageLine(const std::vector<std::string>& text, long first, int line);

}  // namespace zyk::lsp
