#include "inspector/map_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace zyk::inspector {
namespace {

constexpr int kUnplaced = -1;
constexpr int kUp = 5, kDown = 6, kEnter = 11, kExit = 12;
// How far around the cell an exit asks for the nearest free cell is looked for; beyond that
// the room takes the part's first free cell in rings around its first room.
constexpr int kSearchRings = 3;

// One way of walking from a room: along one of its exits or back along an exit to it.
struct Step {
  int exit;       // exit index
  int other;      // room index at the other end
  int direction;  // the direction as seen from this room
};

Cell Plus(Cell a, Cell b) { return {a.x + b.x, a.y + b.y}; }

// The cells taken in one part, as bits in blocks of 16 by 16 cells, the blocks in a table
// hashed by their place (open addressing, at most half full).
class CellSet {
 public:
  CellSet() : slots_(kFirstSlots) {}

  bool Has(Cell cell) const {
    const Slot& slot = slots_[Find(BlockKey(cell))];
    if (!slot.used) return false;
    unsigned bit = BitOf(cell);
    return (slot.bits[bit / 64] >> (bit % 64)) & 1U;
  }
  void Add(Cell cell) {
    uint64_t key = BlockKey(cell);
    size_t at = Find(key);
    if (!slots_[at].used) {
      if (2 * (used_ + 1) > slots_.size()) {
        Grow();
        at = Find(key);
      }
      slots_[at].used = true;
      slots_[at].key = key;
      ++used_;
    }
    unsigned bit = BitOf(cell);
    slots_[at].bits[bit / 64] |= uint64_t{1} << (bit % 64);
  }

  // Whether every cell from `low` to `high` (a rectangle, corners included) is taken. A row of
  // a block is 16 bits side by side in one word: the cells of a row are tested a block at a
  // time.
  bool AllTaken(Cell low, Cell high) const {
    for (int y = low.y; y <= high.y; ++y) {
      for (int x = low.x; x <= high.x;) {
        int last = std::min(high.x, x | 15);  // the row's last cell in this block
        const Slot& slot = slots_[Find(BlockKey(Cell{x, y}))];
        if (!slot.used) return false;
        unsigned first = BitOf(Cell{x, y});
        auto count = static_cast<unsigned>(last - x + 1);
        uint64_t mask = ((uint64_t{1} << count) - 1) << (first % 64);
        if ((slot.bits[first / 64] & mask) != mask) return false;
        x = last + 1;
      }
    }
    return true;
  }

 private:
  static constexpr size_t kFirstSlots = 64;  // a power of two, as every size after it
  struct Slot {
    uint64_t key = 0;
    bool used = false;
    std::array<uint64_t, 4> bits{};
  };

  static uint64_t BlockKey(Cell cell) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cell.x >> 4)) << 32) |
           static_cast<uint32_t>(cell.y >> 4);
  }
  static unsigned BitOf(Cell cell) {
    return static_cast<unsigned>((cell.x & 15) + 16 * (cell.y & 15));
  }
  // The slot of `key`, or the free one where it would go.
  size_t Find(uint64_t key) const {
    size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[at].used && slots_[at].key != key) at = (at + 1) & mask;
    return at;
  }
  void Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.used) slots_[Find(slot.key)] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// The steps from a cell to the cells of the rings around it, each ring in the order a free
// cell is preferred: nearest first, then furthest in the direction `towards`, then the first
// in reading order. One list per ring and per way of leaning (a step of -1, 0 or 1 each way).
class RingOrder {
 public:
  RingOrder() {
    for (int ty = -1; ty <= 1; ++ty) {
      for (int tx = -1; tx <= 1; ++tx) {
        for (int ring = 1; ring <= kSearchRings; ++ring) Fill(Cell{tx, ty}, ring);
      }
    }
  }

  const std::vector<Cell>& Of(Cell towards, int ring) const {
    return steps_[Index(towards)][static_cast<size_t>(ring - 1)];
  }

 private:
  static size_t Index(Cell towards) {
    return static_cast<size_t>(towards.y + 1) * 3 + static_cast<size_t>(towards.x + 1);
  }

