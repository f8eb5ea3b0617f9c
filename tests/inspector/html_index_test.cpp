// The index page of a game with faults: the problems link to the nodes and items they are
// about, the map shows the exit to a missing node as a warning stub, and the texts that the
// game holds are escaped.
#include "inspector/html_index.h"

#include <gtest/gtest.h>

#include "inspector/map_of_game.h"
#include "inspector_fixture.h"
#include "support/xml_tree.h"

namespace zyk::inspector {
namespace {

constexpr const char* kSource =
    "DEFINE MAP\n"
    "1 LIGHT MESSAGE(0) = 1 N = 2 E = 9 ;\n"
    "2 MESSAGE(0) = 2 S = 1 ;\n"
    "4 MESSAGE(0) = 3 ;\n"
    "DEFINE ITEMS ;\n"
    "ME YOURSELF 1 PLAYER LOCATION = 1 ;\n"
    "BOX 2 LOCATION = 4 DESCRIPTION = 7 ;\n";
constexpr const char* kText = "1,A <glade> & a \"path\"\r\n2,A cave\r\n3,Alone\r\n";

TEST(IndexPageTest, ProblemsLinkToWhatTheyAreAboutAndTextsAreEscaped) {
  GameData game = DecodeDataFile(testing::CompileDataFile(kSource, kText));
  MapGraph graph = MapOfGame(game);
  std::string page = IndexPage("FAULTY.DAT", game, graph, LayOutMap(graph));
  testing::XmlTree tree = testing::ParseXml(page);
  ASSERT_EQ(tree.error, "") << page;

  // Node 3 is a default record: a row, but no room; the exit to 9 is a warning stub.
  EXPECT_EQ(tree.Find("tr", "id", "node-3").size(), 1u);
  EXPECT_TRUE(tree.Find("g", "id", "room-3").empty());
  auto stub = tree.Find("path", "data-to", "9");
  ASSERT_EQ(stub.size(), 1u);
  EXPECT_EQ(stub[0]->Attribute("data-target"), "missing");
  EXPECT_EQ(graph.starts, std::vector<int>{1});

  auto problems = tree.Find("section", "id", "problems");
  ASSERT_EQ(problems.size(), 1u);
  const std::string& listed = problems[0]->within;
  EXPECT_NE(listed.find("node 1: "), std::string::npos) << listed;
  EXPECT_NE(listed.find("node 4: "), std::string::npos) << listed;  // no exit reaches it
  EXPECT_NE(listed.find("item #2"), std::string::npos) << listed;   // its description has no text
  bool linksNode4 = false, linksItem2 = false;
  for (const testing::XmlElement* link : tree.Find("a")) {
    if (link->parent < 0 || tree.elements[static_cast<size_t>(link->parent)].name != "li") continue;
    linksNode4 = linksNode4 || link->Attribute("href") == "#node-4";
    linksItem2 = linksItem2 || link->Attribute("href") == "#item-2";
  }
  EXPECT_TRUE(linksNode4);
  EXPECT_TRUE(linksItem2);
  EXPECT_NE(page.find("A &lt;glade&gt; &amp; a &quot;path&quot;"), std::string::npos);
}

}  // namespace
}  // namespace zyk::inspector
