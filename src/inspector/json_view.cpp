#include "inspector/json_view.h"

#include <nlohmann/json.hpp>

#include "inspector/consistency_check.h"
#include "inspector/item_chains.h"
#include "inspector/record_names.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

using Json = nlohmann::ordered_json;

Json Text(std::string_view bytes) { return Latin1ToUtf8(bytes); }

Json Names(const std::vector<std::string>& names) {
  Json list = Json::array();
  for (const std::string& name : names) list.push_back(name);
  return list;
}

Json Segments(const GameData& game) {
  Json list = Json::array();
  for (const Segment& segment : game.segments) {
    list.push_back({{"name", segment.name},
                    {"offset", segment.offset},
                    {"size", segment.size},
                    {"record_size", segment.recordBytes},
                    {"records", segment.records},
                    {"given_by", segment.fields},
                    {"complete", segment.complete}});
  }
  return list;
}

Json Header(const DataFileHeader& header) {
  return {{"NodesSizeHigh", header.NodesSizeHigh()}, {"ItemRecordCount", header.ItemRecordCount()},
          {"WordsSize", header.WordsSize()},         {"NamesSize", header.NamesSize()},
          {"MenuSize", header.MenuSize()},           {"ItemsFill", header.ItemsFill()},
          {"IndexSize", header.IndexSize()},         {"NodesSizeLow", header.NodesSizeLow()},
          {"TextSizeLow", header.TextSizeLow()},     {"TextSizeHigh", header.TextSizeHigh()}};
}

Json Parameters(const GameParameters& parameters) {
  using namespace parameter_word;
  return {{"prompt", Text(parameters.Prompt())},
          {"switches", Names(ParameterSwitchNames(parameters.Switches()))},
          {"status_line", parameters.StatusLine()},
          {"time", parameters.Word(kTime)},
          {"day", parameters.Word(kDay)},
          {"season", SeasonName(parameters.Word(kSeason))},
          {"weather", WeatherName(parameters.Word(kWeather))},
          {"highest_node", parameters.Word(parameter_word::kHighestNode)},
          {"highest_item_defined", parameters.Word(kHighestItemDefined)},
          {"deaths", parameters.Word(kDeaths)},
          {"items", parameters.Word(kItems)},
          {"stack", parameters.Word(kStack)},
          {"interval", parameters.Word(kInterval)},
          {"scoring", parameters.scoring},
          {"words", parameters.words}};
}

Json ChainItems(const Chain& chain) {
  Json list = Json::array();
  for (int n : chain.items) list.push_back(n);
  return list;
}

Json Node(const GameData& game, const NodeRecord& node) {
  static constexpr int kWordOf[] = {0, 0, 4, 5, 14, 7, 8, 9, 10, 11, 16, 17, 1, 15};
  Json attributes = Json::object();
  for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
    attributes[std::string(keywords::NodeAttributeNames.Name(a))] = node.Word(kWordOf[a]);
  }
  Json exits = Json::object();
  Json pexits = Json::object();
  Json starred = Json::array();
  Json pstarred = Json::array();
  for (int d = 1; d <= kDirections; ++d) {
    exits[DirectionName(d)] = node.Exit(d);
    pexits["P" + DirectionName(d)] = node.PExit(d);
    if (node.ExitStarred(d)) starred.push_back(DirectionName(d));
    if (node.PExitStarred(d)) pstarred.push_back("P" + DirectionName(d));
  }
  return {{"number", node.number},
          {"default", node.isDefault},
          {"flags", Names(NodeFlagNames(node))},
          {"attributes", attributes},
          {"exits", exits},
          {"starred_exits", starred},
          {"pexits", pexits},
          {"starred_pexits", pstarred},
          {"items", ChainItems(NodeItems(game, node))},
          {"messages", {node.Message(0), node.Message(1)}}};
}

Json Item(const GameData& game, const ItemRecord& item) {
  Json related = Json::object();
  for (size_t r = 0; r < kRelations.size(); ++r) {
    Chain chain = RelatedItems(game, item, r);
    if (!chain.items.empty()) related[kRelations[r].name] = ChainItems(chain);
  }
  Json entry = {{"number", item.number},
                {"name", Text(item.name)},
                {"location", item.Location()},
                {"pointer", item.Pointer()},
                {"next_item", item.NextItem()},
                {"spare", item.spare},
                {"player", item.IsPlayer()},
                {"flags", Names(ItemFlagNames(item))},
                {"attributes", Names(ItemAttributeTexts(item))},
                {"related", related},
                {"words", item.words}};
  if (int description = item.DescriptionMessage(); description > 0) {
    entry["description_message"] = description;
  }
  return entry;
}

Json Words(const GameData& game) {
  Json list = Json::array();
  for (const WordEntry& entry : game.words) {
    list.push_back({{"word", Text(entry.word)},
                    {"value", entry.value},
                    {"bits", entry.bits},
                    {"modifiers", Names(WordModifierNames(entry.bits))},
                    {"record", entry.record}});
  }
  return list;
}

Json Messages(const GameData& game) {
  Json list = Json::array();
  for (const Message& message : game.messages) {
    list.push_back({{"number", message.number}, {"text", Text(message.Text())}});
  }
  return list;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::string JsonDocument(const GameData& game) {
  Json document;
  document["file_size"] = game.fileSize;
  document["data_file"] = game.isDataFile;
  document["scrambled"] = game.scrambled;
  document["segments"] = Segments(game);
  document["header"] = Header(game.header);
  document["parameters"] = Parameters(game.parameters);
  Json nodes = Json::array();
  for (const NodeRecord& node : game.nodes) nodes.push_back(Node(game, node));
  document["nodes"] = nodes;
  document["words"] = Words(game);
  Json items = Json::array();
  for (const ItemRecord& item : game.items) items.push_back(Item(game, item));
  document["items"] = items;
  document["players"] = ChainItems(Players(game));
  Json menu = Json::array();
  for (const MenuEntry& entry : game.menu) menu.push_back(entry.values);
  document["menu"] = menu;
  document["messages"] = Messages(game);
  document["first_text_record"] = game.firstTextRecord;
  document["problems"] = Names(CheckDataFile(game));
  return document.dump(2);
}

void WriteJson(Console& console, const GameData& game) {
  console.WriteLine(JsonDocument(game));
}

}  // namespace zyk::inspector
