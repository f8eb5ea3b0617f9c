#include "help/help_command.h"

namespace zyk {

void RunHelp(Host& host, const std::string&) {
  host.console().WriteLine("The  the H command, browsing ZYK.HLP by topics.:H command is not available yet");
}

}  // namespace zyk
