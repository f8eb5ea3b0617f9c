#include "skeleton/skeleton_command.h"

namespace zyk {

void RunSkeleton(Host& host, const std::string&) {
  host.console().WriteLine("The  the M command.:M command is not available yet");
}

}  // namespace zyk
