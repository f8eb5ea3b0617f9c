// The map picture: a laid-out MapGraph written as SVG text, one <g class="room"> per room and
// one <path class="exit"> per drawn exit, and the geometry of the picture's grid.
#pragma once

#include <string>

#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

struct SvgOptions {
  bool standalone = true;  // a file of its own (XML declaration); false inside a page
  bool linkRooms = false;  // rooms and labels link to "#node-N" of the index page
};

struct MapPoint {
  int x = 0;
  int y = 0;
};

// The centre of a room's box in picture units (pixels); y grows downwards.
MapPoint RoomCentre(Cell cell);
// The picture's size for a layout.
MapPoint PictureSize(const MapLayout& layout);

std::string SvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options);

}  // namespace zyk::inspector
