// The map graph of a decoded data file: its defined nodes as rooms with their titles, flags
// and item counts, their exits and P-exits to node numbers, and the players' starting nodes.
#pragma once

#include <string>
#include <string_view>

#include "inspector/data_file_decoder.h"
#include "inspector/map_graph.h"

namespace zyk::inspector {

// The rooms' titles view the game's texts: the graph is valid as long as `game` is.
MapGraph MapOfGame(const GameData& game);

// The first line of the node's first message: MESSAGE(0), or MESSAGE(1) when 0 has no text;
// "" when neither has.
std::string NodeTitle(const GameData& game, const NodeRecord& node);
// The same as a view of the game's text.
std::string_view NodeTitleLine(const GameData& game, const NodeRecord& node);

}  // namespace zyk::inspector
