// The exit statuses of zyk and zykinfo, one meaning each for both programs. zyk ends with
// them only when ZYK_EXIT_STATUS=errors asks for them, and with kExitClean otherwise.
#pragma once

namespace zyk {

constexpr int kExitClean = 0;
// zyk: the command counted errors or could not open its files; zykinfo: --check found some.
constexpr int kExitFindings = 1;
// A fatal fault, a console break or output that could not be written; zykinfo also: bad
// usage, a missing file or one that is not a game data file.
constexpr int kExitFailure = 2;

}  // namespace zyk
