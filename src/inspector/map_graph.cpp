/*
 * Finds rooms by node number, tells what an exit's number leads to, cuts out the part of a map
 * around one room, and shortens text at blanks. The number lookups are binary searches, so a
 * graph's rooms must ascend by number and its offstage list must be sorted. AroundRoom keeps both
 * orders in the graph it builds, so the same lookups work on the result.
 */
#include "inspector/map_graph.h"

#include <algorithm>
#include <deque>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {
namespace {

bool Contains(const std::vector<int>& sorted, int number) {
  return std::binary_search(sorted.begin(), sorted.end(), number);
}

// Room indexes within `depth` steps of `centre`, ascending.
std::vector<int> RoomsWithin(const MapGraph& graph, int centre, int depth) {
  // Exits count as steps both ways, so a room that merely leads to the centre is reached too.
  std::vector<std::vector<int>> neighbours(graph.rooms.size());
  for (const MapExit& exit : graph.exits) {
    int from = graph.RoomIndex(exit.from);
    int to = graph.RoomIndex(exit.to);
    if (from < 0 || to < 0) continue;
    neighbours[static_cast<size_t>(from)].push_back(to);
    neighbours[static_cast<size_t>(to)].push_back(from);
  }
  std::vector<int> distance(graph.rooms.size(), -1);
  std::deque<int> queue;
  int start = graph.RoomIndex(centre);
  // The centre must be a room, or the index would be -1; AroundRoom checks this before calling.
  distance[static_cast<size_t>(start)] = 0;
  queue.push_back(start);
  std::vector<int> reached;
  // Breadth first: a distance is set when a room is queued, so no room is queued twice and each
  // gets its shortest distance.
  while (!queue.empty()) {
    int room = queue.front();
    queue.pop_front();
    reached.push_back(room);
    int next = distance[static_cast<size_t>(room)] + 1;
    if (next > depth) continue;
    for (int other : neighbours[static_cast<size_t>(room)]) {
      if (distance[static_cast<size_t>(other)] >= 0) continue;
      distance[static_cast<size_t>(other)] = next;
      queue.push_back(other);
    }
  }
  std::sort(reached.begin(), reached.end());
  return reached;
}

}  // namespace

std::string FirstWords(std::string_view text, size_t limit) {
  return std::string(FirstWordsOf(text, limit));
}

std::string_view FirstWordsOf(std::string_view text, size_t limit) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  text.remove_prefix(begin);
  size_t end = text.find_last_not_of(' ');
  text = text.substr(0, end + 1);
  if (text.size() <= limit) return text;
  // The search includes the position at the limit, so a word ending exactly there is kept: "open
  // door now" gives "open door" at 9, but "open" at 8.
  size_t cut = text.rfind(' ', limit);
  if (cut == std::string_view::npos || cut == 0) return text.substr(0, limit);
  std::string_view words = text.substr(0, cut);
  return words.substr(0, words.find_last_not_of(' ') + 1);
}

int MapGraph::RoomIndex(int number) const {
  // Most games number their nodes from 1 without gaps: room n is then at n - 1.
  size_t guess = static_cast<size_t>(number) - 1;
  if (number >= 1 && guess < rooms.size() && rooms[guess].number == number) {
    return static_cast<int>(guess);
  }
  auto at = std::lower_bound(rooms.begin(), rooms.end(), number,
                             [](const MapRoom& room, int n) { return room.number < n; });
  if (at == rooms.end() || at->number != number) return -1;
  return static_cast<int>(at - rooms.begin());
}

RoomIndexes::RoomIndexes(const MapGraph& graph) {
  int highest = graph.rooms.empty() ? 0 : graph.rooms.back().number;
  // Sized by the last room's number, the highest: rooms 2 and 5 give six slots, with 0 and 1 in
  // slots 2 and 5 and -1 elsewhere.
  index_.assign(static_cast<size_t>(std::max(highest, 0)) + 1, -1);
  for (size_t room = 0; room < graph.rooms.size(); ++room) {
    int number = graph.rooms[room].number;
    if (number >= 0) index_[static_cast<size_t>(number)] = static_cast<int>(room);
  }
}

Target MapGraph::TargetOf(int number) const {
  if (RoomIndex(number) >= 0) return Target::kRoom;
  if (Contains(offstage, number)) return Target::kOffstage;
  return Target::kMissing;
}

MapGraph AroundRoom(const MapGraph& graph, int centre, int depth) {
  MapGraph subset;
  if (graph.RoomIndex(centre) < 0) return subset;
  for (int index : RoomsWithin(graph, centre, std::max(depth, 0))) {
    subset.rooms.push_back(graph.rooms[static_cast<size_t>(index)]);
  }
  std::vector<int> offstage = graph.offstage;
  for (const MapExit& exit : graph.exits) {
    if (subset.RoomIndex(exit.from) < 0) continue;
    subset.exits.push_back(exit);
    // A room left outside the subset is listed as offstage, so that TargetOf doesn't report it as
    // missing.
    if (graph.RoomIndex(exit.to) >= 0 && subset.RoomIndex(exit.to) < 0) {
      offstage.push_back(exit.to);
    }
  }
  // Several exits may lead to the same outside room, and TargetOf needs the list sorted.
  std::sort(offstage.begin(), offstage.end());
  offstage.erase(std::unique(offstage.begin(), offstage.end()), offstage.end());
  subset.offstage = offstage;
  for (int start : graph.starts) {
    if (subset.RoomIndex(start) >= 0) subset.starts.push_back(start);
  }
  return subset;
}

}  // namespace zyk::inspector
