/*
 * Writes the HTML index of a game, either as one page or, for a large game, as a main page with a
 * folder of pages and a separate map picture. The constructor first works out on which page nodes,
 * messages and items will stand, so that links can be made to pages not yet written. Write then
 * produces the files in order, and the section writers send their markup through one shared writer
 * to the sink of the file at hand. Items and messages already shown are remembered across pages,
 * so one writer makes one index.
 */
#include "inspector/html_index.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "inspector/consistency_check.h"
#include "inspector/item_chains.h"
#include "inspector/map_of_game.h"
#include "inspector/markup_text.h"
#include "inspector/markup_writer.h"
#include "inspector/proof_listing.h"
#include "inspector/record_names.h"
#include "inspector/svg_map.h"
#include "inspector/text_views.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

// Copied into the head of each page as it stands. The class names and the id full-size must match
// those the writers below put out. The target rules colour the row or list entry a link has jumped
// to, and pre-wrap on the text class keeps the line ends that MessageText writes.
constexpr std::string_view kStyle = R"(
:root{--ink:#222;--muted:#6b6457;--line:#ddd8cc;--paper:#fdfcf8;--accent:#1f5fa8;--bad:#d32f2f}
*{box-sizing:border-box}
body{margin:0;background:var(--paper);color:var(--ink);
font:15px/1.5 'DejaVu Sans',Verdana,Arial,sans-serif}
header{background:#2f3b48;color:#fff;padding:14px 28px}
header h1{margin:0;font-size:22px;font-weight:600}
header h1 a{color:#fff}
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
p.pages a,p.pages b{margin-right:10px;white-space:nowrap}
svg.overview{display:block;width:100%;height:auto;max-height:80vh}
.proof .text{white-space:pre-wrap;margin:0 0 6px 24px}
)";

// Indexed by Section, so the rows keep the order of the enum. The first string is the section's id
// and the stem of its file name, the second the title shown.
constexpr const char* kSections[][2] = {{"summary", "Summary"},       {"map", "Map"},
                                        {"rooms", "Rooms"},           {"things", "Things"},
                                        {"vocabulary", "Vocabulary"}, {"menu", "Menu"},
                                        {"messages", "Messages"},     {"problems", "Problems"},
                                        {"proof", "Proof listing"}};
// Begin lists all of these in the navigation, and WriteContents lists from kRooms to kProof, so
// the sections that stay on the main page of a split index must come before kRooms.
enum Section { kSummary, kMap, kRooms, kThings, kVocabulary, kMenu, kMessages, kProblems, kProof };

// A game larger than one block of these has its index split into pages.
constexpr size_t kRoomsPerPage = 500;      // node records, and the items at them
constexpr size_t kMessagesPerPage = 2000;  // message rows
// Serves only to decide whether the index is split. The things pages follow the blocks of nodes,
// so one of them may hold more items than this.
constexpr size_t kItemsPerPage = 2000;     // item records

constexpr std::string_view kMapFile = "map.svg";

// Guards the lookups in nodeBlock_, which has a slot for each number up to kHighestNode. Exit
// values outside the range are not nodes and are shown as text.
bool IsNodeNumber(int value) { return value >= 1 && value <= kHighestNode; }

// Rounds up: 1001 nodes at 500 a block make (1001 + 499) / 500 = 3 blocks. No records still make
// one block, so an empty section gets its heading and its page.
size_t Blocks(size_t count, size_t perBlock) {
  return std::max<size_t>(1, (count + perBlock - 1) / perBlock);
}

// Where an entry is: the section it is in and the block of that section (its page).
struct Place {
  Section section = kSummary;
  size_t block = 0;
  bool operator==(const Place&) const = default;
};

class IndexWriter {
 public:
  IndexWriter(const IndexNames& names, const GameData& game, const MapGraph& graph,
              const MapLayout& layout, bool split)
      : names_(names), game_(game), graph_(graph), layout_(layout), split_(split), w_(page_) {
    nodeBlock_.assign(kHighestNode + 1, 0);
    for (size_t k = 0; k < game_.nodes.size(); ++k) {
      int number = game_.nodes[k].number;
      // Counted from 0, record 499 falls in block 0 and record 500 in block 1. The block follows
      // the record's position, not its number, as WriteRooms cuts its pages by position.
      if (IsNodeNumber(number)) nodeBlock_[static_cast<size_t>(number)] = k / kRoomsPerPage;
    }
    messageBlock_.assign(kMessageNumbers, kNowhere);
    for (size_t k = 0; k < game_.messages.size(); ++k) {
      auto number = static_cast<size_t>(game_.messages[k].number);
      // A negative number becomes a huge size_t and fails the range test. With repeated numbers
      // the first row's block is kept, because WriteMessages gives the link target to the first
      // row alone.
      if (number < kMessageNumbers && messageBlock_[number] == kNowhere) {
        messageBlock_[number] = k / kMessagesPerPage;
      }
    }
    itemBlock_.assign(game_.itemSlots.size(), 0);
    shown_.assign(game_.itemSlots.size(), false);
    messageShown_.assign(kMessageNumbers, false);
    // PlaceThings needs roomBlocks_ to put players and unplaced items on the last things page, so
    // the counts are set before it runs.
    roomBlocks_ = Blocks(game_.nodes.size(), kRoomsPerPage);
    messageBlocks_ = Blocks(game_.messages.size(), kMessagesPerPage);
    PlaceThings();
  }

  // Hands each file to `write` as it is done; false when `write` said so.
  bool Write(const IndexFileWriter& write) {
    if (!split_) {
      return MainPage(write, [&] {
        WriteSummary();
        WriteMap();
        for (size_t b = 0; b < roomBlocks_; ++b) WriteRooms(b);
        for (size_t b = 0; b < roomBlocks_; ++b) WriteThings(b);
        WriteVocabulary();
        WriteMenu();
        for (size_t b = 0; b < messageBlocks_; ++b) WriteMessages(b);
        WriteProblems();
        WriteProof();
      });
    }
    if (!MainPage(write, [&] {
          WriteSummary();
          WriteMapOverview();
          WriteContents();
        })) {
      return false;
    }
    // The full-size map.svg, the biggest file of the index.
    if (!write(names_.folder + "/" + std::string(kMapFile),
               [&](TextSink& out) { WriteSvgMap(graph_, layout_, SvgOptions{}, out); })) {
      return false;
    }
    // The blocks run upwards because WriteThings marks items as shown on the way, and PlaceThings
    // gave them their pages in that same order. The first write that fails ends the whole index.
    for (size_t b = 0; b < roomBlocks_; ++b) {
      if (!Page(write, Place{kRooms, b}, [&] { WriteRooms(b); })) return false;
      if (!Page(write, Place{kThings, b}, [&] { WriteThings(b); })) return false;
    }
    if (!Page(write, Place{kVocabulary, 0}, [&] { WriteVocabulary(); })) return false;
    if (!Page(write, Place{kMenu, 0}, [&] { WriteMenu(); })) return false;
    for (size_t b = 0; b < messageBlocks_; ++b) {
      if (!Page(write, Place{kMessages, b}, [&] { WriteMessages(b); })) return false;
    }
    if (!Page(write, Place{kProblems, 0}, [&] { WriteProblems(); })) return false;
    return Page(write, Place{kProof, 0}, [&] { WriteProof(); });
  }

 private:
  // A node's message is a 16-bit word, and this is the count of non-negative values such a word
  // holds, 0 to 32767.
  static constexpr size_t kMessageNumbers = 32768;
  static constexpr size_t kNowhere = SIZE_MAX;

  // Where the markup of the page being written goes: the sink `write` gives for it. Between
  // pages (and after a page whose writing failed) there is none, and nothing goes anywhere.
  class PageSink : public TextSink {
   public:
    void Write(std::string_view text) override {
      if (to_ != nullptr) to_->Write(text);
    }
    // Aims the sink at `to` for as long as the object lives.
    class Aim {
     public:
      Aim(PageSink& sink, TextSink& to) : sink_(sink) { sink_.to_ = &to; }
      // The pointer is cleared on leaving the scope, also when the body throws, so page_ does not
      // keep the address of a sink that is gone.
      ~Aim() { sink_.to_ = nullptr; }
      Aim(const Aim&) = delete;
      Aim& operator=(const Aim&) = delete;

     private:
      PageSink& sink_;
    };

   private:
    TextSink* to_ = nullptr;
  };

  // The file `name`: the page `place`, titled with `titleSuffix`, holding what `body` writes.
  template <typename Body>
  bool WritePage(const IndexFileWriter& write, const std::string& name, Place place,
                 const std::string& titleSuffix, Body body) {
    // The function handed to write refers to locals of this call, so write has to run it before
    // returning. Aiming comes before Begin and ends after End, because both put markup through
    // page_.
    return write(name, [&](TextSink& out) {
      PageSink::Aim aim(page_, out);
      Begin(place, titleSuffix);
      body();
      End();
    });
  }
  template <typename Body>
  bool MainPage(const IndexFileWriter& write, Body body) {
    return WritePage(write, "", Place{kSummary, 0}, "", body);
  }
  template <typename Body>
  bool Page(const IndexFileWriter& write, Place place, Body body) {
    return WritePage(write, names_.folder + "/" + FileOf(place), place, " - " + PageTitle(place),
                     body);
  }

  // ---- Pages and links

  // The file of a page of the folder.
  static std::string FileOf(Place place) {
    // Blocks count from 0 and file names from 1: the second block of rooms is rooms-2.html, while
    // the vocabulary, which is not split, is vocabulary.html.
    std::string name = kSections[place.section][0];
    bool numbered =
        place.section == kRooms || place.section == kThings || place.section == kMessages;
    if (numbered) name.append("-").append(std::to_string(place.block + 1));
    return name + ".html";
  }

  // Without a split all sections are on the main page. With one, the summary and the map overview
  // stay there and the rest move to the folder.
  bool OnMainPage(Place place) const {
    return !split_ || place.section == kSummary || place.section == kMap;
  }

  // The file part of a link from the page being written to the page `target`: empty for
  // the page itself.
  std::string PathTo(Place target) const {
    // Folder pages sit one level below the main page. With a folder f, the main page links to
    // f/rooms-2.html, a folder page to its neighbour rooms-2.html, and back to the main page
    // through the parent directory. In a one-page index the path is empty for all targets.
    bool targetMain = OnMainPage(target);
    if (OnMainPage(current_)) return targetMain ? "" : names_.folder + "/" + FileOf(target);
    if (targetMain) return "../" + names_.mainFile;
    return target == current_ ? "" : FileOf(target);
  }
  // PathTo and "#" as markup (the path escaped), kept per page for the links to entries, of
  // which there are thousands a page.
  const std::string& LinkStartTo(Place target) {
    // The stride is larger than any block number, so no two pages share a key. With 3 blocks of
    // rooms and 2 of messages it is 6, and block 2 of kThings, section 3, gets 3 * 6 + 2 = 20. The
    // reference returned holds until a later call grows paths_ or Begin clears it.
    size_t key =
        static_cast<size_t>(target.section) * (roomBlocks_ + messageBlocks_ + 1) + target.block;
    if (key >= paths_.size()) paths_.resize(key + 1);
    if (!paths_[key]) {
      std::string markup;
      MarkupEncoder().Append(markup, PathTo(target));
      paths_[key] = markup + "#";
    }
    return *paths_[key];
  }

  // The link from the page being written to `anchor` (may be empty) of the page `target`.
  std::string Href(Place target, std::string_view anchor) const {
    // The path is not escaped here, so callers pass the result to Attribute and not to
    // RawAttribute. A folder page linking to itself without an anchor gets its own file name.
    std::string path = PathTo(target);
    if (anchor.empty()) return path.empty() ? FileOf(target) : path;
    return path + "#" + std::string(anchor);
  }
  // The link attribute to the entry `prefix` `number` ("node-", 12) of the page `target`.
  void HrefTo(Place target, std::string_view prefix, int number) {
    w_.RawAttribute("href", LinkStartTo(target), prefix, number);
  }

  // A number outside the range falls back to the first rooms page, so a link can be formed for it
  // without reading past the table.
  Place NodePlace(int number) const {
    return Place{kRooms, IsNodeNumber(number) ? nodeBlock_[static_cast<size_t>(number)] : 0};
  }
  Place ItemPlace(int number) const {
    bool known = number >= 0 && static_cast<size_t>(number) < itemBlock_.size();
    return Place{kThings, known ? itemBlock_[static_cast<size_t>(number)] : 0};
  }
  bool HasMessageRow(int number) const {
    return number >= 0 && static_cast<size_t>(number) < kMessageNumbers &&
           messageBlock_[static_cast<size_t>(number)] != kNowhere;
  }
  Place MessagePlace(int number) const {
    return Place{kMessages, HasMessageRow(number) ? messageBlock_[static_cast<size_t>(number)] : 0};
  }

  // Takes the numbers of the block's first and last records. With 1200 nodes, block 2 runs from
  // record 1000 to min(1200, 1500) - 1 = 1199. An empty list has no records to name and gives an
  // empty text.
  std::string Range(Place place) const {
    if (place.section == kMessages) {
      size_t first = place.block * kMessagesPerPage;
      size_t last = std::min(game_.messages.size(), first + kMessagesPerPage) - 1;
      if (game_.messages.empty()) return "";
      return std::to_string(game_.messages[first].number) + " to " +
             std::to_string(game_.messages[last].number);
    }
    size_t first = place.block * kRoomsPerPage;
    if (game_.nodes.empty()) return "";
    size_t last = std::min(game_.nodes.size(), first + kRoomsPerPage) - 1;
    return std::to_string(game_.nodes[first].number) + " to " +
           std::to_string(game_.nodes[last].number);
  }

  std::string PageTitle(Place place) const {
    std::string title = kSections[place.section][1];
    bool nodes = place.section == kRooms || place.section == kThings;
    if (nodes || place.section == kMessages)
      title.append(nodes ? ", nodes " : " ").append(Range(place));
    return title;
  }

  // Rooms and things share one count, since the things pages are cut at the same nodes as the
  // rooms pages.
  size_t BlocksOf(Section section) const {
    if (section == kRooms || section == kThings) return roomBlocks_;
    if (section == kMessages) return messageBlocks_;
    return 1;
  }

  // The links to every page of a section split into blocks, the current one in bold.
  void PageList(Section section) {
    if (!split_ || BlocksOf(section) < 2) return;
    w_.Open("p").RawAttribute("class", "pages").Text("Pages: ");
    for (size_t b = 0; b < BlocksOf(section); ++b) {
      Place place{section, b};
      if (place == current_) {
        w_.Element("b", Range(place));
      } else {
        w_.Open("a").Attribute("href", Href(place, "")).Text(Range(place)).Close();
      }
      w_.Text(" ");
    }
    w_.Close().Raw("\n");
  }

  // ---- The frame of a page

  void Begin(Place place, const std::string& titleSuffix) {
    // Links are relative to the page being written, so the current place is set before the first
    // of them is made. The link starts kept from the page before are dropped, because the same
    // target has another path from a folder page than from the main page.
    current_ = place;
    paths_.clear();
    w_.Raw("<!DOCTYPE html>\n").Open("html").RawAttribute("lang", "en").Raw("\n").Open("head");
    w_.Raw("\n").OpenEmpty("meta").RawAttribute("charset", "utf-8").Close().Raw("\n");
    w_.OpenEmpty("meta")
        .RawAttribute("name", "viewport")
        .RawAttribute("content", "width=device-width, initial-scale=1")
        .Close()
        .Raw("\n");
    w_.Open("title").Text(names_.title).Text(titleSuffix).Text(" - game index").Close().Raw("\n");
    w_.Open("style").Raw(kStyle).Close().Raw("\n").Close().Raw("\n");
    w_.Open("body").Raw("\n").Open("header").Open("h1");
    if (OnMainPage(place)) {
      w_.Text(names_.title);
    } else {
      w_.Open("a").Attribute("href", Href(Place{kSummary, 0}, "")).Text(names_.title).Close();
      w_.Text(titleSuffix);
    }
    w_.Close().Raw("\n").Open("nav");
    for (int section = kSummary; section <= kProof; ++section) {
      Place target{static_cast<Section>(section), 0};
      // A section on the main page, or in a one-page index, is reached by its id; a section with
      // files of its own is reached by its first page, which needs no anchor.
      std::string href =
          OnMainPage(target) || !split_ ? Href(target, kSections[section][0]) : Href(target, "");
      w_.Open("a").Attribute("href", href).Text(kSections[section][1]).Close();
    }
    w_.Close().Close().Raw("\n").Open("main").Raw("\n");
  }

  void End() {
    // Closes main, body and html, which Begin left open. The flush has to come here, while page_
    // is still aimed: markup left in the writer would miss this file.
    w_.Close().Raw("\n").Close().Raw("\n").Close().Raw("\n");
    w_.Flush();
  }

  // A section's heading: the first block of a section in the one-file page, every page of
  // the folder. False when a later block of the one-file page continues the section.
  bool Heading(Section section, size_t block = 0) {
    // In a one-page index, blocks after the first add to the section already open. The false
    // result tells WriteRooms and WriteMessages not to write a second table head.
    if (!split_ && block > 0) return false;
    w_.Open("section").Attribute("id", kSections[section][0]).Raw("\n");
    w_.Element("h2", split_ && section != kSummary && section != kMap ? PageTitle(current_)
                                                                      : kSections[section][1]);
    w_.Raw("\n");
    PageList(section);
    return true;
  }
  void EndSection() { w_.Close().Raw("\n"); }
  // A section split into blocks ends with its last block in the one-file page.
  bool EndsSection(Section section, size_t block) const {
    // Must agree with Heading: a split page opens and closes its own section, while in a one-page
    // index the first block opens it and the last closes it.
    return split_ || block + 1 == BlocksOf(section);
  }

  // ---- Links and small pieces

  void NodeLink(int number) {
    w_.Open("a");
    HrefTo(NodePlace(number), "node-", number);
    w_.Number(number).Close();
  }
  // A message's number, a link to its row where it has one.
  void MessageLink(int number) {
    if (!HasMessageRow(number)) {
      w_.Number(number);
      return;
    }
    w_.Open("a");
    HrefTo(MessagePlace(number), "message-", number);
    w_.Number(number).Close();
  }
  void Span(std::string_view cls, std::string_view latin1) {
    w_.Open("span").Attribute("class", cls).Text(latin1).Close();
  }

  void WriteSummary() {
    Heading(kSummary);
    std::string summary;
    StringSink sink(summary);
    // Qualified, because the member of the same name hides the free function.
    inspector::WriteSummary(sink, game_);
    w_.Element("pre", summary).Raw("\n");
    EndSection();
  }

  void WriteMap() {
    Heading(kMap);
    w_.Open("p")
        .RawAttribute("class", "muted")
        .Text(
            "Rooms sit on a compass grid: north is up. A plain line goes both "
            "ways, an arrow one way, a dashed line is star-marked; U, D, EN, EX and P-exits are "
            "short labelled arrows, and red stubs lead to nodes without a record. A blue frame "
            "marks a player's starting node, a yellow box a LIGHT node, the green badge the "
            "number of items there. Click a room for its entry.")
        .Close()
        .Raw("\n");
    // The style sheet reacts to the checked box through a sibling rule, so the input has to stay
    // before the map frame and in the same parent. No script is needed.
    w_.OpenEmpty("input").RawAttribute("type", "checkbox").RawAttribute("id", "full-size").Close();
    w_.Raw(" ").Open("label").RawAttribute("class", "toggle").RawAttribute("for", "full-size");
    w_.Text("Show the map at full size").Close().Raw("\n");
    w_.Open("div").RawAttribute("class", "map-frame").Raw("\n");
    w_.Flush();  // the picture goes straight to the page, after what is gathered
    WriteSvgMap(graph_, layout_, SvgOptions{false, true}, page_);
    w_.Close().Raw("\n");
    EndSection();
  }

  // The map of a split index at overview size: every room a box on its cell, the players'
  // starting rooms in blue; a link to the full-size picture of its own. The exits are left
  // to that picture: thousands of lines make the page slow to draw.
  void WriteMapOverview() {
    Heading(kMap);
    std::string mapFile = names_.folder + "/" + std::string(kMapFile);
    w_.Open("p").RawAttribute("class", "muted");
    w_.Text(
        "The whole map at overview size: north is up, each box a room on its cell of the "
        "compass grid, the players' starting rooms in blue. The full-size map, with every "
        "room's number, title and exits, is ");
    w_.Open("a").Attribute("href", mapFile).Text(kMapFile).Close();
    w_.Text(" (a large picture: it takes a while to open).").Close().Raw("\n");
    constexpr int kUnit = 10;  // picture units per cell
    // All boxes are gathered in two path strings, one for each colour, so the picture has two path
    // elements whatever the number of rooms.
    std::string rooms, starts;
    for (size_t room = 0; room < graph_.rooms.size(); ++room) {
      const Cell& cell = layout_.cells[room];
      bool start = std::find(graph_.starts.begin(), graph_.starts.end(),
                             graph_.rooms[room].number) != graph_.starts.end();
      std::string& path = start ? starts : rooms;
      // A box of 8 by 6 in a cell of 10 by 10, set in by 1 from the left and 2 from the top so
      // that neighbours do not touch. Cell 3, 2 gives M31 22h8v6h-8z.
      path.append("M")
          .append(std::to_string(cell.x * kUnit + 1))
          .append(" ")
          .append(std::to_string(cell.y * kUnit + 2))
          .append("h8v6h-8z");
    }
    w_.Open("div").RawAttribute("class", "map-frame").Open("a").Attribute("href", mapFile);
    // The view box keeps at least one cell each way, since a zero width or height turns off
    // drawing in SVG.
    w_.Open("svg")
        .RawAttribute("xmlns", "http://www.w3.org/2000/svg")
        .RawAttribute("class", "overview")
        .RawAttribute("role", "img")
        .Attribute("viewBox", "0 0 " + std::to_string(std::max(1, layout_.columns) * kUnit) + " " +
                                  std::to_string(std::max(1, layout_.rows) * kUnit));
    w_.Element("title", "The map at overview size: open the full-size map");
    w_.OpenEmpty("path").Attribute("d", rooms).RawAttribute("fill", "#3b4a5a").Close();
    w_.OpenEmpty("path").Attribute("d", starts).RawAttribute("fill", "#1f5fa8").Close();
    w_.Close().Close().Close().Raw("\n");
    EndSection();
  }

  // The main page's list of the folder's pages.
  void WriteContents() {
    w_.Open("section").RawAttribute("id", "contents").Raw("\n").Element("h2", "Contents");
    w_.Raw("\n").Open("ul").RawAttribute("class", "problems").Raw("\n");
    for (int section = kRooms; section <= kProof; ++section) {
      auto which = static_cast<Section>(section);
      w_.Open("li").Element("b", kSections[section][1]).Text(": ");
      for (size_t b = 0; b < BlocksOf(which); ++b) {
        Place place{which, b};
        std::string shown = BlocksOf(which) > 1 ? Range(place) : kSections[section][1];
        w_.Open("a").Attribute("href", Href(place, "")).Text(shown).Close();
        w_.Text(b + 1 < BlocksOf(which) ? ", " : "");
      }
      w_.Close().Raw("\n");
    }
    w_.Close().Raw("\n");
    EndSection();
  }

  void ItemLink(int number) {
    const ItemRecord* item = game_.Item(number);
    if (item == nullptr) {
      w_.Open("span").RawAttribute("class", "bad").Text("#").Number(number).Close();
      return;
    }
    w_.Open("a");
    HrefTo(ItemPlace(number), "item-", number);
    w_.Text("#").Number(number);
    if (!item->name.empty()) w_.Text(" ").Text(item->name);
    w_.Close();
  }

  void ExitLink(int16_t value, bool starred, std::string_view prefix, int direction) {
    const NodeRecord* target = IsNodeNumber(value) ? game_.Node(value) : nullptr;
    // Three cases: a value that is no node number is muted, a node that has no record or a default
    // one is marked bad, and an ordinary node becomes a link. Each branch opens one element, which
    // the single Close at the end matches.
    if (!IsNodeNumber(value)) {
      w_.Open("span").RawAttribute("class", "muted");
    } else if (target == nullptr || target->isDefault) {
      w_.Open("span").RawAttribute("class", "bad");
    } else {
      w_.Open("a");
      HrefTo(NodePlace(value), "node-", value);
    }
    w_.Text(prefix).Text(keywords::DirectionNames.Name(direction)).Text(" ");
    if (IsNodeNumber(value)) {
      w_.Text(starred ? "*" : "").Number(value);
    } else {
      w_.Text(ExitValueText(value, starred));
    }
    w_.Close();
  }

  // The values ExitsOf leaves out unless starred: 0 for directions up to 4, -112 for 5 to 10, -133
  // for 11 and -134 beyond. A starred exit is shown even with such a value.
  static bool IsDefaultExit(int d, int16_t value) {
    if (d <= 4) return value == 0;
    if (d <= 10) return value == -112;
    return value == (d == 11 ? -133 : -134);
  }

  void ExitsOf(const NodeRecord& node) {
    for (int d = 1; d <= kDirections; ++d) {
      if (IsDefaultExit(d, node.Exit(d)) && !node.ExitStarred(d)) continue;
      ExitLink(node.Exit(d), node.ExitStarred(d), "", d);
      w_.Text(" ");
    }
    for (int d = 1; d <= kDirections; ++d) {
      if (node.PExit(d) == 0 && !node.PExitStarred(d)) continue;
      ExitLink(node.PExit(d), node.PExitStarred(d), "P", d);
      w_.Text(" ");
    }
  }

  void AttributesOf(const NodeRecord& node) {
    std::string text = NodeFlagText(node);
    for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
      if (a == 10 || a == 11) continue;  // the messages have a column of their own
      int16_t value = node.Word(NodeAttributeWord(a));
      // A zero attribute is left out. Flags come first, then name=value pairs parted by blanks;
      // attribute 2 is written as a place name instead of a bare number.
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
    w_.Open("span").RawAttribute("class", "text");
    MessageText(*message);
    w_.Close();
  }

  // The lines of a message, joined by line ends.
  void MessageText(const Message& message) {
    for (size_t k = 0; k < message.lines.size(); ++k) {
      // A bare line end is enough, since the cells and spans that hold messages have the text
      // class, which keeps white space.
      if (k > 0) w_.Raw("\n");
      w_.Text(message.lines[k]);
    }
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

  // Leaves the div, the table and its body open for the rows, to be closed by TableEnd. The flag
  // in each pair marks a number column, set right and narrow like NumberCell's cells.
  void TableHead(std::initializer_list<std::pair<const char*, bool>> columns) {
    w_.Open("div").RawAttribute("class", "table").Open("table").Raw("\n").Open("thead").Open("tr");
    for (const auto& [name, number] : columns) {
      w_.Open("th");
      if (number) w_.RawAttribute("class", "number");
      w_.Text(name).Close();
    }
    w_.Close().Close().Raw("\n").Open("tbody").Raw("\n");
  }
  // Closes the body, the table and the div, and then the section that Heading opened, so a table
  // has to be the last thing in its section.
  void TableEnd() {
    w_.Close().Close().Close().Raw("\n");
    EndSection();
  }
  void NumberCell(int64_t value) {
    w_.Open("td").RawAttribute("class", "number").Number(value).Close();
  }

  // The rows of one block of node records; the table's head and end come with the first and
  // the last block.
  void WriteRooms(size_t block) {
    bool first = Heading(kRooms, block);
    if (first) {
      TableHead({{"Node", true},
                 {"Title", false},
                 {"Flags and attributes", false},
                 {"Exits", false},
                 {"Items", false},
                 {"Messages", false}});
    }
    size_t end = std::min(game_.nodes.size(), (block + 1) * kRoomsPerPage);
    for (size_t k = block * kRoomsPerPage; k < end; ++k) WriteRoom(game_.nodes[k]);
    if (EndsSection(kRooms, block)) TableEnd();
  }

  void WriteRoom(const NodeRecord& node) {
    w_.Open("tr").RawAttribute("id", "node-", node.number);
    NumberCell(node.number);
    w_.Open("td");
    // A title leads to its room in the map drawn on the same page, which a one-page index has and
    // a split one has not. A default record gets a note in place of a title.
    if (node.isDefault) {
      Span("muted", "(default record)");
    } else if (split_) {
      w_.Text(TitleOf(node));  // the map of a split index is a picture of its own
    } else {
      w_.Open("a").RawAttribute("href", "#room-", node.number).Text(TitleOf(node)).Close();
    }
    w_.Close().Open("td").RawAttribute("class", "names");
    AttributesOf(node);
    w_.Close().Open("td").RawAttribute("class", "exits");
    ExitsOf(node);
    w_.Close().Open("td").RawAttribute("class", "items");
    for (int n : NodeItems(game_, node).items) {
      w_.Open("div");
      ItemLink(n);
      w_.Close();
    }
    w_.Close().Open("td");
    MessagesOf(node);
    w_.Close().Close().Raw("\n");
  }

  std::string TitleOf(const NodeRecord& node) const {
    std::string title = FirstWords(NodeTitle(game_, node), 48);
    return title.empty() ? "(untitled)" : title;
  }

  // Attribute texts whose value names an item or a node become links.
  void AttributeText(std::string_view text) {
    static const std::set<std::string, std::less<>> kItemWords = {
        "HOLD",           "BEHIND",      "CONTAINED",  "ON",        "UNDER",         "POINTER",
        "NEXT_ITEM",      "NEXT_PLAYER", "ITEM_LINK",  "BACK_LINK", "HOLD_LINK",     "BEHIND_LINK",
        "CONTAINED_LINK", "ON_LINK",     "UNDER_LINK", "ATTACHED",  "ATTACHED_LINK", "GROUP_LINK"};
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
      w_.Text(text);
      return;
    }
    std::string_view name = text.substr(0, equals);
    std::string_view value = text.substr(equals + 1);
    int number = 0;
    for (char c : value) {
      // Anything but digits leaves the text as it is, a minus sign included. The bound is tested
      // before the next digit is added, so the number stays below 1000010 and cannot overflow:
      // 1234567 stops at its seventh digit, when 123456 is already over 100000.
      if (c < '0' || c > '9' || number > 100000) {
        w_.Text(text);
        return;
      }
      number = number * 10 + (c - '0');
    }
    // LOCATION links to a node and the words in the set above to an item; zero, and numbers that
    // are out of range or have no item, stay plain text.
    if (!value.empty() && number != 0 && name == "LOCATION" && IsNodeNumber(number)) {
      w_.Text(name).Text("=");
      NodeLink(number);
    } else if (!value.empty() && number != 0 && kItemWords.count(name) != 0 &&
               IsShownItem(number)) {
      w_.Text(name).Text("=").Open("a");
      HrefTo(ItemPlace(number), "item-", number);
      w_.Number(number).Close();
    } else {
      w_.Text(text);
    }
  }

  bool IsShownItem(int number) const { return game_.Item(number) != nullptr; }

  void WriteItemEntry(const ItemRecord& item) {
    w_.Open("b").Text("#").Number(item.number).Text(" ").Text(item.name).Close();
    std::string flags = JoinNames(ItemFlagNames(item));
    if (!flags.empty()) {
      w_.Text(" ").Open("span").RawAttribute("class", "names").Text("[").Text(flags).Text("]");
      w_.Close();
    }
    std::vector<std::string> attributes = ItemAttributeTexts(item);
    if (!attributes.empty()) {
      w_.Text(" ").Open("span").RawAttribute("class", "names");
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

  // Gives each item shown in the things section the block of the page it is shown on, as
  // the section shows them: at their nodes, then the players, then the unplaced items.
  void PlaceThings() {
    std::vector<bool> placed(itemBlock_.size(), false);
    // A std::function, so that the lambda can call itself. An item is marked before its related
    // items are visited, which ends the recursion when items refer to each other in a circle. The
    // first visit decides the page, and related items not yet placed go to the page of the item
    // they hang from.
    std::function<void(int, size_t)> place = [&](int number, size_t block) {
      const ItemRecord* item = game_.Item(number);
      if (item == nullptr || placed[static_cast<size_t>(number)]) return;
      placed[static_cast<size_t>(number)] = true;
      itemBlock_[static_cast<size_t>(number)] = block;
      for (size_t r = 0; r < kRelations.size(); ++r) {
        for (int n : RelatedItems(game_, *item, r).items) place(n, block);
      }
    };
    // This order has to match the one in which WriteThings and WriteOtherThings show the items.
    // Should it differ, an item related to two others could be written on one page while its links
    // lead to another.
    for (size_t k = 0; k < game_.nodes.size(); ++k) {
      for (int n : NodeItems(game_, game_.nodes[k]).items) place(n, k / kRoomsPerPage);
    }
    for (int n : Players(game_).items) place(n, roomBlocks_ - 1);
    for (const ItemRecord& item : game_.items) {
      if (!item.spare) place(item.number, roomBlocks_ - 1);
    }
  }

  // An item and, nested under it, the items in each relation to it.
  void WriteItemTree(int number, std::string_view relation) {
    const ItemRecord* item = game_.Item(number);
    // An item gets one full entry, with the id that links use. Later mentions are a link back to
    // it, which also stops the recursion on circles, as the mark is set before the relations are
    // followed.
    if (item == nullptr || shown_[static_cast<size_t>(number)]) {
      w_.Open("li").Text(relation);
      ItemLink(number);
      w_.Text(item == nullptr ? " (no record)" : " (shown above)").Close().Raw("\n");
      return;
    }
    shown_[static_cast<size_t>(number)] = true;
    w_.Open("li").RawAttribute("id", "item-", number).Text(relation);
    WriteItemEntry(*item);
    // The nested list is opened at the first related item, so an item without any has no empty
    // list. The relation's name goes before each nested entry.
    bool open = false;
    for (size_t r = 0; r < kRelations.size(); ++r) {
      for (int n : RelatedItems(game_, *item, r).items) {
        if (!open) w_.Raw("\n").Open("ul").RawAttribute("class", "things").Raw("\n");
        open = true;
        WriteItemTree(n, std::string(kRelations[r].name) + ": ");
      }
    }
    if (open) w_.Close();
    w_.Close().Raw("\n");
  }

  void ThingsList() { w_.Open("ul").RawAttribute("class", "things").Raw("\n"); }
  void EndList() { w_.Close().Raw("\n"); }

  // The items at one block of nodes; the last block adds the players and unplaced items.
  void WriteThings(size_t block) {
    Heading(kThings, block);
    size_t end = std::min(game_.nodes.size(), (block + 1) * kRoomsPerPage);
    for (size_t k = block * kRoomsPerPage; k < end; ++k) {
      const NodeRecord& node = game_.nodes[k];
      std::vector<int> items = NodeItems(game_, node).items;
      if (items.empty()) continue;
      w_.Open("h3").Text("Node ");
      NodeLink(node.number);
      w_.Text(" ");
      Span("muted", TitleOf(node));
      w_.Close().Raw("\n");
      ThingsList();
      for (int n : items) WriteItemTree(n, "");
      EndList();
    }
    // By the last block all nodes have been gone through, so what is still not shown belongs to
    // the players or is unplaced.
    if (block + 1 == roomBlocks_) WriteOtherThings();
    if (EndsSection(kThings, block)) EndSection();
  }

  void WriteOtherThings() {
    w_.Element("h3", "Players").Raw("\n");
    ThingsList();
    for (int n : Players(game_).items) WriteItemTree(n, "");
    EndList();
    w_.Element("h3", "Unplaced items").Raw("\n");
    ThingsList();
    int spare = 0;
    for (const ItemRecord& item : game_.items) {
      spare += item.spare ? 1 : 0;
      // Tested anew for each item, because writing one tree marks the items under it, and these
      // must not follow again as unplaced ones.
      if (!item.spare && !shown_[static_cast<size_t>(item.number)]) WriteItemTree(item.number, "");
    }
    EndList();
    if (spare > 0) {
      w_.Open("p").RawAttribute("class", "muted").Text("Spare item records: ").Number(spare);
      w_.Close().Raw("\n");
    }
  }

  void WriteVocabulary() {
    Heading(kVocabulary);
    TableHead({{"Word", false}, {"Value", true}, {"Modifiers", false}});
    for (const WordEntry& entry : game_.words) {
      std::vector<std::string> modifiers = WordModifierNames(entry.bits);
      bool noun = false;
      for (const std::string& name : modifiers) noun = noun || name == "NOUN";
      w_.Open("tr").Element("td", entry.word).Open("td").RawAttribute("class", "number");
      if (noun && IsShownItem(entry.value)) {
        w_.Open("a");
        HrefTo(ItemPlace(entry.value), "item-", entry.value);
        w_.Number(entry.value).Close();
      } else {
        w_.Number(entry.value);
      }
      w_.Close().Element("td", JoinNames(modifiers)).Close().Raw("\n");
    }
    TableEnd();
  }

  void WriteMenu() {
    // Column titles in the order of the entry's values. ROUTINE takes index 7, so V8 is at index 8
    // and V9 at index 9.
    static constexpr const char* kValueNames[] = {"V1", "V2", "V3",      "V4", "V5",
                                                  "V6", "V7", "ROUTINE", "V8", "V9"};
    Heading(kMenu);
    std::map<int, std::string> wordOf = WordsByValue(game_.words);
    w_.Open("div").RawAttribute("class", "table").Open("table").Raw("\n").Open("thead").Open("tr");
    w_.Open("th").RawAttribute("class", "number").Text("Entry").Close();
    for (const char* name : kValueNames) w_.Element("th", name);
    w_.Element("th", "Flags").Close().Close().Raw("\n").Open("tbody").Raw("\n");
    for (size_t k = 0; k < game_.menu.size(); ++k) {
      const MenuEntry& entry = game_.menu[k];
      w_.Open("tr");
      NumberCell(static_cast<int64_t>(k + 1));
      for (size_t v = 0; v < 10; ++v) {
        w_.Open("td").Number(entry.values[v]);
        auto word = wordOf.find(entry.values[v]);
        // Index 7 is the ROUTINE column, whose number is not looked up as a word; nor is 0 in the
        // other columns.
        if (v != 7 && entry.values[v] != 0 && word != wordOf.end()) {
          w_.Text(" ");
          Span("names", word->second);
        }
        w_.Close();
      }
      w_.Open("td").RawAttribute("class", "names").Text(JoinNames(MenuFlagNames(entry.Flags())));
      w_.Close().Close().Raw("\n");
    }
    TableEnd();
  }

  // Who refers to each message: the nodes whose MESSAGE(0) or MESSAGE(1) it is, then the items
  // whose DESCRIPTION it is, gathered by message number once for all the messages' pages.
  void GatherReferrers() {
    referrerStart_.assign(kMessageNumbers + 1, 0);
    // Run twice over the same records in the same order, first to count and then to fill, so the
    // two passes must see the same referrers.
    auto each = [&](auto take) {
      for (const NodeRecord& node : game_.nodes) {
        for (int k = 0; k < 2; ++k) {
          if (node.Message(k) > 0) take(node.Message(k), Referrer{node.number, k});
        }
      }
      for (const ItemRecord& item : game_.items) {
        int description = item.DescriptionMessage();
        if (description > 0) take(description, Referrer{item.number, kDescription});
      }
    };
    auto row = [](int number) { return static_cast<size_t>(number) % kMessageNumbers; };
    each([&](int number, Referrer) { ++referrerStart_[row(number) + 1]; });
    // Counts were put one slot up so that the running sum turns them into starts. If message 3 is
    // named twice and message 5 once, slots 4 and 6 hold 2 and 1, and afterwards the starts of 3,
    // 4, 5 and 6 are 0, 2, 2 and 3. An empty range, as for 4, means no referrers.
    for (size_t m = 0; m < kMessageNumbers; ++m) referrerStart_[m + 1] += referrerStart_[m];
    referrers_.resize(referrerStart_.back());
    std::vector<size_t> next(referrerStart_.begin(), referrerStart_.end() - 1);
    each([&](int number, Referrer referrer) { referrers_[next[row(number)]++] = referrer; });
  }

  void WriteReferrers(size_t number) {
    // The next number's start ends the range, so the table has one slot more than there are
    // numbers, and number must be below kMessageNumbers.
    for (size_t r = referrerStart_[number]; r < referrerStart_[number + 1]; ++r) {
      const Referrer& referrer = referrers_[r];
      if (referrer.k != kDescription) {
        w_.Open("div").Text("node ").Open("a");
        HrefTo(NodePlace(referrer.number), "node-", referrer.number);
        w_.Number(referrer.number).Close().Text(" MESSAGE(").Number(referrer.k).Text(")").Close();
        continue;
      }
      const ItemRecord& item = *game_.Item(referrer.number);
      w_.Open("div").Open("a");
      HrefTo(ItemPlace(item.number), "item-", item.number);
      w_.Text("#").Number(item.number);
      if (!item.name.empty()) w_.Text(" ").Text(item.name);
      w_.Close().Text(" DESCRIPTION").Close();
    }
  }

  void WriteMessages(size_t block) {
    if (Heading(kMessages, block)) {
      TableHead({{"Message", true}, {"Text", false}, {"Referred to by", false}});
    }
    if (referrerStart_.empty()) GatherReferrers();
    size_t end = std::min(game_.messages.size(), (block + 1) * kMessagesPerPage);
    for (size_t k = block * kMessagesPerPage; k < end; ++k) {
      const Message& message = game_.messages[k];
      auto number = static_cast<size_t>(message.number) % kMessageNumbers;
      // Of several rows with one number the first gets the id and the referrers, so the id is not
      // repeated and links land where messageBlock_ says. The marks last over all pages.
      bool first = !messageShown_[number];
      messageShown_[number] = true;
      w_.Open("tr");
      if (first) w_.RawAttribute("id", "message-", message.number);
      NumberCell(message.number);
      w_.Open("td").RawAttribute("class", "text");
      MessageText(message);
      w_.Close().Open("td");
      if (first) WriteReferrers(number);
      w_.Close().Close().Raw("\n");
    }
    if (EndsSection(kMessages, block)) TableEnd();
  }

  // "node N: ..." and "item #N ...: ..." link to the node or item they are about.
  void FindingText(const std::string& finding) {
    for (const char* prefix : {"node ", "item #"}) {
      std::string_view start(prefix);
      if (finding.rfind(start, 0) != 0) continue;
      size_t end = start.size();
      while (end < finding.size() && finding[end] >= '0' && finding[end] <= '9') ++end;
      // No digits, or more than five, gives no link; the bound keeps stoi within an int. In a
      // finding that starts with node 12 and a colon, the link covers node 12 and the rest follows
      // as text.
      if (end == start.size() || end - start.size() > 5) continue;
      int number = std::stoi(finding.substr(start.size(), end - start.size()));
      bool node = start[0] == 'n';
      w_.Open("a");
      if (node) {
        HrefTo(NodePlace(number), "node-", number);
      } else {
        HrefTo(ItemPlace(number), "item-", number);
      }
      w_.Text(finding.substr(0, end)).Close();
      w_.Text(finding.substr(end));
      return;
    }
    w_.Text(finding);
  }

  void WriteProblems() {
    Heading(kProblems);
    std::vector<std::string> findings = CheckDataFile(game_);
    if (findings.empty()) {
      w_.Element("p", "No problems found.").Raw("\n");
    } else {
      w_.Open("ul").RawAttribute("class", "problems").Raw("\n");
      for (const std::string& finding : findings) {
        w_.Open("li");
        FindingText(finding);
        w_.Close().Raw("\n");
      }
      EndList();
    }
    EndSection();
  }

  // The game as a reader meets it (inspector/proof_listing.h), its ids apart from the
  // index's own.
  void WriteProof() {
    Heading(kProof);
    w_.Open("div").RawAttribute("class", "proof").Raw("\n");
    WriteProofBody(w_, MakeProofListing(game_, ProofOrder()), "proof-", 3);
    w_.Close().Raw("\n");
    EndSection();
  }

  // The proof's nodes in the walk order of the game's map: the layout's own when the map
  // drawn is the whole of it (each room once, so all of them when as many).
  std::vector<int> ProofOrder() const {
    size_t rooms = 0;
    for (const NodeRecord& node : game_.nodes) rooms += node.isDefault ? 0 : 1;
    // A drawn map with fewer rooms covers part of the game, and walking it would leave nodes out
    // of the proof, so a map of the whole game is made for the order.
    return graph_.rooms.size() == rooms ? WalkOrder(graph_, layout_) : WalkOrder(MapOfGame(game_));
  }

  const IndexNames& names_;
  const GameData& game_;
  const MapGraph& graph_;
  const MapLayout& layout_;
  bool split_;
  Place current_;
  std::vector<size_t> nodeBlock_;     // per node number
  std::vector<size_t> messageBlock_;  // per message number: the block of its first row
  std::vector<size_t> itemBlock_;     // per item number shown in the things section
  size_t roomBlocks_ = 1;
  size_t messageBlocks_ = 1;
  std::vector<std::optional<std::string>> paths_;  // LinkStartTo's, per target page
  std::vector<bool> shown_;                        // per item number: its entry is written
  std::vector<bool> messageShown_;                 // per message number: its row is written
  // A node's message or an item's description (k == kDescription) that names a message.
  struct Referrer {
    int number;  // the node's or the item's
    int k;       // the node message, 0 or 1
  };
  static constexpr int kDescription = -1;
  std::vector<Referrer> referrers_;    // by message number, in GatherReferrers' order
  std::vector<size_t> referrerStart_;  // per message number, and one after the last
  // Declared before w_, which is built on it: members are set up in this order and torn down in
  // reverse.
  PageSink page_;
  MarkupWriter w_;
};

// The limits themselves still fit in one page: 500 nodes, 2000 messages and 2000 items do not
// split, and one more of any kind does.
bool IsLarge(const GameData& game) {
  return game.nodes.size() > kRoomsPerPage || game.messages.size() > kMessagesPerPage ||
         game.items.size() > kItemsPerPage;
}

}  // namespace

// onePage keeps even a large game in one file. The writer is made for this call alone, as its
// marks of what has been shown cannot serve a second index.
bool WriteIndexFiles(const IndexNames& names, const GameData& game, const MapGraph& graph,
                     const MapLayout& layout, bool onePage, const IndexFileWriter& write) {
  return IndexWriter(names, game, graph, layout, !onePage && IsLarge(game)).Write(write);
}

bool IsSplitIndex(const GameData& game) { return IsLarge(game); }

std::string IndexPage(const std::string& fileName, const GameData& game, const MapGraph& graph,
                      const MapLayout& layout) {
  IndexNames names{fileName, "", ""};
  std::string page;
  // An unsplit index calls the function once, so page receives the whole of it and the name passed
  // in can be ignored.
  IndexWriter(names, game, graph, layout, false)
      .Write([&](const std::string&, const std::function<void(TextSink&)>& text) {
        StringSink sink(page);
        text(sink);
        return true;
      });
  return page;
}

}  // namespace zyk::inspector
