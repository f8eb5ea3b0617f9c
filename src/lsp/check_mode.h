// `zyk-lsp --check GAME`: every finding the editor would show, as gnu-form lines for make
// and CI, and an exit status that tells whether there was an error.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk::lsp {

// Prints "FILE:LINE:COLUMN: error|warning|note: TEXT" for each finding on the console's error
// stream; the spelling findings only with `spell`. 0 without errors, 1 with errors, 2 when
// the game source cannot be found.
int RunCheck(Host& host, const std::string& game, bool spell = false);

}  // namespace zyk::lsp
