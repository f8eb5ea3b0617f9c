// The map picture's SVG: well-formed, one room element per room, one path per drawn exit with
// its endpoints, lines that follow the compass, and the same bytes for the same graph.
#include "inspector/svg_map.h"

#include <gtest/gtest.h>

#include "inspector/dot_map.h"
#include "support/xml_tree.h"

namespace zyk::inspector {
namespace {

using zyk::testing::ParseXml;
using zyk::testing::XmlTree;

// The tests below find exits by their place in this list and count the drawn paths, so a new exit
// changes the expected count and, unless it is added last, the indexes.
MapGraph SmallGraph() {
  MapGraph graph;
  // The titles carry an ampersand and angle brackets for the escaping, and the single byte E9 for
  // the change to UTF-8. The letter t is no hex digit, so the escape before it ends there.
  graph.rooms = {{1, "You are in a sunny clearing & <glade>", "LIGHT FOREST", 2, true},
                 {2, "Cave mouth \xE9t\xE9", {}, 0, false},
                 {3, "Vault", {}, 1, false}};
  graph.exits = {{1, 2, 1, false, false},                           // N, back by 2 S
                 {1, 3, 9, false, true},                            // SE, starred, one-way
                 {1, 7, 3, false, false},                           // E to a node without a room
                 {2, 1, 2, false, false}, {2, 3, 6, false, false},  // D
                 {3, 1, 1, true, false}};                           // PN
  graph.starts = {1};
  return graph;
}

TEST(SvgMapTest, RoomsAndExitsCanBeFoundAndTextsAreEscaped) {
  MapGraph graph = SmallGraph();
  std::string svg = SvgMap(graph, LayOutMap(graph), SvgOptions{});
  XmlTree tree = ParseXml(svg);
  ASSERT_EQ(tree.error, "") << svg;
  for (int n : {1, 2, 3}) {
    auto rooms = tree.Find("g", "id", "room-" + std::to_string(n));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]->Attribute("class"), "room");
  }
  auto exits = tree.Find("path", "class", "exit");
  ASSERT_EQ(exits.size(), 5u);  // 2 S is drawn by 1 N
  EXPECT_EQ(exits[0]->Attribute("data-dir"), "N");
  EXPECT_EQ(exits[0]->Attribute("data-back"), "S");
  EXPECT_EQ(exits[0]->Attribute("data-shape"), "straight");
  // A two-way pair shares one line without an arrowhead; the one-way exit checked next must have
  // one.
  EXPECT_FALSE(exits[0]->Has("marker-end"));
  EXPECT_EQ(exits[1]->Attribute("data-star"), "1");
  EXPECT_EQ(exits[1]->Attribute("marker-end"), "url(#arrow)");
  // The path keeps the number 7 although the graph has no such room, and its target is marked as
  // missing.
  EXPECT_EQ(exits[2]->Attribute("data-to"), "7");
  EXPECT_EQ(exits[2]->Attribute("data-target"), "missing");
  EXPECT_EQ(exits[3]->Attribute("data-dir"), "D");
  EXPECT_EQ(exits[3]->Attribute("data-shape"), "bent");  // room 3 is not below room 2
  EXPECT_EQ(exits[4]->Attribute("data-dir"), "PN");
  EXPECT_NE(svg.find("sunny clearing &amp; &lt;glade&gt;"), std::string::npos);
  EXPECT_NE(svg.find("Cave mouth \xC3\xA9t\xC3\xA9"), std::string::npos);
}

TEST(SvgMapTest, CompassLinesRunBetweenTheFacingSidesOfNeighbours) {
  MapGraph graph = SmallGraph();
  MapLayout layout = LayOutMap(graph);
  XmlTree tree = ParseXml(SvgMap(graph, layout, SvgOptions{}));
  auto north = tree.Find("path", "data-dir", "N");
  ASSERT_EQ(north.size(), 1u);
  // The cells are indexed by a room's place in the list, not by its number, so cells[0] belongs to
  // room 1.
  MapPoint one = RoomCentre(layout.cells[0]);
  MapPoint two = RoomCentre(layout.cells[1]);
  EXPECT_EQ(two.x, one.x);
  EXPECT_LT(two.y, one.y);
  // In SVG y grows downwards: the line leaves room 1 at its upper side, 37 above the centre, and
  // ends at the lower side of room 2, 37 below its centre. The 37 is written out here, so it must
  // follow a change in where lines meet the rooms.
  EXPECT_EQ(north[0]->Attribute("d"), "M" + std::to_string(one.x) + "," +
                                          std::to_string(one.y - 37) + " L" +
                                          std::to_string(two.x) + "," + std::to_string(two.y + 37));
}

TEST(SvgMapTest, LinksToTheIndexPageOnlyWhenAsked) {
  MapGraph graph = SmallGraph();
  MapLayout layout = LayOutMap(graph);
  std::string plain = SvgMap(graph, layout, SvgOptions{});
  // With these two switches the text starts at the svg element, without the XML declaration, and
  // carries links. The default options give the reverse of both.
  std::string linked = SvgMap(graph, layout, SvgOptions{false, true});
  EXPECT_EQ(plain.find("href"), std::string::npos);
  EXPECT_EQ(plain.rfind("<?xml", 0), 0u);
  EXPECT_EQ(linked.rfind("<svg", 0), 0u);
  XmlTree tree = ParseXml(linked);
  ASSERT_EQ(tree.error, "");
  EXPECT_EQ(tree.Find("a", "href", "#node-1").size(), 2u);  // the room and the PN label
  EXPECT_TRUE(tree.Find("a", "href", "#node-7").empty());   // no link to a missing node
}

TEST(SvgMapTest, SameGraphGivesTheSameBytes) {
  MapGraph graph = SmallGraph();
  // The layout is computed anew for each side, so an order that varied in LayOutMap or in SvgMap
  // would show here.
  EXPECT_EQ(SvgMap(graph, LayOutMap(graph), SvgOptions{}),
            SvgMap(graph, LayOutMap(graph), SvgOptions{}));
  EXPECT_EQ(DotMap(graph, LayOutMap(graph)), DotMap(graph, LayOutMap(graph)));
}

TEST(DotMapTest, PinsEveryRoomAndNamesEveryDrawnExit) {
  MapGraph graph = SmallGraph();
  std::string dot = DotMap(graph, LayOutMap(graph));
  EXPECT_EQ(dot.rfind("digraph map {", 0), 0u);
  // The doubled backslash puts a backslash and an n into the DOT text, where Graphviz breaks the
  // label. N/S with dir=none is the two-way pair, the dashed edge is the starred exit, and label 7
  // stands for the target without a room.
  for (const char* text :
       {"n1 [label=\"1\\nYou are in a sunny", "n2 [label=\"2\\nCave mouth \xC3\xA9",
        "n1 -> n2 [label=\"N/S\", dir=none]", "n1 -> n3 [label=\"SE\", style=dashed",
        "n2 -> n3 [label=\"D\"", "n3 -> n1 [label=\"PN\"", "label=\"7\""}) {
    EXPECT_NE(dot.find(text), std::string::npos) << text << "\n" << dot;
  }
  // 2 S is already part of the N/S edge; an edge of its own would draw the pair twice.
  EXPECT_EQ(dot.find("n2 -> n1"), std::string::npos);
}

}  // namespace
}  // namespace zyk::inspector
