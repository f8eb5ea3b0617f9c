// The help viewer: browses help files by topics and subtopics, following chain lines into
// further help files, paging its output every 23 lines.
#pragma once

#include <string>

#include "host/host.h"

namespace zyk {

// Shows help from `fileName` (found along the search path) until the user leaves it. A
// non-empty `initialPath` walks down its topic words at once; an empty one starts with the
// introduction.
void ShowHelpFile(Host& host, const std::string& fileName, const std::string& initialPath);

}  // namespace zyk
