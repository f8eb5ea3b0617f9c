/*
 * Delegates to ShowHelpFile with a fixed file name, keeping no state.
 */
#include "help/help_command.h"

#include "help/help_viewer.h"

namespace zyk {

void RunHelp(Host& host, const std::string& argument) { ShowHelpFile(host, "ZYK.HLP", argument); }

}  // namespace zyk
