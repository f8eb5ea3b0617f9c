// zykinfo --map, --dot, --html and --around on the example game and on generated games: the
// files parse, every node and exit is there with the right ends, the compass holds, and the
// same data file gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"
#include "inspector_fixture.h"
#include "support/run_zyk.h"
#include "support/xml_tree.h"

namespace zyk {
namespace {

using testing::ExampleDataFile;
using testing::ParseXml;
using testing::RunZykInfo;
using testing::TempDir;
using testing::XmlElement;
using testing::XmlTree;

// Indexed by direction number, 1 to 12, in the same order as kStepX and kStepY. Entry 0 is empty
// so that the numbers taken by Exit and PExit need no shift.
constexpr const char* kDirectionNames[] = {"",   "N",  "S",  "E",  "W",  "U", "D",
                                           "NE", "NW", "SE", "SW", "EN", "EX"};
// Cell steps with y growing downwards, so N is (0,-1) and SE (index 9) is (1,1). U, D, EN and EX
// have no step here because StraightStep decides them in cases of their own.
constexpr int kStepX[] = {0, 0, 0, 1, -1, 0, 0, 1, -1, 1, -1, 0, 0};
constexpr int kStepY[] = {0, -1, 1, 0, 0, 0, 0, -1, -1, 1, 1, 0, 0};

// A rectangle in pixels, plus its grid cell. BoxOf leaves col and row at 0, and ReadPicture fills
// them for rooms only, so they mean nothing for a label.
struct Box {
  int x = 0, y = 0, width = 0, height = 0, col = 0, row = 0;
  // All four edges count as inside, since a line ends on the border of its room: a box with x 10
  // and width 20 holds px from 10 to 30.
  bool Holds(int px, int py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

struct Point {
  int x = 0, y = 0;
};

// The points of a path's "M x,y L x,y ..." data.
std::vector<Point> PointsOf(const std::string& d) {
  std::vector<Point> points;
  std::string text = d;
  for (char& c : text) {
    // With letters and commas blanked, "M 10,20 L 30,40" reads as four plain numbers, giving
    // (10,20) and (30,40). Any other letter would stop the reading there and drop the points after
    // it.
    if (c == 'M' || c == 'L' || c == ',') c = ' ';
  }
  std::istringstream in(text);
  Point p;
  while (in >> p.x >> p.y) points.push_back(p);
  return points;
}

// True when the segment from a to b passes through the inside of the box (touching its edge
// does not count): the segment clipped to the box shrunk by half a pixel.
bool Crosses(Point a, Point b, const Box& box) {
  // The part of the segment still inside, as fractions of the way from a to b. Each edge can only
  // narrow it, and the segment misses the box once t0 passes t1.
  double t0 = 0, t1 = 1;
  double dx = b.x - a.x, dy = b.y - a.y;
  // Each row {p, q} states one edge as p * t <= q. For a segment (0,5) to (20,5) and a box at
  // (10,0), 5 wide and 10 high, the left edge gives -20t <= -10.5, so t0 = 0.525, and the right
  // edge 20t <= 14.5, so t1 = 0.725: it crosses.
  const double edges[4][2] = {{-dx, a.x - (box.x + 0.5)},
                              {dx, (box.x + box.width - 0.5) - a.x},
                              {-dy, a.y - (box.y + 0.5)},
                              {dy, (box.y + box.height - 0.5) - a.y}};
  for (const auto& [p, q] : edges) {
    // The segment runs parallel to this edge, so dividing by p is impossible and q alone decides:
    // negative means the whole segment lies outside. A line exactly along the top edge has q =
    // -0.5 and so does not cross.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    double t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    if (p > 0) t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool Intersect(const Box& a, const Box& b) {
  // Strict comparisons, so boxes that only share an edge do not overlap: x 0 with width 10 beside
  // x 10 is fine.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What the picture says: the room boxes by number, the exit paths and the label boxes.
struct Picture {
  std::map<int, Box> rooms;
  // These point into the elements of the XmlTree given to ReadPicture, so that tree must outlive
  // the Picture.
  std::vector<const XmlElement*> exits;
  std::vector<Box> labels;
};

Box BoxOf(const XmlElement& rect) {
  // std::stoi throws on an attribute that is not a number, which fails the test instead of giving
  // a wrong box.
  return Box{std::stoi(rect.Attribute("x")), std::stoi(rect.Attribute("y")),
             std::stoi(rect.Attribute("width")), std::stoi(rect.Attribute("height"))};
}

// Sorts the elements of the SVG by class. A label is known by the rect's own class, but a room's
// rect only by its parent group, which also carries the number and the cell.
Picture ReadPicture(const XmlTree& tree) {
  Picture picture;
  for (size_t i = 0; i < tree.elements.size(); ++i) {
    const XmlElement& element = tree.elements[i];
    if (element.name == "rect" && element.Attribute("class") == "label") {
      picture.labels.push_back(BoxOf(element));
    }
    // The parent is an index into tree.elements and must be checked for a negative value before
    // the cast to size_t, which would turn it into a huge index.
    if (element.name == "rect" && element.parent >= 0) {
      const XmlElement& group = tree.elements[static_cast<size_t>(element.parent)];
      if (group.Attribute("class") != "room") continue;
      Box box = BoxOf(element);
      box.col = std::stoi(group.Attribute("data-col"));
      box.row = std::stoi(group.Attribute("data-row"));
      // The group's id is "room-12" for node 12, and substr(5) drops the five characters "room-".
      picture.rooms[std::stoi(group.Attribute("id").substr(5))] = box;
    }
    if (element.name == "path" && element.Attribute("class") == "exit") {
      picture.exits.push_back(&element);
    }
  }
  return picture;
}

// Where a straight line may lead from its room, in cells: the compass neighbour; below or
// below-right for D, above or above-right for U, either side for EN and EX.
bool StraightStep(int d, int dcol, int drow) {
  // The offsets are target minus source in cells. For D (6) from cell (2,3), both (2,4) and (3,4)
  // are accepted; for NE (7) the default case accepts only (3,2).
  switch (d) {
    case 5: return dcol >= 0 && dcol <= 1 && drow == -1;
    case 6: return dcol >= 0 && dcol <= 1 && drow == 1;
    case 11:
    case 12: return (dcol == 1 || dcol == -1) && drow == 0;
    default: return dcol == kStepX[d] && drow == kStepY[d];
  }
}

// No line passes under a box other than its ends, no label overlaps another or a box.
void ExpectNothingUnderABox(const Picture& picture) {
  // Compares each line with each room, segment by segment, so a bent line is tested along its
  // whole route and not just between its ends.
  for (const XmlElement* path : picture.exits) {
    int from = std::stoi(path->Attribute("data-from"));
    int to = std::stoi(path->Attribute("data-to"));
    std::vector<Point> points = PointsOf(path->Attribute("d"));
    for (const auto& [number, box] : picture.rooms) {
      // A line has to touch the two rooms it joins, so these are left out.
      if (number == from || number == to) continue;
      for (size_t k = 1; k < points.size(); ++k) {
        EXPECT_FALSE(Crosses(points[k - 1], points[k], box))
            << "the line " << from << " " << path->Attribute("data-dir") << " " << to
            << " passes under room " << number << ": " << path->Attribute("d");
      }
    }
  }
  for (size_t a = 0; a < picture.labels.size(); ++a) {
    // Starting at a + 1 tests each pair of labels once and keeps a label from being compared with
    // itself.
    for (size_t b = a + 1; b < picture.labels.size(); ++b) {
      EXPECT_FALSE(Intersect(picture.labels[a], picture.labels[b]))
          << "labels at " << picture.labels[a].x << "," << picture.labels[a].y << " and "
          << picture.labels[b].x << "," << picture.labels[b].y << " overlap";
    }
    // Unlike the lines, labels get no exemption for the rooms at their ends: a label may not cover
    // any room.
    for (const auto& [number, box] : picture.rooms) {
      EXPECT_FALSE(Intersect(picture.labels[a], box))
          << "a label at " << picture.labels[a].x << "," << picture.labels[a].y << " covers room "
          << number;
    }
  }
}

struct ExitKey {
  int from, to;
  std::string dir;
  // Orders by from, then to, then dir, which std::set needs; the defaulted operator also brings
  // the == used to compare the sets of drawn and expected exits.
  auto operator<=>(const ExitKey&) const = default;
};

// Checks the picture against the decoded file: a room per node that has more than the
// default record, a path per exit with its ends on the right boxes (so every pair of rooms an
// exit joins is joined by a line), straight lines between the neighbouring cells their exits
// ask for, no line under another box and no label over a box or another label.
void ExpectPictureOf(const inspector::GameData& game, const std::string& svg,
                     bool everyCompassExitStraight) {
  // Works in two passes: first over the drawn paths, checking their geometry and collecting the
  // exits they stand for, then over the decoded nodes, collecting the exits that should be there.
  // The two sets must be equal, so both a missing and an invented line fail.
  XmlTree tree = ParseXml(svg);
  ASSERT_EQ(tree.error, "");
  Picture picture = ReadPicture(tree);
  std::set<ExitKey> drawn;
  for (const XmlElement* path : picture.exits) {
    int from = std::stoi(path->Attribute("data-from"));
    int to = std::stoi(path->Attribute("data-to"));
    std::string dir = path->Attribute("data-dir");
    ASSERT_TRUE(drawn.insert({from, to, dir}).second) << "exit drawn twice";
    // One line can stand for a two-way pair. A path from 1 to 2 with data-dir N and data-back S
    // enters both {1, 2, N} and {2, 1, S}, as the file holds them as two exits.
    if (path->Has("data-back")) drawn.insert({to, from, path->Attribute("data-back")});
    // Must come before picture.rooms[from] below, because operator[] on a map would add an empty
    // box for a missing room.
    ASSERT_EQ(picture.rooms.count(from), 1u) << "exit from a node without a room: " << from;
    std::vector<Point> points = PointsOf(path->Attribute("d"));
    ASSERT_GE(points.size(), 2u);
    Point start = points.front(), end = points.back();
    const Box& a = picture.rooms[from];
    EXPECT_TRUE(a.Holds(start.x, start.y)) << from << " " << dir;
    std::string shape = path->Attribute("data-shape");
    // Only these shapes are held to end on the target's box. Other shapes, such as the stub of an
    // exit to a node that has no room, need not end at one.
    if (shape == "straight" || shape == "bent") {
      const Box& b = picture.rooms[to];
      EXPECT_TRUE(b.Holds(end.x, end.y)) << from << " " << dir << " " << to;
    }
    if (shape == "straight") {
      // Turns the name back into a direction number, dropping the P of a P-exit first: "PNE"
      // becomes "NE", which is 7. No plain name starts with P, and the search counts on the name
      // being in the table.
      int d = 1;
      std::string plain = dir[0] == 'P' ? dir.substr(1) : dir;
      while (kDirectionNames[d] != plain) ++d;
      EXPECT_TRUE(StraightStep(d, picture.rooms[to].col - a.col, picture.rooms[to].row - a.row))
          << from << " " << dir << " " << to;
    } else if (everyCompassExitStraight && dir.size() <= 2 && dir != "U" && dir != "D" &&
               dir != "EN" && dir != "EX" && from != to) {
      // Reached only when the caller wants compass exits straight. U, D, EN, EX, exits back to
      // their own room and three-letter names such as "PNE" are exempt.
      ADD_FAILURE() << "compass exit " << from << " " << dir << " " << to << " is " << shape;
    }
  }
  std::set<ExitKey> expected;
  size_t rooms = 0;
  for (const inspector::NodeRecord& node : game.nodes) {
    // A node that holds just the default record gets no room, and its exits are not expected
    // either.
    if (node.isDefault) {
      EXPECT_EQ(picture.rooms.count(node.number), 0u);
      continue;
    }
    ++rooms;
    EXPECT_EQ(picture.rooms.count(node.number), 1u) << "no room for node " << node.number;
    for (int d = 1; d <= 12; ++d) {
      // Any target in the range 1 to 8191 is expected as a path, even when no such node exists, so
      // an exit leading nowhere must still be drawn.
      if (node.Exit(d) >= 1 && node.Exit(d) <= 8191) {
        expected.insert({node.number, node.Exit(d), kDirectionNames[d]});
      }
      if (node.PExit(d) >= 1 && node.PExit(d) <= 8191) {
        expected.insert({node.number, node.PExit(d), std::string("P") + kDirectionNames[d]});
      }
    }
  }
  EXPECT_EQ(picture.rooms.size(), rooms);
  // Compared inside EXPECT_TRUE so that a failure prints the two counts instead of both sets in
  // full.
  EXPECT_TRUE(drawn == expected) << drawn.size() << " exits drawn, " << expected.size()
                                 << " in the file";
  ExpectNothingUnderABox(picture);
}

class MapTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so its own folder. The file name is in lower case while the
  // tests ask for both "CAVE" and "cave", so they also rely on the name being found in either
  // case.
  void SetUp() override { dir.Write("cave.dat", ExampleDataFile()); }
  TempDir dir;
};

TEST_F(MapTest, ExampleGameMapHasEveryNodeAndExitOnTheCompass) {
  testing::ZykRun run = RunZykInfo(dir, {"--map", "cave.svg", "CAVE"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  inspector::GameData game = inspector::DecodeDataFile(ExampleDataFile());
  // In this game every compass exit can be drawn straight, so a bent one counts as a failure here.
  ExpectPictureOf(game, dir.Read("cave.svg"), true);
  std::ifstream shown(testing::SourceDir() / "docs" / "cave-map.svg", std::ios::binary);
  std::string readme((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  // Compared with == so that a mismatch shows the hint below and not two whole SVG files. A
  // missing docs file reads as empty and fails too.
  EXPECT_TRUE(readme == dir.Read("cave.svg"))
      << "docs/cave-map.svg, which the README shows, is not what zykinfo draws now; "
         "make it again with: zykinfo --map docs/cave-map.svg CAVE";
}

TEST_F(MapTest, SameDataFileGivesTheSameBytes) {
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    testing::ZykRun run =
        RunZykInfo(dir, {"--map", "a.svg", "--dot", "a.dot", "--html", "a.html", "cave"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> files = {dir.Read("a.svg"), dir.Read("a.dot"), dir.Read("a.html")};
    if (round == 0)
      first = files;
    else
      EXPECT_TRUE(files == first);
  }
  // The exits 1 N and 2 S share one edge, so it carries both names and no arrowhead.
  EXPECT_NE(first[1].find("n1 -> n2 [label=\"N/S\", dir=none]"), std::string::npos);
  EXPECT_NE(first[1].find("n5 -> n6 [label=\"D\", style=dashed]"), std::string::npos);
}

TEST_F(MapTest, IndexPageIsWellFormedSelfContainedAndLinked) {
  testing::ZykRun run = RunZykInfo(dir, {"--html", "cave.html", "cave"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string page = dir.Read("cave.html");
  XmlTree tree = ParseXml(page);
  ASSERT_EQ(tree.error, "");
  for (const char* section :
       {"summary", "map", "rooms", "things", "vocabulary", "menu", "messages", "problems"}) {
    EXPECT_EQ(tree.Find("section", "id", section).size(), 1u) << section;
  }
  for (int n = 1; n <= 6; ++n) {
    std::string id = std::to_string(n);
    EXPECT_EQ(tree.Find("tr", "id", "node-" + id).size(), 1u);
    EXPECT_EQ(tree.Find("g", "id", "room-" + id).size(), 1u);
    EXPECT_GE(tree.Find("a", "href", "#node-" + id).size(), 2u);  // the room and an exit
  }
  for (int item = 1; item <= 8; ++item) {
    // An empty element name matches any element, as only the id matters here.
    EXPECT_EQ(tree.Find("", "id", "item-" + std::to_string(item)).size(), 1u) << item;
  }
  EXPECT_EQ(tree.Find("tr", "id", "message-12291").size(), 1u);  // the coin's description
  EXPECT_NE(page.find("A gold coin, stamped with the face of a forgotten king."),
            std::string::npos);
  EXPECT_NE(page.find("No problems found."), std::string::npos);
  // Nothing is fetched and nothing runs.
  EXPECT_TRUE(tree.Find("script").empty());
  EXPECT_TRUE(tree.Find("link").empty());
  for (const XmlElement& element : tree.elements) {
    EXPECT_FALSE(element.Has("src")) << element.name;
    std::string href = element.Attribute("href");
    // Elements without an href pass as empty; the others may only point within the page.
    EXPECT_TRUE(href.empty() || href[0] == '#') << href;
  }
}

TEST_F(MapTest, AroundDrawsOnlyTheNodesWithinTheDepth) {
  testing::ZykRun run =
      RunZykInfo(dir, {"--map", "near.svg", "--around", "5", "--depth", "1", "cave"});
  ASSERT_EQ(run.status, 0) << run.errors;
  XmlTree tree = ParseXml(dir.Read("near.svg"));
  ASSERT_EQ(tree.error, "");
  std::set<std::string> rooms;
  for (const XmlElement* room : tree.Find("g", "class", "room"))
    rooms.insert(room->Attribute("id"));
  // Compared as a set, so the order in which the rooms are drawn does not matter.
  EXPECT_EQ(rooms, (std::set<std::string>{"room-4", "room-5", "room-6"}));
  // Node 4's exit up to node 2 leaves the picture: a grey stub, not a warning.
  auto up = tree.Find("path", "data-from", "4");
  // Stays false if node 4 has no line for U at all, so a stub left out fails the test just as a
  // wrong target does.
  bool leaves = false;
  for (const XmlElement* path : up) {
    if (path->Attribute("data-dir") == "U") leaves = path->Attribute("data-target") == "offstage";
  }
  EXPECT_TRUE(leaves);
}

TEST_F(MapTest, BadMapOptionsAreRefusedAndTheDataFileIsLeftAlone) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The example game has nodes 1 to 6, so 7 is a valid number without a room, while 0 is refused
  // as a number. The last case names the data file in other letters than SetUp wrote it, so the
  // check has to see through the case.
  const std::vector<Case> cases = {
      {{"cave", "--map"}, "option --map needs a file name"},
      {{"--around", "7", "--map", "x.svg", "cave"}, "node 7 is not on the map"},
      {{"--around", "0", "--map", "x.svg", "cave"}, "option --around needs a node number"},
      {{"--depth", "x", "--map", "x.svg", "cave"}, "option --depth needs a number"},
      {{"--around", "2", "cave"}, "option --around needs --map, --dot or --html"},
      {{"--map", "CAVE.DAT", "cave"}, "is the data file itself"},
  };
  for (const Case& c : cases) {
    testing::ZykRun run = RunZykInfo(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // Checked after each case, since a refusal that came after opening the output would already
    // have damaged the data file.
    EXPECT_EQ(dir.Read("cave.dat"), ExampleDataFile());
  }
}

TEST(MapOfGeneratedGamesTest, EveryNodeAndExitIsDrawnAndTheAroundSubsetIsSmaller) {
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  TempDir dir;
  // About 410 nodes, a twentieth of the 8191 at scale 1.
  testing::CompileGeneratedGame(dir, 0.05);
  testing::ZykRun run =
      RunZykInfo(dir, {"--map", "all.svg", "--html", "all.html", "--dot", "all.dot", "BENCH"});
  ASSERT_EQ(run.status, 0) << run.errors;
  inspector::GameData game = inspector::DecodeDataFile(dir.Read("BENCH.DAT"));
  // In a tangled game a cell may already be taken when an exit asks for it, so compass exits may
  // be bent here; the other checks still hold in full.
  ExpectPictureOf(game, dir.Read("all.svg"), false);
  EXPECT_EQ(ParseXml(dir.Read("all.html")).error, "");
  run = RunZykInfo(dir, {"--map", "near.svg", "--around", "100", "--depth", "2", "BENCH"});
  ASSERT_EQ(run.status, 0) << run.errors;
  XmlTree near = ParseXml(dir.Read("near.svg"));
  ASSERT_EQ(near.error, "");
  size_t rooms = near.Find("g", "class", "room").size();
  EXPECT_EQ(near.Find("g", "id", "room-100").size(), 1u);
  // The lower bound shows that the walk went beyond room 100 itself, the upper one that the depth
  // cut most of the game away.
  EXPECT_GT(rooms, 3u);
  EXPECT_LT(rooms, game.nodes.size() / 2);
  // Grey stubs leave the drawn part; their labels, as all others, stay clear.
  EXPECT_FALSE(near.Find("path", "data-target", "offstage").empty());
  ExpectNothingUnderABox(ReadPicture(near));
}

}  // namespace
}  // namespace zyk
