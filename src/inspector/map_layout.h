// MapLayout: where each room of a MapGraph sits on the compass grid and how each exit is
// drawn; the layout walks the exits from the players' starting nodes.
#pragma once

#include <vector>

#include "inspector/map_graph.h"

namespace zyk::inspector {

// A grid cell; x grows to the east, y to the south.
struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

enum class ExitShape {
  kStraight,  // to a neighbouring cell the exit asks for: one straight line
  kBent,      // to a room elsewhere: a line routed through the gaps between the cells
  kShort,     // back to its own room: a short labelled arrow
  kStub,      // to a node that is not drawn: a labelled stub
  kHidden,    // the way back of a two-way exit, drawn by its partner
};

struct ExitPlan {
  ExitShape shape = ExitShape::kShort;
  int partner = -1;  // the exit index of the other half of a two-way pair, or -1
  // 1 or -1 for an exit whose way back is no pair (one of them star-marked): the two lines
  // are drawn side by side; 0 otherwise.
  int shift = 0;
};

struct MapLayout {
  std::vector<Cell> cells;      // per room index, on the whole picture's grid
  std::vector<int> part;        // per room index: the separate part of the map, from 0
  std::vector<ExitPlan> exits;  // per exit index
  // Per room index: the exit whose walk placed the room (-1 for the first room of a
  // part), and whether the room got the first cell that exit asked for.
  std::vector<int> placedBy;
  std::vector<bool> atAskedCell;
  std::vector<int> order;  // the room indexes in the order the walk placed them
  int columns = 0;         // the grid's size in cells
  int rows = 0;
};

// The cells an exit in `direction` (as seen from its room) asks for, in order of preference,
// as steps from the room's cell: a compass direction its neighbour that way; D below, then
// below-right; U above, then above-right; EN to the right, then the left; EX the other way.
// `count` is 1 or 2.
void AskedSteps(int direction, Cell steps[2], int& count);

// Lays out the graph: the same graph always gives the same layout. A room first reached by an
// exit takes a cell the exit asks for, or the nearest free one; every exit (P-exits last)
// joins rooms into one part.
MapLayout LayOutMap(const MapGraph& graph);

// The room numbers in the order the layout's walk reaches them: the players' starting rooms
// first, each part of the map in turn, neighbours before the rooms beyond them.
std::vector<int> WalkOrder(const MapGraph& graph);
// The same from the graph's layout.
std::vector<int> WalkOrder(const MapGraph& graph, const MapLayout& layout);

}  // namespace zyk::inspector