  void Fill(Cell towards, int ring) {
    std::vector<Cell> cells;  // the ring in reading order
    for (int dy = -ring; dy <= ring; ++dy) {
      int stride = (dy == -ring || dy == ring) ? 1 : 2 * ring;
      for (int dx = -ring; dx <= ring; dx += stride) cells.push_back(Cell{dx, dy});
    }
    auto distance = [](Cell c) { return c.x * c.x + c.y * c.y; };
    auto lean = [towards](Cell c) { return c.x * towards.x + c.y * towards.y; };
    std::stable_sort(cells.begin(), cells.end(), [&](Cell a, Cell b) {
      if (distance(a) != distance(b)) return distance(a) < distance(b);
      return lean(a) > lean(b);
    });
    steps_[Index(towards)][static_cast<size_t>(ring - 1)] = std::move(cells);
  }

  std::array<std::array<std::vector<Cell>, kSearchRings>, 9> steps_;
};

// The cells of one part while it is being laid out.
class PartGrid {
 public:
  bool Free(Cell cell) const { return !taken_.Has(cell); }
  void Take(Cell cell) { taken_.Add(cell); }

  // The free cell nearest to `asked` within a few rings of it (ties go to the cell furthest
  // in the direction `towards`, then to the first in reading order); else the part's first
  // free cell in rings around its first room.
  Cell NearestFree(Cell asked, Cell towards, const RingOrder& order) {
    if (Free(asked)) return asked;
    // In a crowded part the rings are mostly all taken: that is found a block row at a time.
    Cell corner{kSearchRings, kSearchRings};
    if (taken_.AllTaken(Cell{asked.x - corner.x, asked.y - corner.y}, Plus(asked, corner))) {
      return FirstFreeInRings();
    }
    for (int ring = 1; ring <= kSearchRings; ++ring) {
      for (Cell step : order.Of(towards, ring)) {
        Cell cell = Plus(asked, step);
        if (Free(cell)) return cell;
      }
    }
    return FirstFreeInRings();
  }

 private:
  // Cells taken stay taken, so the search goes on from where it stopped: every cell before
  // the current one is taken, and the whole search over a part costs its number of cells.
  Cell FirstFreeInRings() {
    for (;;) {
      Cell cell = RingCell();
      if (Free(cell)) return cell;
      if (++ringIndex_ == std::max(1, 8 * ring_)) {
        ++ring_;
        ringIndex_ = 0;
      }
    }
  }

  // Cell number ringIndex_ of ring ring_ around 0, 0: the top row, then both sides, then the
  // bottom row.
  Cell RingCell() const {
    int r = ring_, k = ringIndex_, side = 2 * r + 1;
    if (r == 0) return {0, 0};
    if (k < side) return {k - r, -r};
    k -= side;
    if (k < 2 * (side - 2)) return {(k % 2 == 0) ? -r : r, k / 2 - r + 1};
    k -= 2 * (side - 2);
    return {k - r, r};
  }

  CellSet taken_;
  int ring_ = 0;
  int ringIndex_ = 0;
};

bool IsPlain(int direction) { return direction >= 1 && direction <= kDirections; }

// The ways out of each room: compass exits, then U, D, EN and EX, then P-exits, each group in
// exit order; one table, each room's steps together.
class RoomSteps {
 public:
  RoomSteps(const MapGraph& graph, const RoomIndexes& indexes) : first_(graph.rooms.size() + 1, 0) {
    std::vector<int> groupOf(graph.exits.size(), 0);
    std::vector<int> from(graph.exits.size()), to(graph.exits.size());
    for (size_t e = 0; e < graph.exits.size(); ++e) {
      const MapExit& exit = graph.exits[e];
      from[e] = indexes.Of(exit.from);
      to[e] = indexes.Of(exit.to);
      groupOf[e] = exit.pExit ? 2 : (IsCompassDirection(exit.direction) ? 0 : 1);
    }
    auto walked = [&](size_t e) {
      return from[e] >= 0 && to[e] >= 0 && from[e] != to[e] && IsPlain(graph.exits[e].direction);
    };
    // Count each room's steps, then set them in place, every group before the next.
    for (size_t e = 0; e < graph.exits.size(); ++e) {
      if (!walked(e)) continue;
      ++first_[static_cast<size_t>(from[e]) + 1];
      ++first_[static_cast<size_t>(to[e]) + 1];
    }
    for (size_t room = 0; room < graph.rooms.size(); ++room) first_[room + 1] += first_[room];
    steps_.resize(first_.back());
    std::vector<size_t> next(first_.begin(), first_.end() - 1);
    for (int group = 0; group < 3; ++group) {
      for (size_t e = 0; e < graph.exits.size(); ++e) {
        if (groupOf[e] != group || !walked(e)) continue;
        const MapExit& exit = graph.exits[e];
        int index = static_cast<int>(e);
        steps_[next[static_cast<size_t>(from[e])]++] = {index, to[e], exit.direction};
        steps_[next[static_cast<size_t>(to[e])]++] = {index, from[e],
                                                      OppositeDirection(exit.direction)};
      }
    }
  }

