#include "inspector/map_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace zyk::inspector {
namespace {

constexpr int kUnplaced = -1;

// One way of walking from a room: along one of its exits or back along an exit to it.
struct Step {
  int exit;       // exit index
  int other;      // room index at the other end
  int direction;  // the direction as seen from this room
};

uint64_t CellKey(Cell cell) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) << 32) |
         static_cast<uint32_t>(cell.y);
}

// The cells of one part while it is being laid out.
class PartGrid {
 public:
  bool Free(Cell cell) const { return taken_.find(CellKey(cell)) == taken_.end(); }
  void Take(Cell cell) { taken_.emplace(CellKey(cell), true); }

  // The free cell nearest to `asked`: `asked` itself, else the nearest of the first ring of
  // cells around it that has a free one (ties go to the first in reading order).
  Cell NearestFree(Cell asked) const {
    if (Free(asked)) return asked;
    for (int ring = 1;; ++ring) {
      bool found = false;
      Cell best;
      int bestDistance = 0;
      for (int dy = -ring; dy <= ring; ++dy) {
        int stride = (dy == -ring || dy == ring) ? 1 : 2 * ring;
        for (int dx = -ring; dx <= ring; dx += stride) {
          Cell cell{asked.x + dx, asked.y + dy};
          int distance = dx * dx + dy * dy;
          if ((found && distance >= bestDistance) || !Free(cell)) continue;
          found = true;
          best = cell;
          bestDistance = distance;
        }
      }
      if (found) return best;
    }
  }

 private:
  std::unordered_map<uint64_t, bool> taken_;
};

// The ways out of each room, compass ways first, each group in exit order.
std::vector<std::vector<Step>> StepsOf(const MapGraph& graph) {
  std::vector<std::vector<Step>> steps(graph.rooms.size());
  for (size_t e = 0; e < graph.exits.size(); ++e) {
    const MapExit& exit = graph.exits[e];
    if (exit.pExit) continue;
    int from = graph.RoomIndex(exit.from);
    int to = graph.RoomIndex(exit.to);
    if (from < 0 || to < 0 || from == to) continue;
    int index = static_cast<int>(e);
    steps[static_cast<size_t>(from)].push_back({index, to, exit.direction});
    steps[static_cast<size_t>(to)].push_back({index, from, OppositeDirection(exit.direction)});
  }
  for (auto& list : steps) {
    std::stable_partition(list.begin(), list.end(),
                          [](const Step& step) { return IsCompassDirection(step.direction); });
  }
  return steps;
}

struct Part {
  std::vector<int> rooms;  // room indexes in the order they were placed
  int width = 0;
  int height = 0;
};

class Walker {
 public:
  Walker(const MapGraph& graph, MapLayout& layout)
      : graph_(graph), layout_(layout), steps_(StepsOf(graph)) {}

  // Places every room of the part that contains `seed`, relative to the seed at 0, 0.
  Part WalkFrom(int seed) {
    PartGrid grid;
    Part part;
    Place(grid, part, seed, Cell{0, 0}, Cell{0, 0}, -1);
    std::deque<int> queue{seed};
    while (!queue.empty()) {
      int room = queue.front();
      queue.pop_front();
      Cell here = layout_.cells[static_cast<size_t>(room)];
      for (const Step& step : steps_[static_cast<size_t>(room)]) {
        if (layout_.part[static_cast<size_t>(step.other)] != kUnplaced) continue;
        Cell asked{here.x + StepX(step.direction), here.y + StepY(step.direction)};
        Place(grid, part, step.other, asked, grid.NearestFree(asked), step.exit);
        queue.push_back(step.other);
      }
    }
    Normalise(part);
    return part;
  }

  void SetPartNumber(int number) { partNumber_ = number; }

 private:
  void Place(PartGrid& grid, Part& part, int room, Cell asked, Cell cell, int exit) {
    grid.Take(cell);
    size_t at = static_cast<size_t>(room);
    layout_.cells[at] = cell;
    layout_.part[at] = partNumber_;
    layout_.placedBy[at] = exit;
    layout_.atAskedCell[at] = exit >= 0 && IsCompassDirection(DirectionOf(exit)) && cell == asked;
    layout_.order.push_back(room);
    part.rooms.push_back(room);
  }

  int DirectionOf(int exit) const { return graph_.exits[static_cast<size_t>(exit)].direction; }

  void Normalise(Part& part) {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int room : part.rooms) {
      Cell cell = layout_.cells[static_cast<size_t>(room)];
      minX = std::min(minX, cell.x);
      minY = std::min(minY, cell.y);
      maxX = std::max(maxX, cell.x);
      maxY = std::max(maxY, cell.y);
    }
    for (int room : part.rooms) {
      Cell& cell = layout_.cells[static_cast<size_t>(room)];
      cell.x -= minX;
      cell.y -= minY;
    }
    part.width = maxX - minX + 1;
    part.height = maxY - minY + 1;
  }

  const MapGraph& graph_;
  MapLayout& layout_;
  std::vector<std::vector<Step>> steps_;
  int partNumber_ = 0;
};

