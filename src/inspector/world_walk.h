// The walk through a compiled world: a node's texts, exits and items as the data file holds
// them, moving along exits, back and to any node, and the shortest exit path between nodes.
// No game logic runs: star-marked exits and P-exits are shown as the game's to decide.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/text_sink.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// One exit taken: its direction 1..12, whether of the P table, and the node it leads to.
struct RouteStep {
  int direction = 0;
  bool pExit = false;
  int node = 0;
};

// "N", "PNE".
std::string StepName(const RouteStep& step);

// The shortest exit path from node `from` to node `to` (exits of both tables, to nodes that
// have a record): empty when they are the same node, nothing when `to` cannot be reached.
std::optional<std::vector<RouteStep>> ShortestRoute(const GameData& game, int from, int to);

// Where a walk starts: the first player's node, else the first node with a record; 0 when the
// file has no node.
int StartNode(const GameData& game);

// True when node n has a record in the file.
bool HasNode(const GameData& game, int n);

// Where the walk's commands come from.
class WalkInput {
 public:
  virtual ~WalkInput() = default;
  // The next command line; false at the end of the input.
  virtual bool ReadCommand(std::string& line) = 0;
};

// Shows node `start` and runs commands until "quit" or the end of the input.
void Walk(const GameData& game, int start, WalkInput& input, TextSink& out);

// --route A B: the path as a list of directions and the nodes passed; false (with a line
// saying so) when B cannot be reached from A.
bool WriteRoute(const GameData& game, int from, int to, TextSink& out);

}  // namespace zyk::inspector
