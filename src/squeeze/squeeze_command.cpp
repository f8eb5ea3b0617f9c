#include "squeeze/squeeze_command.h"

namespace zyk {

void RunSqueeze(Host& host, const std::string&) {
  host.console().WriteLine("The  the S command.:S command is not available yet");
}

}  // namespace zyk