  std::span<const Step> Of(int room) const {
    auto at = static_cast<size_t>(room);
    return {steps_.data() + first_[at], first_[at + 1] - first_[at]};
  }

 private:
  std::vector<Step> steps_;
  std::vector<size_t> first_;  // per room, and one after the last: where its steps begin
};

struct Part {
  std::vector<int> rooms;  // room indexes in the order they were placed
  int width = 0;
  int height = 0;
};

class Walker {
 public:
  Walker(const MapGraph& graph, const RoomIndexes& indexes, MapLayout& layout)
      : layout_(layout), steps_(graph, indexes) {}

  // Places every room of the part that contains `seed`, relative to the seed at 0, 0.
  Part WalkFrom(int seed) {
    PartGrid grid;
    Part part;
    Place(grid, part, seed, Cell{0, 0}, -1, true);
    std::deque<int> queue{seed};
    while (!queue.empty()) {
      int room = queue.front();
      queue.pop_front();
      Cell here = layout_.cells[static_cast<size_t>(room)];
      for (const Step& step : steps_.Of(room)) {
        if (layout_.part[static_cast<size_t>(step.other)] != kUnplaced) continue;
        PlaceBy(grid, part, step, here);
        queue.push_back(step.other);
      }
    }
    Normalise(part);
    return part;
  }

  void SetPartNumber(int number) { partNumber_ = number; }

 private:
  // Puts the room at the other end of `step` on a cell the step asks for, else the nearest
  // free cell.
  void PlaceBy(PartGrid& grid, Part& part, const Step& step, Cell here) {
    Cell asked[2];
    int count = 0;
    AskedSteps(step.direction, asked, count);
    for (int k = 0; k < count; ++k) {
      Cell cell = Plus(here, asked[k]);
      if (!grid.Free(cell)) continue;
      Place(grid, part, step.other, cell, step.exit, k == 0);
      return;
    }
    Place(grid, part, step.other, grid.NearestFree(Plus(here, asked[0]), asked[0], ringOrder_),
          step.exit, false);
  }

  void Place(PartGrid& grid, Part& part, int room, Cell cell, int exit, bool asked) {
    grid.Take(cell);
    size_t at = static_cast<size_t>(room);
    layout_.cells[at] = cell;
    layout_.part[at] = partNumber_;
    layout_.placedBy[at] = exit;
    layout_.atAskedCell[at] = exit >= 0 && asked;
    layout_.order.push_back(room);
    part.rooms.push_back(room);
  }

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

  MapLayout& layout_;
  RoomSteps steps_;
  RingOrder ringOrder_;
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

// The exits of each room, by room index, in exit order: for finding an exit's way back.
class ExitsByRoom {
 public:
  ExitsByRoom(const MapGraph& graph, const RoomIndexes& indexes)
      : first_(graph.rooms.size() + 1, 0), graph_(graph) {
    std::vector<int> from(graph.exits.size());
    for (size_t e = 0; e < graph.exits.size(); ++e) {
      from[e] = indexes.Of(graph.exits[e].from);
      if (from[e] >= 0) ++first_[static_cast<size_t>(from[e]) + 1];
    }
    for (size_t room = 0; room < graph.rooms.size(); ++room) first_[room + 1] += first_[room];
    exits_.resize(first_.back());
    std::vector<size_t> next(first_.begin(), first_.end() - 1);
    for (size_t e = 0; e < graph.exits.size(); ++e) {
      if (from[e] >= 0) exits_[next[static_cast<size_t>(from[e])]++] = static_cast<int>(e);
    }
  }

