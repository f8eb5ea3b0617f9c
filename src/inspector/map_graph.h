// MapGraph: the rooms and exits a map picture shows, taken from a decoded data file, and the
// subset of it around one node that --around and --depth ask for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// Directions are numbered 1..12 as the node records number them (DirectionName gives the
// names N S E W U D NE NW SE SW EN EX). Their table is inline: the layout and the drawing ask
// it for every exit.
namespace direction_table {
struct Info {
  int opposite;
  int dx;
  int dy;
};
// Index = direction number; entry 0 stands for "no direction".
inline constexpr Info kInfo[kDirections + 1] = {
    {0, 0, 0},   {2, 0, -1},  {1, 0, 1}, {4, 1, 0},  {3, -1, 0}, {6, 0, 0},  {5, 0, 0},
    {10, 1, -1}, {9, -1, -1}, {8, 1, 1}, {7, -1, 1}, {12, 0, 0}, {11, 0, 0},
};
inline const Info& Of(int direction) {
  if (direction < 1 || direction > kDirections) return kInfo[0];
  return kInfo[direction];
}
}  // namespace direction_table

// The direction that leads back: N and S, E and W, U and D, NE and SW, NW and SE, EN and EX.
inline int OppositeDirection(int direction) { return direction_table::Of(direction).opposite; }
// True for the eight directions of the compass (a grid step); false for U, D, EN and EX.
inline bool IsCompassDirection(int direction) {
  const direction_table::Info& info = direction_table::Of(direction);
  return info.dx != 0 || info.dy != 0;
}
// The grid step of a compass direction (y grows towards the south); 0, 0 for the others.
inline int StepX(int direction) { return direction_table::Of(direction).dx; }
inline int StepY(int direction) { return direction_table::Of(direction).dy; }

// A room views the texts of the decoded data file it was taken from, which outlives it.
struct MapRoom {
  int number = 0;
  std::string_view title;  // the first line of its first message (8-bit text)
  std::string flags;       // node flag names, in bit order, joined by blanks
  int itemCount = 0;       // items that start at the node
  bool light = false;      // the LIGHT flag
};

struct MapExit {
  int from = 0;        // room number
  int to = 0;          // node number 1..8191 the exit leads to
  int direction = 0;   // 1..12
  bool pExit = false;  // an exit of the P table
  bool starred = false;
};

// The first words of `text` that fit in `limit` characters (a first word longer than that is
// cut); blanks at either end are dropped.
std::string FirstWords(std::string_view text, size_t limit);
// The same as a view of `text`.
std::string_view FirstWordsOf(std::string_view text, size_t limit);

// What kind of place an exit's number names when it is not a room of the graph.
enum class Target { kRoom, kMissing, kOffstage };

struct MapGraph {
  std::vector<MapRoom> rooms;  // ascending number, each number once
  std::vector<MapExit> exits;  // from rooms of the graph, in room then table order
  std::vector<int> starts;     // the players' starting nodes, in player order
  std::vector<int> offstage;   // ascending: nodes that exist but are left out of the picture

  // The index of room `number` in `rooms`, or -1.
  int RoomIndex(int number) const;
  Target TargetOf(int number) const;
};

// The room indexes of a graph by number, built once for the many lookups of a layout or a
// drawing: the same as MapGraph::RoomIndex.
class RoomIndexes {
 public:
  explicit RoomIndexes(const MapGraph& graph);
  int Of(int number) const {
    if (number < 0 || static_cast<size_t>(number) >= index_.size()) return -1;
    return index_[static_cast<size_t>(number)];
  }

 private:
  std::vector<int> index_;  // per number up to the highest room's
};

// The rooms within `depth` exits of room `centre` (exits followed either way, P-exits
// included), the exits among them, and the exits that leave them, whose rooms become
// offstage. An empty graph when `centre` is no room.
MapGraph AroundRoom(const MapGraph& graph, int centre, int depth);

}  // namespace zyk::inspector
