// The graphics image file tool (the G command): opens or creates an image file, then adds
// images to its slots and shows its characteristics at the "FGR> " prompt.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// Runs the G command; `argument` is the image file name, or empty to ask for it.
void RunGraphics(Host& host, const std::string& argument);

}  // namespace zyk