  // The last exit of room index `room` in `direction` of the main table (pExit false) or the
  // P table, or -1.
  int Find(int room, int direction, bool pExit) const {
    int found = -1;
    auto at = static_cast<size_t>(room);
    for (size_t k = first_[at]; k < first_[at + 1]; ++k) {
      const MapExit& exit = graph_.exits[static_cast<size_t>(exits_[k])];
      if (exit.direction == direction && exit.pExit == pExit) found = exits_[k];
    }
    return found;
  }

 private:
  std::vector<size_t> first_;  // per room, and one after the last: where its exits begin
  std::vector<int> exits_;
  const MapGraph& graph_;
};

// Straight when the room at the far end sits on a cell the exit asks for.
ExitShape LineShape(const MapLayout& layout, const MapExit& exit, int from, int to) {
  Cell a = layout.cells[static_cast<size_t>(from)];
  Cell b = layout.cells[static_cast<size_t>(to)];
  Cell asked[2];
  int count = 0;
  AskedSteps(exit.direction, asked, count);
  for (int k = 0; k < count; ++k) {
    if (Plus(a, asked[k]) == b) return ExitShape::kStraight;
  }
  return ExitShape::kBent;
}

void PlanExits(const MapGraph& graph, const RoomIndexes& indexes, MapLayout& layout) {
  const ExitsByRoom exitsOf(graph, indexes);
  layout.exits.assign(graph.exits.size(), ExitPlan{});
  for (size_t e = 0; e < graph.exits.size(); ++e) {
    const MapExit& exit = graph.exits[e];
    ExitPlan& plan = layout.exits[e];
    int from = indexes.Of(exit.from);
    int to = indexes.Of(exit.to);
    if (to < 0) {
      plan.shape = ExitShape::kStub;
      continue;
    }
    if (from == to || !IsPlain(exit.direction)) {
      plan.shape = ExitShape::kShort;
      continue;
    }
    if (plan.partner >= 0) continue;  // the way back of a pair seen earlier
    plan.shape = LineShape(layout, exit, from, to);
    int back = exitsOf.Find(to, OppositeDirection(exit.direction), exit.pExit);
    if (back < 0) continue;
    const MapExit& other = graph.exits[static_cast<size_t>(back)];
    if (other.to != exit.from) continue;
    if (other.starred != exit.starred) {
      plan.shift = static_cast<size_t>(back) > e ? 1 : -1;
      continue;
    }
    if (static_cast<size_t>(back) <= e) continue;
    plan.partner = back;
    layout.exits[static_cast<size_t>(back)] = ExitPlan{ExitShape::kHidden, static_cast<int>(e)};
  }
}

}  // namespace

void AskedSteps(int direction, Cell steps[2], int& count) {
  count = 2;
  switch (direction) {
    case kDown: steps[0] = {0, 1}, steps[1] = {1, 1}; return;
    case kUp: steps[0] = {0, -1}, steps[1] = {1, -1}; return;
    case kEnter: steps[0] = {1, 0}, steps[1] = {-1, 0}; return;
    case kExit: steps[0] = {-1, 0}, steps[1] = {1, 0}; return;
    default: break;
  }
  count = 1;
  steps[0] = {StepX(direction), StepY(direction)};
}

MapLayout LayOutMap(const MapGraph& graph) {
  MapLayout layout;
  size_t count = graph.rooms.size();
  layout.cells.assign(count, Cell{});
  layout.part.assign(count, kUnplaced);
  layout.placedBy.assign(count, -1);
  layout.atAskedCell.assign(count, false);
  layout.order.reserve(count);
  RoomIndexes indexes(graph);
  Walker walker(graph, indexes, layout);
  std::vector<Part> parts;
  for (int seed : SeedsOf(graph)) {
    if (layout.part[static_cast<size_t>(seed)] != kUnplaced) continue;
    walker.SetPartNumber(static_cast<int>(parts.size()));
    parts.push_back(walker.WalkFrom(seed));
  }
  PackParts(parts, layout);
  PlanExits(graph, indexes, layout);
  return layout;
}

std::vector<int> WalkOrder(const MapGraph& graph) { return WalkOrder(graph, LayOutMap(graph)); }

std::vector<int> WalkOrder(const MapGraph& graph, const MapLayout& layout) {
  std::vector<int> numbers;
  numbers.reserve(layout.order.size());
  for (int room : layout.order) numbers.push_back(graph.rooms[static_cast<size_t>(room)].number);
  return numbers;
}

}  // namespace zyk::inspector
