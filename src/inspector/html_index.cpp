#include "inspector/html_index.h"

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "inspector/consistency_check.h"
#include "inspector/item_chains.h"
#include "inspector/map_of_game.h"
#include "inspector/markup_writer.h"
#include "inspector/record_names.h"
#include "inspector/svg_map.h"
#include "inspector/text_views.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

constexpr std::string_view kStyle = R"(
:root{--ink:#222;--muted:#6b6457;--line:#ddd8cc;--paper:#fdfcf8;--accent:#1f5fa8;--bad:#d32f2f}
*{box-sizing:border-box}
body{margin:0;background:var(--paper);color:var(--ink);
font:15px/1.5 'DejaVu Sans',Verdana,Arial,sans-serif}
header{background:#2f3b48;color:#fff;padding:14px 28px}
header h1{margin:0;font-size:22px;font-weight:600}
nav a{color:#cfe0f5;margin-right:16px;text-decoration:none;font-size:14px}
nav a:hover{text-decoration:underline}
main{max-width:1200px;margin:0 auto;padding:8px 28px 60px}
h2{margin:34px 0 10px;padding-bottom:4px;border-bottom:2px solid var(--line);font-size:19px}
h3{margin:22px 0 6px;font-size:16px}
a{color:var(--accent)}
pre{background:#f4f1e8;border:1px solid var(--line);padding:10px 14px;overflow-x:auto;
font:13px/1.45 'DejaVu Sans Mono',Menlo,Consolas,monospace}
.table{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-size:13.5px}
th,td{border-bottom:1px solid var(--line);padding:5px 8px;text-align:left;vertical-align:top;
overflow-wrap:anywhere}
th{background:#efece3;position:sticky;top:0}
tr:target{background:#fff2b3}
li:target{background:#fff2b3}
td.exits a,td.exits span,td.items a{white-space:nowrap}
td.number,th.number{text-align:right;white-space:nowrap;width:1%}
.text{white-space:pre-wrap}
.muted{color:var(--muted)}
.bad{color:var(--bad);font-weight:bold}
.names{font-size:12.5px;color:var(--muted)}
ul.things{list-style:none;padding-left:18px;margin:4px 0}
ul.things li{margin:3px 0}
.map-frame{border:1px solid var(--line);background:#fff;overflow:auto;max-height:85vh}
.map-frame svg{display:block;max-width:100%;height:auto;margin:0 auto}
#full-size:checked ~ .map-frame svg{width:auto;max-width:none}
label.toggle{font-size:13.5px;color:var(--muted);cursor:pointer}
ul.problems li{margin:4px 0}
)";

constexpr const char* kSections[][2] = {{"summary", "Summary"},       {"map", "Map"},
                                        {"rooms", "Rooms"},           {"things", "Things"},
                                        {"vocabulary", "Vocabulary"}, {"menu", "Menu"},
                                        {"messages", "Messages"},     {"problems", "Problems"}};

bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

class PageWriter {
 public:
  PageWriter(const std::string& fileName, const GameData& game, const MapGraph& graph,
             const MapLayout& layout)
      : fileName_(fileName), game_(game), graph_(graph), layout_(layout), w_(out_) {}

  std::string Write() {
    w_.Raw("<!DOCTYPE html>\n").Open("html").Attribute("lang", "en").Raw("\n").Open("head");
    w_.Raw("\n").OpenEmpty("meta").Attribute("charset", "utf-8").Close().Raw("\n");
    w_.OpenEmpty("meta")
        .Attribute("name", "viewport")
        .Attribute("content", "width=device-width, initial-scale=1")
        .Close()
        .Raw("\n");
    w_.Open("title").Text(fileName_).Text(" - game index").Close().Raw("\n");
    w_.Open("style").Raw(kStyle).Close().Raw("\n").Close().Raw("\n");
    w_.Open("body").Raw("\n").Open("header").Element("h1", fileName_).Raw("\n").Open("nav");
    for (const auto& section : kSections) {
      w_.Open("a").Attribute("href", std::string("#") + section[0]).Text(section[1]).Close();
    }
    w_.Close().Close().Raw("\n").Open("main").Raw("\n");
    WriteSummary();
    WriteMap();
    WriteRooms();
    WriteThings();
    WriteVocabulary();
    WriteMenu();
    WriteMessages();
    WriteProblems();
    w_.Close().Raw("\n").Close().Raw("\n").Close().Raw("\n");
    return std::move(out_);
  }

 private:
  void Heading(int section) {
    w_.Open("section").Attribute("id", kSections[section][0]).Raw("\n");
    w_.Element("h2", kSections[section][1]).Raw("\n");
  }
  void EndSection() { w_.Close().Raw("\n"); }

  void NodeLink(int number) {
    w_.Open("a").Attribute("href", "#node-", number).Number(number).Close();
  }
  void MessageLink(int number) {
    w_.Open("a").Attribute("href", "#message-", number).Number(number).Close();
  }
  void Span(std::string_view cls, std::string_view latin1) {
    w_.Open("span").Attribute("class", cls).Text(latin1).Close();
  }

  void WriteSummary() {
    Heading(0);
    std::string summary;
    StringSink sink(summary);
    inspector::WriteSummary(sink, game_);
    w_.Element("pre", summary).Raw("\n");
    EndSection();
  }

  void WriteMap() {
    Heading(1);
    w_.Open("p")
        .Attribute("class", "muted")
        .Text(
            "Rooms sit on a compass grid: north is up. A plain line goes both "
            "ways, an arrow one way, a dashed line is star-marked; U, D, EN, EX and P-exits are "
            "short labelled arrows, and red stubs lead to nodes without a record. A blue frame "
            "marks a player's starting node, a yellow box a LIGHT node, the green badge the "
            "number of items there. Click a room for its entry.")
        .Close()
        .Raw("\n");
    w_.OpenEmpty("input").Attribute("type", "checkbox").Attribute("id", "full-size").Close();
    w_.Raw(" ").Open("label").Attribute("class", "toggle").Attribute("for", "full-size");
    w_.Text("Show the map at full size").Close().Raw("\n");
    w_.Open("div").Attribute("class", "map-frame").Raw("\n");
    w_.Raw(SvgMap(graph_, layout_, SvgOptions{false, true}));
    w_.Close().Raw("\n");
    EndSection();
  }

  void ItemLink(int number) {
    const ItemRecord* item = game_.Item(number);
    if (item == nullptr) {
      w_.Open("span").Attribute("class", "bad").Text("#").Number(number).Close();
      return;
    }
    w_.Open("a").Attribute("href", "#item-", number).Text("#").Number(number);
    if (!item->name.empty()) w_.Text(" ").Text(item->name);
    w_.Close();
  }

  void ExitLink(int16_t value, bool starred, std::string_view prefix, const std::string& name) {
    std::string shown = std::string(prefix) + name + " " + ExitValueText(value, starred);
    if (!IsNodeNumber(value)) return Span("muted", shown);
    const NodeRecord* target = game_.Node(value);
    if (target == nullptr || target->isDefault) return Span("bad", shown);
    w_.Open("a").Attribute("href", "#node-", value).Text(shown).Close();
  }

  static bool IsDefaultExit(int d, int16_t value) {
    if (d <= 4) return value == 0;
    if (d <= 10) return value == -112;
    return value == (d == 11 ? -133 : -134);
  }

  void ExitsOf(const NodeRecord& node) {
    for (int d = 1; d <= kDirections; ++d) {
      if (IsDefaultExit(d, node.Exit(d)) && !node.ExitStarred(d)) continue;
      ExitLink(node.Exit(d), node.ExitStarred(d), "", DirectionName(d));
      w_.Text(" ");
    }
    for (int d = 1; d <= kDirections; ++d) {
      if (node.PExit(d) == 0 && !node.PExitStarred(d)) continue;
      ExitLink(node.PExit(d), node.PExitStarred(d), "P", DirectionName(d));
      w_.Text(" ");
    }
  }

  void AttributesOf(const NodeRecord& node) {
    static constexpr int kWordOf[] = {0, 0, 4, 5, 14, 7, 8, 9, 10, 11, 16, 17, 1, 15};
    std::string text = JoinNames(NodeFlagNames(node));
    for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
      if (a == 10 || a == 11) continue;  // the messages have a column of their own
      int16_t value = node.Word(kWordOf[a]);
      if (value == 0) continue;
      if (!text.empty()) text += " ";
      text += std::string(keywords::NodeAttributeNames.Name(a)) + "=" +
              (a == 2 ? PlaceName(value) : std::to_string(value));
    }
    w_.Text(text);
  }

  // A message's number, linked, and its text (or that it has none).
  void MessageWithText(int number) {
    const Message* message = game_.FindMessage(number);
    MessageLink(number);
    w_.Text(" ");
    if (message == nullptr) return Span("bad", "(no text)");
    Span("text", message->Text());
  }

  void MessagesOf(const NodeRecord& node) {
    for (int k = 0; k < 2; ++k) {
      int16_t number = node.Message(k);
      if (number == 0) continue;
      w_.Open("div");
      MessageWithText(number);
      w_.Close();
    }
  }

  void TableHead(std::initializer_list<std::pair<const char*, bool>> columns) {
    w_.Open("div").Attribute("class", "table").Open("table").Raw("\n").Open("thead").Open("tr");
    for (const auto& [name, number] : columns) {
      w_.Open("th");
      if (number) w_.Attribute("class", "number");
      w_.Text(name).Close();
    }
    w_.Close().Close().Raw("\n").Open("tbody").Raw("\n");
  }
  void TableEnd() {
    w_.Close().Close().Close().Raw("\n");
    EndSection();
  }
  void NumberCell(int64_t value) {
    w_.Open("td").Attribute("class", "number").Number(value).Close();
  }

  void WriteRooms() {
    Heading(2);
    TableHead({{"Node", true},
               {"Title", false},
               {"Flags and attributes", false},
               {"Exits", false},
               {"Items", false},
               {"Messages", false}});
    for (const NodeRecord& node : game_.nodes) {
      w_.Open("tr").Attribute("id", "node-", node.number);
      NumberCell(node.number);
      w_.Open("td");
      if (node.isDefault) {
        Span("muted", "(default record)");
      } else {
        w_.Open("a").Attribute("href", "#room-", node.number).Text(TitleOf(node.number)).Close();
      }
      w_.Close().Open("td").Attribute("class", "names");
      AttributesOf(node);
      w_.Close().Open("td").Attribute("class", "exits");
      ExitsOf(node);
      w_.Close().Open("td").Attribute("class", "items");
      for (int n : NodeItems(game_, node).items) {
        w_.Open("div");
        ItemLink(n);
        w_.Close();
      }
      w_.Close().Open("td");
      MessagesOf(node);
      w_.Close().Close().Raw("\n");
    }
    TableEnd();
  }

  std::string TitleOf(int number) const {
    const NodeRecord* node = game_.Node(number);
    std::string title = node == nullptr ? "" : FirstWords(NodeTitle(game_, *node), 48);
    return title.empty() ? "(untitled)" : title;
  }

  // Attribute texts whose value names an item or a node become links.
  void AttributeText(const std::string& text) {
    static const std::set<std::string> kItemWords = {
        "HOLD",           "BEHIND",      "CONTAINED",  "ON",        "UNDER",         "POINTER",
        "NEXT_ITEM",      "NEXT_PLAYER", "ITEM_LINK",  "BACK_LINK", "HOLD_LINK",     "BEHIND_LINK",
        "CONTAINED_LINK", "ON_LINK",     "UNDER_LINK", "ATTACHED",  "ATTACHED_LINK", "GROUP_LINK"};
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
      w_.Text(text);
      return;
    }
    std::string name = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    int number = 0;
    for (char c : value) {
      if (c < '0' || c > '9' || number > 100000) {
        w_.Text(text);
        return;
      }
      number = number * 10 + (c - '0');
    }
    if (!value.empty() && number != 0 && name == "LOCATION" && IsNodeNumber(number)) {
      w_.Text(name).Text("=");
      NodeLink(number);
    } else if (!value.empty() && number != 0 && kItemWords.count(name) != 0 &&
               game_.Item(number) != nullptr) {
      w_.Text(name).Text("=").Open("a").Attribute("href", "#item-", number).Number(number).Close();
    } else {
      w_.Text(text);
    }
  }

  void WriteItemEntry(const ItemRecord& item) {
    w_.Open("b").Text("#").Number(item.number).Text(" ").Text(item.name).Close();
    std::string flags = JoinNames(ItemFlagNames(item));
    if (!flags.empty()) {
      w_.Text(" ").Open("span").Attribute("class", "names").Text("[").Text(flags).Text("]");
      w_.Close();
    }
    std::vector<std::string> attributes = ItemAttributeTexts(item);
    if (!attributes.empty()) {
      w_.Text(" ").Open("span").Attribute("class", "names");
      for (const std::string& text : attributes) {
        w_.Text(" ");
        AttributeText(text);
      }
      w_.Close();
    }
    if (int description = item.DescriptionMessage(); description > 0) {
      w_.OpenEmpty("br").Close();
      MessageWithText(description);
    }
  }

  // An item and, nested under it, the items in each relation to it.
  void WriteItemTree(int number, std::string_view relation) {
    const ItemRecord* item = game_.Item(number);
    if (item == nullptr || !shown_.insert(number).second) {
      w_.Open("li").Text(relation);
      ItemLink(number);
      w_.Text(item == nullptr ? " (no record)" : " (shown above)").Close().Raw("\n");
      return;
    }
    w_.Open("li").Attribute("id", "item-", number).Text(relation);
    WriteItemEntry(*item);
    bool open = false;
    for (size_t r = 0; r < kRelations.size(); ++r) {
      for (int n : RelatedItems(game_, *item, r).items) {
        if (!open) w_.Raw("\n").Open("ul").Attribute("class", "things").Raw("\n");
        open = true;
        WriteItemTree(n, std::string(kRelations[r].name) + ": ");
      }
    }
    if (open) w_.Close();
    w_.Close().Raw("\n");
  }

  void ThingsList() { w_.Open("ul").Attribute("class", "things").Raw("\n"); }
  void EndList() { w_.Close().Raw("\n"); }

  void WriteThings() {
    Heading(3);
    for (const NodeRecord& node : game_.nodes) {
      std::vector<int> items = NodeItems(game_, node).items;
      if (items.empty()) continue;
      w_.Open("h3").Text("Node ");
      NodeLink(node.number);
      w_.Text(" ");
      Span("muted", TitleOf(node.number));
      w_.Close().Raw("\n");
      ThingsList();
      for (int n : items) WriteItemTree(n, "");
      EndList();
    }
    w_.Element("h3", "Players").Raw("\n");
    ThingsList();
    for (int n : Players(game_).items) WriteItemTree(n, "");
    EndList();
    w_.Element("h3", "Unplaced items").Raw("\n");
    ThingsList();
    int spare = 0;
    for (const ItemRecord& item : game_.items) {
      spare += item.spare ? 1 : 0;
      if (!item.spare && shown_.count(item.number) == 0) WriteItemTree(item.number, "");
    }
    EndList();
    if (spare > 0) {
      w_.Open("p").Attribute("class", "muted").Text("Spare item records: ").Number(spare);
      w_.Close().Raw("\n");
    }
    EndSection();
  }

  void WriteVocabulary() {
    Heading(4);
    TableHead({{"Word", false}, {"Value", true}, {"Modifiers", false}});
    for (const WordEntry& entry : game_.words) {
      std::vector<std::string> modifiers = WordModifierNames(entry.bits);
      bool noun = false;
      for (const std::string& name : modifiers) noun = noun || name == "NOUN";
      w_.Open("tr").Element("td", entry.word).Open("td").Attribute("class", "number");
      if (noun && game_.Item(entry.value) != nullptr) {
        w_.Open("a").Attribute("href", "#item-", entry.value).Number(entry.value).Close();
      } else {
        w_.Number(entry.value);
      }
      w_.Close().Element("td", JoinNames(modifiers)).Close().Raw("\n");
    }
    TableEnd();
  }

  void WriteMenu() {
    static constexpr const char* kValueNames[] = {"V1", "V2", "V3",      "V4", "V5",
                                                  "V6", "V7", "ROUTINE", "V8", "V9"};
    Heading(5);
    std::map<int, std::string> wordOf;
    for (const WordEntry& entry : game_.words) wordOf.emplace(entry.value, entry.word);
    w_.Open("div").Attribute("class", "table").Open("table").Raw("\n").Open("thead").Open("tr");
    w_.Open("th").Attribute("class", "number").Text("Entry").Close();
    for (const char* name : kValueNames) w_.Element("th", name);
    w_.Element("th", "Flags").Close().Close().Raw("\n").Open("tbody").Raw("\n");
    for (size_t k = 0; k < game_.menu.size(); ++k) {
      const MenuEntry& entry = game_.menu[k];
      w_.Open("tr");
      NumberCell(static_cast<int64_t>(k + 1));
      for (size_t v = 0; v < 10; ++v) {
        w_.Open("td").Number(entry.values[v]);
        auto word = wordOf.find(entry.values[v]);
        if (v != 7 && entry.values[v] != 0 && word != wordOf.end()) {
          w_.Text(" ");
          Span("names", word->second);
        }
        w_.Close();
      }
      w_.Open("td").Attribute("class", "names").Text(JoinNames(MenuFlagNames(entry.Flags())));
      w_.Close().Close().Raw("\n");
    }
    TableEnd();
  }

  // Who refers to each message: node messages and item descriptions, as markup.
  std::map<int, std::string> ReferencesToMessages() const {
    std::map<int, std::string> references;
    for (const NodeRecord& node : game_.nodes) {
      for (int k = 0; k < 2; ++k) {
        if (node.Message(k) == 0) continue;
        MarkupWriter w(references[node.Message(k)]);
        w.Open("div").Text("node ").Open("a").Attribute("href", "#node-", node.number);
        w.Number(node.number).Close().Text(" MESSAGE(").Number(k).Text(")").Close();
      }
    }
    for (const ItemRecord& item : game_.items) {
      if (int description = item.DescriptionMessage(); description > 0) {
        MarkupWriter w(references[description]);
        w.Open("div").Open("a").Attribute("href", "#item-", item.number).Text("#");
        w.Number(item.number);
        if (!item.name.empty()) w.Text(" ").Text(item.name);
        w.Close().Text(" DESCRIPTION").Close();
      }
    }
    return references;
  }

  void WriteMessages() {
    Heading(6);
    std::map<int, std::string> references = ReferencesToMessages();
    TableHead({{"Message", true}, {"Text", false}, {"Referred to by", false}});
    std::set<int> seen;
    for (const Message& message : game_.messages) {
      bool first = seen.insert(message.number).second;
      w_.Open("tr");
      if (first) w_.Attribute("id", "message-", message.number);
      NumberCell(message.number);
      w_.Open("td").Attribute("class", "text").Text(message.Text()).Close().Open("td");
      if (first) w_.Raw(references[message.number]);
      w_.Close().Close().Raw("\n");
    }
    TableEnd();
  }

  // "node N: ..." and "item #N ...: ..." link to the node or item they are about.
  void FindingText(const std::string& finding) {
    for (const char* prefix : {"node ", "item #"}) {
      std::string_view start(prefix);
      if (finding.rfind(start, 0) != 0) continue;
      size_t end = start.size();
      while (end < finding.size() && finding[end] >= '0' && finding[end] <= '9') ++end;
      if (end == start.size()) continue;
      std::string number = finding.substr(start.size(), end - start.size());
      std::string anchor = start[0] == 'n' ? "#node-" : "#item-";
      w_.Open("a").Attribute("href", anchor + number).Text(finding.substr(0, end)).Close();
      w_.Text(finding.substr(end));
      return;
    }
    w_.Text(finding);
  }

  void WriteProblems() {
    Heading(7);
    std::vector<std::string> findings = CheckDataFile(game_);
    if (findings.empty()) {
      w_.Element("p", "No problems found.").Raw("\n");
    } else {
      w_.Open("ul").Attribute("class", "problems").Raw("\n");
      for (const std::string& finding : findings) {
        w_.Open("li");
        FindingText(finding);
        w_.Close().Raw("\n");
      }
      EndList();
    }
    EndSection();
  }

  const std::string& fileName_;
  const GameData& game_;
  const MapGraph& graph_;
  const MapLayout& layout_;
  std::set<int> shown_;
  std::string out_;
  MarkupWriter w_;
};

}  // namespace

std::string IndexPage(const std::string& fileName, const GameData& game, const MapGraph& graph,
                      const MapLayout& layout) {
  return PageWriter(fileName, game, graph, layout).Write();
}

}  // namespace zyk::inspector
