/*
 * Builds the map graph from the decoded nodes in two passes: one counts rooms and exits to size
 * the vectors, the next fills them. Each node that is not a default one becomes a room and at once
 * appends its own exits, so exits stay grouped by room in node order. The starting nodes come
 * last, from the locations of the player items. Titles are views into the game's messages, not
 * copies.
 */
#include "inspector/map_of_game.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "inspector/item_chains.h"
#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

constexpr uint16_t kLightBit = 1;  // NodeFlags0 bit 0

bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

void AddExits(const NodeRecord& node, MapGraph& graph) {
  for (bool pExit : {false, true}) {
    for (int d = 1; d <= kDirections; ++d) {
      int value = pExit ? node.PExit(d) : node.Exit(d);
      // Values outside 1..kHighestNode make no exit. The counting loop in MapOfGame applies the
      // same test, so the space it reserves matches what is added here.
      if (!IsNodeNumber(value)) continue;
      bool starred = pExit ? node.PExitStarred(d) : node.ExitStarred(d);
      graph.exits.push_back(MapExit{node.number, value, d, pExit, starred});
    }
  }
}

}  // namespace

std::string NodeTitle(const GameData& game, const NodeRecord& node) {
  return std::string(NodeTitleLine(game, node));
}

std::string_view NodeTitleLine(const GameData& game, const NodeRecord& node) {
  for (int k = 0; k < 2; ++k) {
    const Message* message = game.FindMessage(node.Message(k));
    if (node.Message(k) != 0 && message != nullptr && !message->lines.empty()) {
      return message->lines.front();
    }
  }
  return "";
}

MapGraph MapOfGame(const GameData& game) {
  MapGraph graph;
  // Room for every room and exit at once: the vectors of a big map are not grown step by step.
  size_t rooms = 0;
  size_t exits = 0;
  for (const NodeRecord& node : game.nodes) {
    if (node.isDefault) continue;
    ++rooms;
    for (int d = 1; d <= kDirections; ++d) {
      exits += (IsNodeNumber(node.Exit(d)) ? 1 : 0) + (IsNodeNumber(node.PExit(d)) ? 1 : 0);
    }
  }
  graph.rooms.reserve(rooms);
  graph.exits.reserve(exits);
  // Rooms share a few combinations of flags: the text of each is made once.
  std::unordered_map<uint32_t, std::string> flagTexts;
  for (const NodeRecord& node : game.nodes) {
    if (node.isDefault) continue;
    MapRoom& room = graph.rooms.emplace_back();
    room.number = node.number;
    room.title = NodeTitleLine(game, node);
    // Both flag words form one key, the second in the upper bits: Flags(0) = 1 and Flags(1) = 2
    // give 0x20001. NodeFlagText runs just for a key not met before.
    auto [flags, added] = flagTexts.try_emplace(node.Flags(0) | uint32_t{node.Flags(1)} << 16);
    if (added) flags->second = NodeFlagText(node);
    room.flags = flags->second;
    room.itemCount = static_cast<int>(NodeItemCount(game, node));
    room.light = (node.Flags(0) & kLightBit) != 0;
    AddExits(node, graph);
  }
  for (int player : Players(game).items) {
    const ItemRecord* item = game.Item(player);
    if (item == nullptr || !IsNodeNumber(item->Location())) continue;
    int start = item->Location();
    // Players who share a node give one start, kept at the place of the first of them.
    if (std::find(graph.starts.begin(), graph.starts.end(), start) == graph.starts.end()) {
      graph.starts.push_back(start);
    }
  }
  return graph;
}

}  // namespace zyk::inspector