// Seeds of the walk: the players' starting rooms, then every room by number.
std::vector<int> SeedsOf(const MapGraph& graph) {
  std::vector<int> seeds;
  for (int start : graph.starts) {
    int room = graph.RoomIndex(start);
    if (room >= 0) seeds.push_back(room);
  }
  for (size_t room = 0; room < graph.rooms.size(); ++room) seeds.push_back(static_cast<int>(room));
  return seeds;
}

// Puts the parts side by side in rows of about a square picture's width, one empty cell
// between neighbours.
void PackParts(const std::vector<Part>& parts, MapLayout& layout) {
  int64_t area = 0;
  int widest = 0;
  for (const Part& part : parts) {
    area += static_cast<int64_t>(part.width + 1) * (part.height + 1);
    widest = std::max(widest, part.width);
  }
  int rowWidth =
      std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))));
  int x = 0, y = 0, rowHeight = 0;
  for (const Part& part : parts) {
    if (x > 0 && x + part.width > rowWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    for (int room : part.rooms) {
      Cell& cell = layout.cells[static_cast<size_t>(room)];
      cell.x += x;
      cell.y += y;
    }
    layout.columns = std::max(layout.columns, x + part.width);
    layout.rows = std::max(layout.rows, y + part.height);
    rowHeight = std::max(rowHeight, part.height);
    x += part.width + 1;
  }
}

// The exit of `room` in `direction` of the main table, per room index.
std::vector<std::array<int, kDirections + 1>> ExitTableOf(const MapGraph& graph) {
  std::array<int, kDirections + 1> none;
  none.fill(-1);
  std::vector<std::array<int, kDirections + 1>> table(graph.rooms.size(), none);
  for (size_t e = 0; e < graph.exits.size(); ++e) {
    const MapExit& exit = graph.exits[e];
    int from = graph.RoomIndex(exit.from);
    if (exit.pExit || from < 0 || exit.direction < 1 || exit.direction > kDirections) continue;
    table[static_cast<size_t>(from)][static_cast<size_t>(exit.direction)] = static_cast<int>(e);
  }
  return table;
}

ExitShape CompassShape(const MapLayout& layout, const MapExit& exit, int from, int to) {
  Cell a = layout.cells[static_cast<size_t>(from)];
  Cell b = layout.cells[static_cast<size_t>(to)];
  bool neighbour = b.x == a.x + StepX(exit.direction) && b.y == a.y + StepY(exit.direction);
  return neighbour ? ExitShape::kStraight : ExitShape::kBent;
}

void PlanExits(const MapGraph& graph, MapLayout& layout) {
  auto table = ExitTableOf(graph);
  layout.exits.assign(graph.exits.size(), ExitPlan{});
  for (size_t e = 0; e < graph.exits.size(); ++e) {
    const MapExit& exit = graph.exits[e];
    ExitPlan& plan = layout.exits[e];
    int from = graph.RoomIndex(exit.from);
    int to = graph.RoomIndex(exit.to);
    if (to < 0) {
      plan.shape = ExitShape::kStub;
      continue;
    }
    if (exit.pExit || from == to || !IsCompassDirection(exit.direction)) {
      plan.shape = ExitShape::kShort;
      continue;
    }
    if (plan.partner >= 0) continue;  // the way back of a pair seen earlier
    plan.shape = CompassShape(layout, exit, from, to);
    int back =
        table[static_cast<size_t>(to)][static_cast<size_t>(OppositeDirection(exit.direction))];
    if (back < 0 || static_cast<size_t>(back) <= e) continue;
    const MapExit& other = graph.exits[static_cast<size_t>(back)];
    if (other.to != exit.from || other.starred != exit.starred) continue;
    plan.partner = back;
    layout.exits[static_cast<size_t>(back)] = ExitPlan{ExitShape::kHidden, static_cast<int>(e)};
  }
}

}  // namespace

MapLayout LayOutMap(const MapGraph& graph) {
  MapLayout layout;
  size_t count = graph.rooms.size();
  layout.cells.assign(count, Cell{});
  layout.part.assign(count, kUnplaced);
  layout.placedBy.assign(count, -1);
  layout.atAskedCell.assign(count, false);
  Walker walker(graph, layout);
  std::vector<Part> parts;
  for (int seed : SeedsOf(graph)) {
    if (layout.part[static_cast<size_t>(seed)] != kUnplaced) continue;
    walker.SetPartNumber(static_cast<int>(parts.size()));
    parts.push_back(walker.WalkFrom(seed));
  }
  PackParts(parts, layout);
  PlanExits(graph, layout);
  return layout;
}

std::vector<int> WalkOrder(const MapGraph& graph) {
  std::vector<int> numbers;
  for (int room : LayOutMap(graph).order) {
    numbers.push_back(graph.rooms[static_cast<size_t>(room)].number);
  }
  return numbers;
}

}  // namespace zyk::inspector
