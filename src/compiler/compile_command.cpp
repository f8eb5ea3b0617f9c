#include "compiler/compile_command.h"

namespace zyk {

void RunCompile(Host& host, const std::string&) {
  host.console().WriteLine("The  the C command.:C command is not available yet");
}

}  // namespace zyk
