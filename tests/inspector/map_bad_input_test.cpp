// The map, the index page and the walk of damaged data files: whatever the decoder could read
// is drawn, the SVG and the page stay well-formed, with a room element per drawn room, and a
// walk along every exit ends.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "inspector/data_file_decoder.h"
#include "inspector/dot_map.h"
#include "inspector/html_index.h"
#include "inspector/map_layout.h"
#include "inspector/map_of_game.h"
#include "inspector/svg_map.h"
#include "inspector/world_walk.h"
#include "inspector_fixture.h"
#include "support/xml_tree.h"

namespace zyk::inspector {
namespace {

class ScriptedWalk : public WalkInput {
 public:
  explicit ScriptedWalk(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool ReadCommand(std::string& line) override {
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// Walks every exit of the starting node and of the node each one leads to, and asks for a
// route to every node.
void ExpectWalkEnds(const GameData& game, const std::string& what) {
  int start = StartNode(game);
  if (!HasNode(game, start)) return;
  std::vector<std::string> lines = {"look", "exits", "items", "help", "up", "go 8191"};
  for (const char* direction :
       {"N", "S", "E", "W", "U", "D", "NE", "NW", "SE", "SW", "EN", "EX", "PN", "PD", "PEX"}) {
    lines.insert(lines.end(), {direction, direction, "back", "back"});
  }
  for (size_t n = 1; n <= game.nodes.size(); ++n) {
    lines.push_back("route " + std::to_string(n));
    (void)ShortestRoute(game, start, static_cast<int>(n));
  }
  std::string transcript;
  StringSink sink(transcript);
  ScriptedWalk input(lines);
  Walk(game, start, input, sink);
  EXPECT_NE(transcript.find("Node "), std::string::npos) << what;
}

void ExpectWellFormedOutputs(const std::string& bytes, const std::string& what) {
  GameData game = DecodeDataFile(bytes);
  MapGraph graph = MapOfGame(game);
  MapLayout layout = LayOutMap(graph);
  testing::XmlTree svg = testing::ParseXml(SvgMap(graph, layout, SvgOptions{}));
  ASSERT_EQ(svg.error, "") << what;
  EXPECT_EQ(svg.Find("g", "class", "room").size(), graph.rooms.size()) << what;
  EXPECT_FALSE(DotMap(graph, layout).empty());
  testing::XmlTree page = testing::ParseXml(IndexPage("BAD.DAT", game, graph, layout));
  ASSERT_EQ(page.error, "") << what;
  size_t rows = 0;
  for (const testing::XmlElement* row : page.Find("tr")) {
    rows += row->Attribute("id").rfind("node-", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(rows, game.nodes.size()) << what;
  ExpectWalkEnds(game, what);
}

TEST(MapOfDamagedFilesTest, TruncatedFilesGiveWellFormedPictures) {
  std::string file = testing::ExampleDataFile();
  for (size_t length : {size_t{0}, size_t{1}, size_t{84}, size_t{300}, size_t{700}, size_t{2000},
                        file.size() / 2, file.size() - 1}) {
    ExpectWellFormedOutputs(file.substr(0, length), "cut to " + std::to_string(length));
  }
}

TEST(MapOfDamagedFilesTest, FlippedBytesGiveWellFormedPictures) {
  std::string file = testing::ExampleDataFile();
  std::mt19937 random(16);
  for (int round = 0; round < 60; ++round) {
    std::string damaged = file;
    for (int flip = 0; flip < 8; ++flip) {
      size_t at = random() % damaged.size();
      damaged[at] = static_cast<char>(random() & 0xFF);
    }
    ExpectWellFormedOutputs(damaged, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace zyk::inspector
