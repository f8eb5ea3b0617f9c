// The compass layout: rooms where their exits ask for them, nearest free cells, separate
// parts side by side, two-way pairs, and determinism on a big tangled graph.
#include "inspector/map_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

namespace zyk::inspector {
namespace {

constexpr int N = 1, S = 2, E = 3, W = 4, U = 5, D = 6, NE = 7, SE = 9, SW = 10;

struct GraphBuilder {
  MapGraph graph;
  GraphBuilder& Rooms(int count) {
    for (int n = 1; n <= count; ++n) graph.rooms.push_back(MapRoom{n, "", {}, 0, false});
    return *this;
  }
  GraphBuilder& Exit(int from, int direction, int to, bool starred = false) {
    graph.exits.push_back(MapExit{from, to, direction, false, starred});
    return *this;
  }
  GraphBuilder& PExit(int from, int direction, int to) {
    graph.exits.push_back(MapExit{from, to, direction, true, false});
    return *this;
  }
};

Cell CellOf(const MapGraph& graph, const MapLayout& layout, int number) {
  return layout.cells[static_cast<size_t>(graph.RoomIndex(number))];
}

// Every room placed by a compass exit sits at the cell that exit asked for, unless another
// room of its part holds that cell.
void ExpectCompassRule(const MapGraph& graph, const MapLayout& layout) {
  std::map<std::pair<int, int>, size_t> holder;
  for (size_t room = 0; room < graph.rooms.size(); ++room) {
    auto [at, fresh] =
        holder.emplace(std::make_pair(layout.cells[room].x, layout.cells[room].y), room);
    EXPECT_TRUE(fresh) << "rooms " << graph.rooms[at->second].number << " and "
                       << graph.rooms[room].number << " share a cell";
  }
  for (size_t room = 0; room < graph.rooms.size(); ++room) {
    int by = layout.placedBy[room];
    if (by < 0) continue;
    const MapExit& exit = graph.exits[static_cast<size_t>(by)];
    if (!IsCompassDirection(exit.direction)) continue;
    bool forward = graph.RoomIndex(exit.to) == static_cast<int>(room);
    int walker = graph.RoomIndex(forward ? exit.from : exit.to);
    int direction = forward ? exit.direction : OppositeDirection(exit.direction);
    Cell from = layout.cells[static_cast<size_t>(walker)];
    std::pair<int, int> asked{from.x + StepX(direction), from.y + StepY(direction)};
    auto taken = holder.find(asked);
    ASSERT_NE(taken, holder.end())
        << "room " << graph.rooms[room].number << " is off its free cell";
    EXPECT_EQ(taken->second == room, static_cast<bool>(layout.atAskedCell[room]));
  }
}

TEST(MapLayoutTest, ExampleCaveRoomsFollowTheCompass) {
  GraphBuilder b;
  b.Rooms(6).Exit(1, N, 2).Exit(1, E, 3).Exit(2, S, 1).Exit(2, D, 4).Exit(3, W, 1);
  b.Exit(4, U, 2).Exit(4, E, 5).Exit(5, W, 4).Exit(5, D, 6, true).Exit(6, U, 5);
  b.graph.starts = {1};
  MapLayout layout = LayOutMap(b.graph);
  Cell one = CellOf(b.graph, layout, 1);
  EXPECT_EQ(CellOf(b.graph, layout, 2), (Cell{one.x, one.y - 1}));
  EXPECT_EQ(CellOf(b.graph, layout, 3), (Cell{one.x + 1, one.y}));
  // The passage is reached down from the hill: the free cell below the hill is below the
  // clearing; the vault sits below the hall.
  Cell four = CellOf(b.graph, layout, 4);
  EXPECT_EQ(four, (Cell{one.x, one.y + 1}));
  EXPECT_EQ(CellOf(b.graph, layout, 5), (Cell{four.x + 1, four.y}));
  EXPECT_EQ(CellOf(b.graph, layout, 6), (Cell{four.x + 1, four.y + 1}));
  // 1 N and 2 S are one line; so are 1 E and 3 W, 4 E and 5 W, 2 D and 4 U (routed around
  // the clearing). 5 D *6 and 6 U 5 differ in the star: two lines side by side.
  EXPECT_EQ(layout.exits[0].shape, ExitShape::kStraight);
  EXPECT_EQ(layout.exits[0].partner, 2);
  EXPECT_EQ(layout.exits[2].shape, ExitShape::kHidden);
  EXPECT_EQ(layout.exits[1].partner, 4);
  EXPECT_EQ(layout.exits[6].partner, 7);
  EXPECT_EQ(layout.exits[3].partner, 5);
  EXPECT_EQ(layout.exits[3].shape, ExitShape::kBent);
  EXPECT_EQ(layout.exits[8].shape, ExitShape::kStraight);
  EXPECT_EQ(layout.exits[9].shape, ExitShape::kStraight);
  EXPECT_EQ(layout.exits[8].shift + layout.exits[9].shift, 0);
  EXPECT_NE(layout.exits[8].shift, 0);
  std::set<int> parts(layout.part.begin(), layout.part.end());
  EXPECT_EQ(parts, std::set<int>{0});
  ExpectCompassRule(b.graph, layout);
}

TEST(MapLayoutTest, TakenCellGivesNearestFreeCellAndBentLine) {
  // Room 3 asks for the cell north of 1, which room 2 already holds.
  GraphBuilder b;
  b.Rooms(3).Exit(1, N, 2).Exit(3, S, 1);
  MapLayout layout = LayOutMap(b.graph);
  Cell one = CellOf(b.graph, layout, 1);
  Cell three = CellOf(b.graph, layout, 3);
  EXPECT_EQ(CellOf(b.graph, layout, 2), (Cell{one.x, one.y - 1}));
  EXPECT_EQ(std::max(std::abs(three.x - one.x), std::abs(three.y - one.y + 1)), 1);
  EXPECT_FALSE(layout.atAskedCell[2]);
  EXPECT_EQ(layout.exits[0].shape, ExitShape::kStraight);
  EXPECT_EQ(layout.exits[1].shape, ExitShape::kBent);
  ExpectCompassRule(b.graph, layout);
}

TEST(MapLayoutTest, UpDownInAndOutTakeACellBesideTheirRoom) {
  constexpr int EN = 11, EX = 12;
  struct Case {
    std::vector<std::pair<int, int>> exits;  // from room 1: direction, room
    Cell two;                                // where room 2 sits from room 1
  };
  const Case cases[] = {
      {{{D, 2}}, {0, 1}},   {{{S, 3}, {D, 2}}, {1, 1}},
      {{{U, 2}}, {0, -1}},  {{{N, 3}, {U, 2}}, {1, -1}},
      {{{EN, 2}}, {1, 0}},  {{{E, 3}, {EN, 2}}, {-1, 0}},
      {{{EX, 2}}, {-1, 0}}, {{{S, 3}, {E, 4}, {SE, 5}, {D, 2}}, {0, 2}},
  };
  for (const Case& c : cases) {
    GraphBuilder b;
    b.Rooms(5);
    for (auto [direction, to] : c.exits) b.Exit(1, direction, to);
    b.graph.starts = {1};
    MapLayout layout = LayOutMap(b.graph);
    Cell one = CellOf(b.graph, layout, 1), two = CellOf(b.graph, layout, 2);
    EXPECT_EQ((Cell{two.x - one.x, two.y - one.y}), c.two) << c.exits.back().first;
    bool asked = c.two.x * c.two.x + c.two.y * c.two.y <= 2;
    EXPECT_EQ(layout.exits.back().shape, asked ? ExitShape::kStraight : ExitShape::kBent);
  }
}

TEST(MapLayoutTest, PExitsJoinTheirRoomsAndLoopsAndStubsLeaveTheGridAlone) {
  GraphBuilder b;
  b.Rooms(4).Exit(1, U, 2).Exit(1, E, 9).Exit(1, NE, 1).PExit(1, N, 3).Exit(3, SW, 4);
  b.graph.starts = {1};
  MapLayout layout = LayOutMap(b.graph);
  EXPECT_EQ(layout.exits[0].shape, ExitShape::kStraight);  // U: room 2 above
  EXPECT_EQ(layout.exits[1].shape, ExitShape::kStub);      // to node 9, which has no room
  EXPECT_EQ(layout.exits[2].shape, ExitShape::kShort);     // back to its own room
  EXPECT_EQ(layout.exits[3].shape, ExitShape::kBent);      // PN: room 3 above room 2
  EXPECT_EQ(layout.exits[4].shape, ExitShape::kStraight);
  EXPECT_EQ(std::set<int>(layout.part.begin(), layout.part.end()), std::set<int>{0});
  Cell one = CellOf(b.graph, layout, 1);
  EXPECT_EQ(CellOf(b.graph, layout, 3), (Cell{one.x, one.y - 2}));
  // The walk order: main exits before P-exits, rooms near the start first.
  EXPECT_EQ(WalkOrder(b.graph), (std::vector<int>{1, 2, 3, 4}));
}

TEST(MapLayoutTest, SeparatePartsSitSideBySideWithoutOverlap) {
  GraphBuilder b;
  b.Rooms(9);
  for (int n = 1; n < 9; ++n) {
    if (n % 3 != 0) b.Exit(n, E, n + 1);
  }
  b.graph.starts = {7};
  MapLayout layout = LayOutMap(b.graph);
  EXPECT_EQ(layout.part[6], 0);  // the players' part comes first
  EXPECT_EQ(layout.part[0], 1);
  EXPECT_EQ(layout.part[3], 2);
  for (size_t a = 0; a < 9; ++a) {
    for (size_t c = a + 1; c < 9; ++c) {
      if (layout.part[a] != layout.part[c]) {
        EXPECT_FALSE(layout.cells[a] == layout.cells[c]);
      }
    }
  }
  ExpectCompassRule(b.graph, layout);
  EXPECT_GE(layout.columns * layout.rows, 9);
}

TEST(MapLayoutTest, BigTangledGraphIsDeterministicAndKeepsTheRule) {
  std::mt19937 random(1988);
  GraphBuilder b;
  b.Rooms(3000);
  for (int n = 1; n <= 3000; ++n) {
    b.Exit(n, N, n % 3000 + 1);
    for (int d = 2; d <= 10; ++d) {
      if (random() % 3 == 0) b.Exit(n, d, static_cast<int>(random() % 3000) + 1);
    }
  }
  b.graph.starts = {17};
  MapLayout first = LayOutMap(b.graph);
  MapLayout second = LayOutMap(b.graph);
  EXPECT_EQ(first.cells, second.cells);
  ExpectCompassRule(b.graph, first);
}

TEST(MapGraphTest, AroundKeepsRoomsWithinTheDepthAndMakesTheRestOffstage) {
  GraphBuilder b;
  b.Rooms(6).Exit(1, E, 2).Exit(2, E, 3).Exit(3, E, 4).Exit(5, W, 2).Exit(4, E, 6);
  b.graph.starts = {1};
  MapGraph subset = AroundRoom(b.graph, 2, 1);
  std::vector<int> numbers;
  for (const MapRoom& room : subset.rooms) numbers.push_back(room.number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(subset.offstage, std::vector<int>{4});
  EXPECT_EQ(subset.TargetOf(4), Target::kOffstage);
  EXPECT_EQ(subset.TargetOf(9), Target::kMissing);
  EXPECT_EQ(subset.starts, std::vector<int>{1});
  EXPECT_EQ(subset.exits.size(), 4u);  // 1 E, 2 E, 3 E (leaving), 5 W
  EXPECT_TRUE(AroundRoom(b.graph, 9, 3).rooms.empty());
}

TEST(MapGraphTest, FirstWordsCutsAtAWordEnd) {
  EXPECT_EQ(FirstWords("  You are in a sunny clearing  ", 14), "You are in a");
  EXPECT_EQ(FirstWords("Supercalifragilistic", 5), "Super");
  EXPECT_EQ(FirstWords("Short", 24), "Short");
  EXPECT_EQ(FirstWords("   ", 24), "");
}

}  // namespace
}  // namespace zyk::inspector
