// The game index page: one self-contained HTML file with the summary, the map picture and
// linked tables of rooms, things, vocabulary, menu, messages and problems.
#pragma once

#include <string>

#include "inspector/data_file_decoder.h"
#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

// The page for `game`, read from the file `fileName`, with the map `graph` laid out as
// `layout`. The page is well-formed XML as well as HTML, and fetches nothing.
std::string IndexPage(const std::string& fileName, const GameData& game, const MapGraph& graph,
                      const MapLayout& layout);

}  // namespace zyk::inspector
