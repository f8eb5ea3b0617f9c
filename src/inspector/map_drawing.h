// MapDrawing: a laid-out map in picture units (pixels, y downwards): the room boxes, the
// points of each exit's line, routed through the gaps between the cells, and the labels, set
// clear of the boxes and of one another. The SVG picture and the index page draw from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

struct MapPoint {
  int x = 0;
  int y = 0;
  bool operator==(const MapPoint&) const = default;
};

struct MapBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // True when the two boxes share more than an edge.
  bool Overlaps(const MapBox& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
           other.y < y + height;
  }
};

// The centre of a room's box, and the box.
MapPoint RoomCentre(Cell cell);
MapBox RoomBox(Cell cell);
// The picture's size for a layout.
MapPoint PictureSize(const MapLayout& layout);

// The room titles: one text line holds this many letters.
constexpr size_t kTitleLetters = 24;

// A title in at most two lines of at most `letters` characters, broken at blanks (a word
// longer than a line is cut); `cut` when even two lines could not hold it all. The lines view
// the text.
struct TitleLines {
  std::string_view lines[2];
  int count = 0;
  bool cut = false;
};
TitleLines SplitTitle(std::string_view text, size_t letters);

struct MapLabel {
  int exit = 0;      // the exit index it belongs to
  int names = 0;     // the node it names: the far end of its exit as seen from the label
  std::string text;  // 8-bit text
  MapBox box;        // its background; the text's baseline starts at kLabelText from the corner
  Target target = Target::kRoom;  // kRoom, or what a stub leads to
};
constexpr MapPoint kLabelText = {2, 9};

struct MapDrawing {
  std::vector<MapLabel> labels;
  // The points of exit e's line: points[lineStart[e] .. lineStart[e + 1]); none when the exit
  // is drawn by its partner.
  std::vector<MapPoint> points;
  std::vector<size_t> lineStart;

  std::span<const MapPoint> Line(size_t exit) const {
    return {points.data() + lineStart[exit], lineStart[exit + 1] - lineStart[exit]};
  }
};

MapDrawing DrawMap(const MapGraph& graph, const MapLayout& layout);

}  // namespace zyk::inspector
