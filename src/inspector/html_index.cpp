#include "inspector/html_index.h"

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "inspector/consistency_check.h"
#include "inspector/item_chains.h"
#include "inspector/map_of_game.h"
#include "inspector/markup_text.h"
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

std::string Num(int value) { return std::to_string(value); }
std::string Text(std::string_view latin1) { return MarkupText(latin1); }

// A console that keeps what is written, so that a text view can be shown on the page.
class TextCapture : public Console {
 public:
  void Write(std::string_view text) override { text_ += text; }
  bool ReadLine(std::string&) override { return false; }
  void WaitForKey() override {}
  void Flush() override {}
  bool AtLineStart() const override { return text_.empty() || text_.back() == '\n'; }
  void WriteErrorLine(std::string_view text) override { WriteLine(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string NodeLink(int number) {
  return "<a href=\"#node-" + Num(number) + "\">" + Num(number) + "</a>";
}

std::string MessageLink(int number) {
  return "<a href=\"#message-" + Num(number) + "\">" + Num(number) + "</a>";
}

bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

class PageWriter {
 public:
  PageWriter(const std::string& fileName, const GameData& game, const MapGraph& graph,
             const MapLayout& layout)
      : fileName_(fileName), game_(game), graph_(graph), layout_(layout) {}

  std::string Write() {
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n";
    out_ += "<title>" + Text(fileName_) + " - game index</title>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n</head>\n<body>\n<header><h1>" + Text(fileName_) + "</h1>\n<nav>";
    for (const auto& section : kSections) {
      out_ += "<a href=\"#" + std::string(section[0]) + "\">" + section[1] + "</a>";
    }
    out_ += "</nav></header>\n<main>\n";
    WriteSummary();
    WriteMap();
    WriteRooms();
    WriteThings();
    WriteVocabulary();
    WriteMenu();
    WriteMessages();
    WriteProblems();
    out_ += "</main>\n</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  void Heading(int section) {
    out_ += "<section id=\"" + std::string(kSections[section][0]) + "\">\n<h2>" +
            kSections[section][1] + "</h2>\n";
  }

  void WriteSummary() {
    Heading(0);
    TextCapture capture;
    inspector::WriteSummary(capture, game_);
    out_ += "<pre>" + Text(capture.text()) + "</pre>\n</section>\n";
  }

  void WriteMap() {
    Heading(1);
    out_ +=
        "<p class=\"muted\">Rooms sit on a compass grid: north is up. A plain line goes both "
        "ways, an arrow one way, a dashed line is star-marked; U, D, EN, EX and P-exits are "
        "short labelled arrows, and red stubs lead to nodes without a record. A blue frame "
        "marks a player's starting node, a yellow box a LIGHT node, the green badge the "
        "number of items there. Click a room for its entry.</p>\n";
    out_ +=
        "<input type=\"checkbox\" id=\"full-size\"/> <label class=\"toggle\" "
        "for=\"full-size\">Show the map at full size</label>\n<div class=\"map-frame\">\n";
    out_ += SvgMap(graph_, layout_, SvgOptions{false, true});
    out_ += "</div>\n</section>\n";
  }

  std::string ItemLink(int number) const {
    const ItemRecord* item = game_.Item(number);
    std::string text = "#" + Num(number);
    if (item == nullptr) return "<span class=\"bad\">" + text + "</span>";
    if (!item->name.empty()) text += " " + item->name;
    return "<a href=\"#item-" + Num(number) + "\">" + Text(text) + "</a>";
  }

  std::string ExitLink(int16_t value, bool starred, const std::string& name) const {
    std::string shown = Text(name + " " + ExitValueText(value, starred));
    if (!IsNodeNumber(value)) return "<span class=\"muted\">" + shown + "</span>";
    const NodeRecord* target = game_.Node(value);
    if (target == nullptr || target->isDefault) return "<span class=\"bad\">" + shown + "</span>";
    return "<a href=\"#node-" + Num(value) + "\">" + shown + "</a>";
  }

  static bool IsDefaultExit(int d, int16_t value) {
    if (d <= 4) return value == 0;
    if (d <= 10) return value == -112;
    return value == (d == 11 ? -133 : -134);
  }

  std::string ExitsOf(const NodeRecord& node) const {
    std::string cell;
    for (int d = 1; d <= kDirections; ++d) {
      if (IsDefaultExit(d, node.Exit(d)) && !node.ExitStarred(d)) continue;
      cell += ExitLink(node.Exit(d), node.ExitStarred(d), DirectionName(d)) + " ";
    }
    for (int d = 1; d <= kDirections; ++d) {
      if (node.PExit(d) == 0 && !node.PExitStarred(d)) continue;
      cell += ExitLink(node.PExit(d), node.PExitStarred(d), "P" + DirectionName(d)) + " ";
    }
    return cell;
  }

  std::string AttributesOf(const NodeRecord& node) const {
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
    return Text(text);
  }

  std::string MessagesOf(const NodeRecord& node) const {
    std::string cell;
    for (int k = 0; k < 2; ++k) {
      int16_t number = node.Message(k);
      if (number == 0) continue;
      const Message* message = game_.FindMessage(number);
      cell += "<div>" + MessageLink(number) + " ";
      cell += message == nullptr ? "<span class=\"bad\">(no text)</span>"
                                 : "<span class=\"text\">" + Text(message->Text()) + "</span>";
      cell += "</div>";
    }
    return cell;
  }

  void WriteRooms() {
    Heading(2);
    out_ +=
        "<div class=\"table\"><table>\n<thead><tr><th class=\"number\">Node</th><th>Title</th>"
        "<th>Flags and attributes</th><th>Exits</th><th>Items</th><th>Messages</th></tr>"
        "</thead>\n<tbody>\n";
    for (const NodeRecord& node : game_.nodes) {
      out_ += "<tr id=\"node-" + Num(node.number) + "\"><td class=\"number\">" + Num(node.number) +
              "</td><td>";
      if (node.isDefault) {
        out_ += "<span class=\"muted\">(default record)</span>";
      } else {
        out_ += "<a href=\"#room-" + Num(node.number) + "\">" + Text(TitleOf(node.number)) + "</a>";
      }
      out_ += "</td><td class=\"names\">" + AttributesOf(node) + "</td><td class=\"exits\">" +
              ExitsOf(node) + "</td><td class=\"items\">";
      for (int n : NodeItems(game_, node).items) out_ += "<div>" + ItemLink(n) + "</div>";
      out_ += "</td><td>" + MessagesOf(node) + "</td></tr>\n";
    }
    out_ += "</tbody></table></div>\n</section>\n";
  }

  std::string TitleOf(int number) const {
    const NodeRecord* node = game_.Node(number);
    std::string title = node == nullptr ? "" : FirstWords(NodeTitle(game_, *node), 48);
    return title.empty() ? "(untitled)" : title;
  }

  // Attribute texts whose value names an item or a node become links.
  std::string AttributeText(const std::string& text) const {
    static const std::set<std::string> kItemWords = {
        "HOLD",           "BEHIND",      "CONTAINED",  "ON",        "UNDER",         "POINTER",
        "NEXT_ITEM",      "NEXT_PLAYER", "ITEM_LINK",  "BACK_LINK", "HOLD_LINK",     "BEHIND_LINK",
        "CONTAINED_LINK", "ON_LINK",     "UNDER_LINK", "ATTACHED",  "ATTACHED_LINK", "GROUP_LINK"};
    size_t equals = text.find('=');
    if (equals == std::string::npos) return Text(text);
    std::string name = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    int number = 0;
    for (char c : value) {
      if (c < '0' || c > '9' || number > 100000) return Text(text);
      number = number * 10 + (c - '0');
    }
    if (value.empty() || number == 0) return Text(text);
    if (name == "LOCATION" && IsNodeNumber(number)) return Text(name) + "=" + NodeLink(number);
    if (kItemWords.count(name) != 0 && game_.Item(number) != nullptr) {
      return Text(name) + "=<a href=\"#item-" + Num(number) + "\">" + Num(number) + "</a>";
    }
    return Text(text);
  }

  void WriteItemEntry(const ItemRecord& item) {
    out_ += "<b>#" + Num(item.number) + " " + Text(item.name) + "</b>";
    std::string flags = JoinNames(ItemFlagNames(item));
    if (!flags.empty()) out_ += " <span class=\"names\">[" + Text(flags) + "]</span>";
    std::string attributes;
    for (const std::string& text : ItemAttributeTexts(item))
      attributes += " " + AttributeText(text);
    if (!attributes.empty()) out_ += " <span class=\"names\">" + attributes + "</span>";
    if (int description = item.DescriptionMessage(); description > 0) {
      const Message* message = game_.FindMessage(description);
      out_ += "<br/>" + MessageLink(description) + " ";
      out_ += message == nullptr ? "<span class=\"bad\">(no text)</span>"
                                 : "<span class=\"text\">" + Text(message->Text()) + "</span>";
    }
  }

  // An item and, nested under it, the items in each relation to it.
  void WriteItemTree(int number, const std::string& relation) {
    const ItemRecord* item = game_.Item(number);
    if (item == nullptr || !shown_.insert(number).second) {
      out_ += "<li>" + Text(relation) + ItemLink(number) +
              (item == nullptr ? " (no record)" : " (shown above)") + "</li>\n";
      return;
    }
    out_ += "<li id=\"item-" + Num(number) + "\">" + Text(relation);
    WriteItemEntry(*item);
    bool open = false;
    for (size_t r = 0; r < kRelations.size(); ++r) {
      for (int n : RelatedItems(game_, *item, r).items) {
        if (!open) out_ += "\n<ul class=\"things\">\n";
        open = true;
        WriteItemTree(n, std::string(kRelations[r].name) + ": ");
      }
    }
    if (open) out_ += "</ul>";
    out_ += "</li>\n";
  }

  void WriteThings() {
    Heading(3);
    for (const NodeRecord& node : game_.nodes) {
      std::vector<int> items = NodeItems(game_, node).items;
      if (items.empty()) continue;
      out_ += "<h3>Node " + NodeLink(node.number) + " <span class=\"muted\">" +
              Text(TitleOf(node.number)) + "</span></h3>\n<ul class=\"things\">\n";
      for (int n : items) WriteItemTree(n, "");
      out_ += "</ul>\n";
    }
    out_ += "<h3>Players</h3>\n<ul class=\"things\">\n";
    for (int n : Players(game_).items) WriteItemTree(n, "");
    out_ += "</ul>\n<h3>Unplaced items</h3>\n<ul class=\"things\">\n";
    int spare = 0;
    for (const ItemRecord& item : game_.items) {
      spare += item.spare ? 1 : 0;
      if (!item.spare && shown_.count(item.number) == 0) WriteItemTree(item.number, "");
    }
    out_ += "</ul>\n";
    if (spare > 0) out_ += "<p class=\"muted\">Spare item records: " + Num(spare) + "</p>\n";
    out_ += "</section>\n";
  }

  void WriteVocabulary() {
    Heading(4);
    out_ +=
        "<div class=\"table\"><table>\n<thead><tr><th>Word</th><th class=\"number\">Value</th>"
        "<th>Modifiers</th></tr></thead>\n<tbody>\n";
    for (const WordEntry& entry : game_.words) {
      std::vector<std::string> modifiers = WordModifierNames(entry.bits);
      bool noun = false;
      for (const std::string& name : modifiers) noun = noun || name == "NOUN";
      std::string value = Num(entry.value);
      if (noun && game_.Item(entry.value) != nullptr) {
        value = "<a href=\"#item-" + value + "\">" + value + "</a>";
      }
      out_ += "<tr><td>" + Text(entry.word) + "</td><td class=\"number\">" + value + "</td><td>" +
              Text(JoinNames(modifiers)) + "</td></tr>\n";
    }
    out_ += "</tbody></table></div>\n</section>\n";
  }

  void WriteMenu() {
    static constexpr const char* kValueNames[] = {"V1", "V2", "V3",      "V4", "V5",
                                                  "V6", "V7", "ROUTINE", "V8", "V9"};
    Heading(5);
    std::map<int, std::string> wordOf;
    for (const WordEntry& entry : game_.words) wordOf.emplace(entry.value, entry.word);
    out_ += "<div class=\"table\"><table>\n<thead><tr><th class=\"number\">Entry</th>";
    for (const char* name : kValueNames) out_ += "<th>" + std::string(name) + "</th>";
    out_ += "<th>Flags</th></tr></thead>\n<tbody>\n";
    for (size_t k = 0; k < game_.menu.size(); ++k) {
      const MenuEntry& entry = game_.menu[k];
      out_ += "<tr><td class=\"number\">" + Num(static_cast<int>(k + 1)) + "</td>";
      for (size_t v = 0; v < 10; ++v) {
        out_ += "<td>" + Num(entry.values[v]);
        auto word = wordOf.find(entry.values[v]);
        if (v != 7 && entry.values[v] != 0 && word != wordOf.end()) {
          out_ += " <span class=\"names\">" + Text(word->second) + "</span>";
        }
        out_ += "</td>";
      }
      out_ +=
          "<td class=\"names\">" + Text(JoinNames(MenuFlagNames(entry.Flags()))) + "</td></tr>\n";
    }
    out_ += "</tbody></table></div>\n</section>\n";
  }

  // Who refers to each message: node messages and item descriptions.
  std::map<int, std::string> ReferencesToMessages() const {
    std::map<int, std::string> references;
    for (const NodeRecord& node : game_.nodes) {
      for (int k = 0; k < 2; ++k) {
        if (node.Message(k) == 0) continue;
        references[node.Message(k)] +=
            "<div>node " + NodeLink(node.number) + " MESSAGE(" + Num(k) + ")</div>";
      }
    }
    for (const ItemRecord& item : game_.items) {
      if (int description = item.DescriptionMessage(); description > 0) {
        references[description] += "<div>" + ItemLink(item.number) + " DESCRIPTION</div>";
      }
    }
    return references;
  }

  void WriteMessages() {
    Heading(6);
    std::map<int, std::string> references = ReferencesToMessages();
    out_ +=
        "<div class=\"table\"><table>\n<thead><tr><th class=\"number\">Message</th>"
        "<th>Text</th><th>Referred to by</th></tr></thead>\n<tbody>\n";
    std::set<int> seen;
    for (const Message& message : game_.messages) {
      bool first = seen.insert(message.number).second;
      out_ += first ? "<tr id=\"message-" + Num(message.number) + "\">" : std::string("<tr>");
      out_ += "<td class=\"number\">" + Num(message.number) + "</td><td class=\"text\">" +
              Text(message.Text()) + "</td><td>";
      if (first) out_ += references[message.number];
      out_ += "</td></tr>\n";
    }
    out_ += "</tbody></table></div>\n</section>\n";
  }

  // "node N: ..." and "item #N ...: ..." link to the node or item they are about.
  std::string FindingText(const std::string& finding) const {
    std::string escaped = Text(finding);
    for (const char* prefix : {"node ", "item #"}) {
      std::string_view start(prefix);
      if (finding.rfind(start, 0) != 0) continue;
      size_t end = start.size();
      while (end < finding.size() && finding[end] >= '0' && finding[end] <= '9') ++end;
      if (end == start.size()) continue;
      std::string number = finding.substr(start.size(), end - start.size());
      std::string anchor = start[0] == 'n' ? "#node-" : "#item-";
      return "<a href=\"" + anchor + number + "\">" + Text(finding.substr(0, end)) + "</a>" +
             Text(finding.substr(end));
    }
    return escaped;
  }

  void WriteProblems() {
    Heading(7);
    std::vector<std::string> findings = CheckDataFile(game_);
    if (findings.empty()) {
      out_ += "<p>No problems found.</p>\n";
    } else {
      out_ += "<ul class=\"problems\">\n";
      for (const std::string& finding : findings) out_ += "<li>" + FindingText(finding) + "</li>\n";
      out_ += "</ul>\n";
    }
    out_ += "</section>\n";
  }

  const std::string& fileName_;
  const GameData& game_;
  const MapGraph& graph_;
  const MapLayout& layout_;
  std::set<int> shown_;
  std::string out_;
};

}  // namespace

std::string IndexPage(const std::string& fileName, const GameData& game, const MapGraph& graph,
                      const MapLayout& layout) {
  return PageWriter(fileName, game, graph, layout).Write();
}

}  // namespace zyk::inspector
