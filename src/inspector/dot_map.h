// The map graph for Graphviz: a laid-out MapGraph written as DOT text with each room pinned
// at the picture's position, so that `neato -n2` draws it as laid out.
#pragma once

#include <string>

#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

std::string DotMap(const MapGraph& graph, const MapLayout& layout);

}  // namespace zyk::inspector
