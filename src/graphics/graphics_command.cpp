#include "graphics/graphics_command.h"

namespace zyk {

void RunGraphics(Host& host, const std::string&) {
  host.console().WriteLine("The  the G command.:G command is not available yet");
}

}  // namespace zyk
