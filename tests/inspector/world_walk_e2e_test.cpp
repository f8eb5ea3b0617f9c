// zykinfo --walk, --walk-check and --route: the example game's kept walk, a changed world
// found at its line, shortest paths against a breadth-first search of the test's own, damaged
// worlds and bad commands, and the walk at a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"
#include "inspector_fixture.h"
#include "support/run_zyk.h"
#include "support/terminal_zyk.h"

namespace zyk {
namespace {

using testing::CompileDataFile;
using testing::ExampleDataFile;
using testing::ReadExample;
using testing::RunZykInfo;
using testing::TempDir;

// The index is the direction number that Exit and PExit take, 1 to 12; slot 0 is a filler.
constexpr const char* kDirectionNames[] = {"",   "N",  "S",  "E",  "W",  "U", "D",
                                           "NE", "NW", "SE", "SW", "EN", "EX"};

class WalkTest : public ::testing::Test {
 protected:
  // Each test gets its own copies, so a test may overwrite the world or the kept transcript.
  void SetUp() override {
    dir.Write("cave.dat", ExampleDataFile());
    dir.Write("CAVE.ROUTE", ReadExample("CAVE.ROUTE"));
    dir.Write("CAVE.ROUTE.out", ReadExample("CAVE.ROUTE.out"));
  }
  TempDir dir;
};

TEST_F(WalkTest, KeptWalkOfTheExampleMatchesAndAChangedWorldIsFoundAtItsLine) {
  testing::ZykRun run = RunZykInfo(dir, {"--walk-check", "CAVE.ROUTE", "cave"});
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("CAVE.ROUTE.out: the walk matches"), std::string::npos);
  // The piped walk writes the same transcript, without prompts.
  std::string kept = ReadExample("CAVE.ROUTE.out");
  std::string plain;
  for (char c : kept) {
    // The kept transcript has CR LF line ends where the piped output has plain LF, so the CRs go
    // before the comparison.
    if (c != '\r') plain += c;
  }
  testing::ZykRun piped =
      testing::RunProgram(ZYKINFO_BINARY, dir, {"--walk", "cave"}, ReadExample("CAVE.ROUTE"));
  EXPECT_EQ(piped.output, plain);
  EXPECT_EQ(piped.output.find("WALK>"), std::string::npos);

  // The passage loses its way east: the hall is no longer where the route goes.
  std::string source = ReadExample("CAVE.FNS");
  size_t exit = source.find("U = 2 E = 5 ;");
  ASSERT_NE(exit, std::string::npos);
  // 13 is the length of the text searched for above, so the exit E disappears and the rest of the
  // source stays as it was.
  source.replace(exit, 13, "U = 2 ;");
  dir.Write("cave.dat", CompileDataFile(source, ReadExample("CAVE.TXT")));
  run = RunZykInfo(dir, {"--walk-check", "CAVE.ROUTE", "cave"});
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(plain);
  std::string line;
  int number = 0;
  const std::string eastToTheHall =
      "  E   5  You are in a great hall of dripping stone. A dark shaft leads down.";
  while (std::getline(lines, line) && line != eastToTheHall) ++number;
  EXPECT_NE(
      run.output.find("CAVE.ROUTE.out:" + std::to_string(number + 1) + ": expected '" + line + "'"),
      std::string::npos)
      << run.output;

  // --update approves the changed world.
  run = RunZykInfo(dir, {"--walk-check", "CAVE.ROUTE", "--update", "cave"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The transcript must really have been rewritten; otherwise the passing check below would not
  // show that the update took effect.
  EXPECT_NE(dir.Read("CAVE.ROUTE.out"), kept);
  EXPECT_EQ(RunZykInfo(dir, {"--walk-check", "CAVE.ROUTE", "cave"}).status, 0);
}

// The length of the shortest exit path by a plain breadth-first search, or -1.
int Distance(const inspector::GameData& game, int from, int to) {
  // Also serves as the set of visited nodes. A node gets its distance when it is first queued, and
  // the queue runs in order of distance, so that first value is the smallest.
  std::map<int, int> distance{{from, 0}};
  std::deque<int> queue{from};
  while (!queue.empty()) {
    int node = queue.front();
    queue.pop_front();
    // Tested on leaving the queue, so a route from a node to itself has length 0. The start must
    // have a record, because it is dereferenced below without a check.
    if (node == to) return distance[node];
    const inspector::NodeRecord* record = game.Node(node);
    for (int d = 1; d <= 12; ++d) {
      // Ordinary and P exits count alike, each as one step.
      for (int next : {static_cast<int>(record->Exit(d)), static_cast<int>(record->PExit(d))}) {
        // An exit value is a step only if it names a node with a record; that drops the values
        // that stand for no way through.
        if (game.Node(next) == nullptr || distance.count(next) != 0) continue;
        distance[next] = distance[node] + 1;
        queue.push_back(next);
      }
    }
  }
  return -1;
}

// Checks zykinfo's route from `from` to `to`: each step an exit of the node it leaves, the
// last at `to`, and no longer than the search finds.
void ExpectShortestRoute(const TempDir& dir, const std::string& game,
                         const inspector::GameData& decoded, int from, int to) {
  testing::ZykRun run =
      RunZykInfo(dir, {"--route", std::to_string(from), std::to_string(to), game});
  int expected = Distance(decoded, from, to);
  // With no path in the test's own search, zykinfo must say so and return 1; there are no steps to
  // follow then.
  if (expected < 0) {
    EXPECT_EQ(run.status, 1) << from << " " << to;
    EXPECT_NE(run.output.find("There is no exit path"), std::string::npos);
    return;
  }
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  std::istringstream lines(run.output);
  std::string line;
  // The first line is the heading; the steps follow, one to a line, as direction and node.
  std::getline(lines, line);
  int steps = 0, at = from;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string direction;
    int node = 0;
    words >> direction >> node;
    // A leading P marks a P exit: PN is looked up as N through PExit. No plain direction name
    // starts with P, so the two cannot be confused.
    bool pExit = direction.size() > 1 && direction[0] == 'P' && direction != "P";
    std::string plain = pExit ? direction.substr(1) : direction;
    int d = 1;
    while (d <= 12 && plain != kDirectionNames[d]) ++d;
    // An unknown name leaves d at 13, which must not reach Exit or PExit.
    ASSERT_LE(d, 12) << line;
    const inspector::NodeRecord* record = decoded.Node(at);
    EXPECT_EQ(pExit ? record->PExit(d) : record->Exit(d), node) << line;
    at = node;
    ++steps;
  }
  EXPECT_EQ(at, to);
  // Compares the length and not the nodes, as several shortest routes may exist.
  EXPECT_EQ(steps, expected) << from << " " << to;
}

TEST_F(WalkTest, RouteIsAShortestExitPath) {
  inspector::GameData cave = inspector::DecodeDataFile(ExampleDataFile());
  // The last pair starts at its goal, so only the heading may be printed and no steps.
  for (auto [from, to] : {std::pair{1, 6}, {6, 3}, {3, 3}}) {
    ExpectShortestRoute(dir, "cave", cave, from, to);
  }
  // From the source: 1 goes N to 2, 2 goes D to 4, 4 goes E to 5 and 5 goes D to 6.
  testing::ZykRun run = RunZykInfo(dir, {"--route", "1", "6", "cave"});
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
            "Route to node 6 from node 1 (4 exits): N D E D");
}

TEST(WalkOfGeneratedGameTest, RoutesAgreeWithABreadthFirstSearch) {
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  TempDir dir;
  testing::CompileGeneratedGame(dir, 0.05);
  inspector::GameData game = inspector::DecodeDataFile(dir.Read("BENCH.DAT"));
  int last = static_cast<int>(game.nodes.size());
  for (int k = 0; k < 12; ++k) {
    // Spreads fixed pairs over the map, the same on each run. With 100 nodes, k = 1 gives 1 + 37 =
    // 38 and 1 + 148 % 100 = 49. The results lie in 1 to last, which relies on the nodes being
    // numbered without gaps.
    ExpectShortestRoute(dir, "BENCH", game, 1 + (k * 37) % last, 1 + (k * 131 + 17) % last);
  }
}

TEST_F(WalkTest, DamagedWorldsAndBadCommandsGetAClearLine) {
  // Node 1 leads to a node without a record and loops back to itself; node 3 names a
  // message without text and no exit reaches it.
  dir.Write("maze.dat", CompileDataFile("DEFINE MAP\n1 N = 2 E = 9 W = 1 ;\n2 S = 1 ;\n"
                                        "3 MESSAGE(0) = 40 ;\nDEFINE ITEMS ;\n"
                                        "ME YOURSELF 1 PLAYER LOCATION = 1 ;\n",
                                        "1,Start.\n"));
  struct Case {
    std::string input;
    std::string shown;
  };
  // Each input is a new walk from node 1. In the second case W loops back to node 1 twice, so two
  // backs undo the moves and the third has none left. The go to node 3 works although no exit
  // leads there.
  const Case cases[] = {
      {"e\n", "The exit E leads to node 9, which has no record."},
      {"w\nw\nback\nback\nback\n", "There is nowhere to go back to."},
      {"sw\n", "There is no exit SW here."},
      {"go 3\n", "MESSAGE(0) 40: (no text)"},
      {"route 3\n", "There is no exit path to node 3 from node 1."},
      {"go 77\n", "Node 77 has no record."},
      {"go\n", "Go needs a node number 1..8191."},
      {"dance\n", "Unknown command 'dance' (type help for the commands)."},
      {std::string(300, 'n') + "\n", "Unknown command 'nnnn"},  // the console keeps 126
      {"n\nquit\ns\n", "You go N."},
  };
  // A refused command is an answer within the walk and not a failure, so the status stays 0.
  for (const Case& c : cases) {
    testing::ZykRun run = testing::RunProgram(ZYKINFO_BINARY, dir, {"--walk", "maze"}, c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.input << run.output;
  }
  // A route file's lines come whole: a long one is left out with a line.
  dir.Write("LONG.ROUTE", std::string(300, 'n') + "\nn\n");
  // With --update the transcript is written from this walk, so no kept one is needed beforehand.
  ASSERT_EQ(RunZykInfo(dir, {"--walk-check", "LONG.ROUTE", "--update", "maze"}).status, 0);
  EXPECT_NE(dir.Read("LONG.ROUTE.out").find("That line is too long"), std::string::npos);
  // The long line costs only itself: the n after it is still carried out.
  EXPECT_NE(dir.Read("LONG.ROUTE.out").find("You go N."), std::string::npos);
  // quit ends the walk: the S after it is not read.
  testing::ZykRun quit =
      testing::RunProgram(ZYKINFO_BINARY, dir, {"--walk", "maze"}, "n\nquit\ns\n");
  // Node 2 does have an exit S, so the move would have shown if the walk had read on.
  EXPECT_EQ(quit.output.find("You go S."), std::string::npos);
  EXPECT_EQ(RunZykInfo(dir, {"--route", "1", "3", "maze"}).status, 1);

  struct BadLine {
    std::vector<std::string> args;
    std::string message;
  };
  // These are refused before a walk or route starts, with status 2. Node 0 is outside the range
  // and node 77 is inside it but has no record, and each gets its own message.
  const BadLine bad[] = {
      {{"--walk", "--at", "0", "cave"}, "option --at needs a node number 1..8191"},
      {{"--walk", "--at", "77", "cave"}, "node 77 has no record"},
      {{"--route", "1", "cave"}, "option --route needs a node number"},
      {{"--route", "1", "99", "cave"}, "node 99 has no record"},
      {{"--at", "2", "cave"}, "option --at goes with --walk or --walk-check"},
      {{"--update", "cave"}, "option --update goes with --walk-check"},
      {{"--walk-check", "cave"}, "option --walk-check needs route files"},
      {{"--walk-check", "NONE.ROUTE", "cave"}, "cannot open NONE.ROUTE"},
      {{"--walk", "--route", "1", "2", "cave"}, "go one at a time"},
  };
  for (const BadLine& b : bad) {
    testing::ZykRun run = RunZykInfo(dir, b.args);
    EXPECT_EQ(run.status, 2) << b.message;
    EXPECT_NE(run.errors.find(b.message), std::string::npos) << run.errors;
  }
}

TEST_F(WalkTest, AtATerminalTheWalkPromptsAndUpRecallsTheLastCommand) {
  // Without a line editor the Up key recalls nothing, so there is nothing to test.
  if (std::string(ZYK_LINE_EDITOR).empty()) GTEST_SKIP() << "built without line editing";
  testing::TerminalZyk session(dir, {"--walk", "cave"}, {}, ZYKINFO_BINARY);
  ASSERT_TRUE(session.WaitFor("WALK> "));
  session.Type("n\r");
  // Waits for one more prompt after each command, so the next keys are typed only when the walk is
  // ready for them.
  ASSERT_TRUE(session.WaitFor("WALK> ", 2));
  session.Type("s\r");
  ASSERT_TRUE(session.WaitFor("WALK> ", 3));
  // The history then holds n and s: the first Up shows s, the second n. The s before has led back
  // to node 1, so N can be taken again.
  session.Type("\x1b[A\x1b[A\r");  // Up twice: "n" again
  ASSERT_TRUE(session.WaitFor("WALK> ", 4));
  // Counts the walk's answers and not the typed letters, so the recalled command must have been
  // carried out.
  EXPECT_EQ(session.Count("You go N."), 2) << session.output();
  session.Type("quit\r");
  EXPECT_EQ(session.Wait(), 0);
}

}  // namespace
}  // namespace zyk
