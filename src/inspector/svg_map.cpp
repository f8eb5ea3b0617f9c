/*
 * Turns a map graph and its layout into SVG markup. The public functions end in a short-lived
 * SvgWriter, which has DrawMap work out the lines and labels once and then emits everything
 * through a MarkupWriter in paint order: definitions, background, exits, rooms, labels. Indices
 * tie the inputs together: room i of the graph sits in cell i of the layout, and exit i has plan i
 * and drawn line i, so graph and layout must belong together. The class names, data attributes and
 * marker ids written here are what the style sheet and markers match, so both sides must change
 * together.
 */
#include "inspector/svg_map.h"

#include <array>
#include <span>
#include <string_view>

#include "inspector/markup_writer.h"
#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

// The limit handed to FirstWordsOf for the flags line in the box; the tooltip gets the flags
// whole.
constexpr size_t kFlagLetters = 30;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026, after escaped text

// Written through Raw, so the text must hold no less-than sign or ampersand. Where two rules of
// equal weight set the same property, the later one wins. The star rule sets only dashes and
// width, so a starred stub to a missing node is dashed and still red.
constexpr std::string_view kStyle =
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;fill:#222}"
    "rect.box{fill:#f7f4ec;stroke:#6b6457;stroke-width:1.2}"
    "rect.box.light{fill:#fff2b3}"
    "rect.box.start{stroke:#1f5fa8;stroke-width:3}"
    "text.number{font-size:13px;font-weight:bold}"
    "text.title{font-size:11px}"
    "text.flags{font-size:9px;fill:#6b6457}"
    "circle.items{fill:#2e7d5b}"
    "text.items{font-size:10px;font-weight:bold;fill:#fff}"
    "path.exit{fill:none;stroke:#3b4a5a;stroke-width:1.6}"
    "path.exit[data-shape=bent]{stroke:#7a5c99}"
    "path.exit[data-star]{stroke-dasharray:6 3;stroke-width:2.2}"
    "path.exit[data-target=missing]{stroke:#d32f2f}"
    "path.exit[data-target=offstage]{stroke:#8a8a8a}"
    "rect.label{fill:#fdfcf8;fill-opacity:0.85}"
    "text.label{font-size:10px;fill:#3b4a5a}"
    "text.label.missing{fill:#d32f2f;font-weight:bold}"
    "text.label.offstage{fill:#8a8a8a}";

struct Marker {
  const char* id;
  const char* colour;
};
// One marker per line colour, because an arrowhead does not take over the stroke of the path that
// uses it. Each colour repeats a path.exit stroke in kStyle, and each id is named in MarkerOf.
constexpr Marker kMarkers[] = {{"arrow", "#3b4a5a"},
                               {"arrow-bent", "#7a5c99"},
                               {"arrow-missing", "#d32f2f"},
                               {"arrow-offstage", "#8a8a8a"}};

// The exit names, "N" to "PEX", by P-exit or not and direction.
class ExitNames {
 public:
  // Index 0 is filled as well as 1 to kDirections, hence the extra element in each row.
  ExitNames() {
    for (int d = 0; d <= kDirections; ++d) {
      names_[0][static_cast<size_t>(d)] = DirectionName(d);
      names_[1][static_cast<size_t>(d)] = std::string("P").append(DirectionName(d));
    }
  }
  // The direction must lie between 0 and kDirections, as the index is not checked.
  const std::string& Of(const MapExit& exit) const {
    return names_[exit.pExit ? 1 : 0][static_cast<size_t>(exit.direction)];
  }

 private:
  std::array<std::array<std::string, kDirections + 1>, 2> names_;
};

// The path data of a line: "M" and the first point, " L" and each further one.
std::string_view PathData(std::span<const MapPoint> line, std::string& buffer) {
  constexpr size_t kPointSize = 3 + 2 * kDecimalRoom;  // " L", two numbers and the comma
  // Grown, never cut: a resize to a larger size would fill the room with zeros each time.
  if (buffer.size() < line.size() * kPointSize) buffer.resize(line.size() * kPointSize);
  char* at = buffer.data();
  // The points (10, 20) and (30, 40) give "M10,20 L30,40". The first point has no space before its
  // letter, so it needs one byte less than kPointSize allows.
  for (size_t k = 0; k < line.size(); ++k) {
    if (k > 0) *at++ = ' ';
    *at++ = k == 0 ? 'M' : 'L';
    at = WriteDecimal(at, line[k].x);
    *at++ = ',';
    at = WriteDecimal(at, line[k].y);
  }
  // Only the bytes up to `at` belong to this path; the buffer may still hold the tail of a longer
  // earlier one. The view is good until the next call with the same buffer.
  return {buffer.data(), static_cast<size_t>(at - buffer.data())};
}

// The data-target selectors in kStyle test these names. WriteExit leaves the attribute out for
// kRoom, so "room" does not reach the picture.
std::string_view TargetName(Target target) {
  switch (target) {
    case Target::kRoom: return "room";
    case Target::kMissing: return "missing";
    case Target::kOffstage: return "offstage";
  }
  return "room";
}

// A missing or offstage target gets two classes: text.label sets the font size, and the more
// specific rule replaces the colour.
std::string_view LabelClass(Target target) {
  switch (target) {
    case Target::kRoom: return "label";
    case Target::kMissing: return "label missing";
    case Target::kOffstage: return "label offstage";
  }
  return "label";
}

std::string_view ShapeName(ExitShape shape) {
  switch (shape) {
    case ExitShape::kStraight: return "straight";
    case ExitShape::kBent: return "bent";
    case ExitShape::kStub: return "stub";
    default: return "short";
  }
}

// Keeps references to the graph, layout and options, so these must outlive the writer; the drawing
// is its own.
class SvgWriter {
 public:
  // Appends to `out` (given room for the whole picture first), or writes to `sink`, a block of
  // the markup writer's at a time.
  SvgWriter(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options,
            std::string* out, TextSink& sink)
      : graph_(graph),
        layout_(layout),
        options_(options),
        drawing_(DrawMap(graph, layout)),
        out_(out),
        w_(sink) {}

  void Write() {
    if (out_ != nullptr) {
      // An estimate, not a limit: 100 rooms and 250 exits ask for 104,096 bytes beyond what the
      // string already holds, and a larger picture still makes it grow.
      out_->reserve(out_->size() + 500 * graph_.rooms.size() + 200 * graph_.exits.size() + 4096);
    }
    MapPoint size = PictureSize(layout_);
    if (options_.standalone) w_.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The viewBox has the size of the picture, so one drawing unit is one pixel until a page
    // rescales it.
    std::string viewBox = "0 0 " + std::to_string(size.x) + " " + std::to_string(size.y);
    w_.Open("svg")
        .Attribute("xmlns", "http://www.w3.org/2000/svg")
        .RawAttribute("class", "map")
        .Attribute("width", size.x)
        .Attribute("height", size.y)
        .Attribute("viewBox", viewBox)
        .Raw("\n");
    WriteDefinitions();
    w_.OpenEmpty("rect")
        .Attribute("width", "100%")
        .Attribute("height", "100%")
        .Attribute("fill", "#fdfcf8")
        .Close()
        .Raw("\n");
    // Lines go under the boxes, the labels over both.
    for (size_t e = 0; e < graph_.exits.size(); ++e) {
      WriteExit(e);
    }
    for (size_t room = 0; room < graph_.rooms.size(); ++room) {
      WriteRoom(room);
    }
    for (const MapLabel& label : drawing_.labels) {
      WriteLabel(label);
    }
    w_.Close().Raw("\n");
    // The markup writer passes its text on in blocks, so without this the last, partly filled
    // block would not reach the sink.
    w_.Flush();
  }

 private:
  void WriteDefinitions() {
    w_.Open("defs").Raw("\n").Open("style").Raw(kStyle).Close().Raw("\n");
    for (const Marker& marker : kMarkers) {
      w_.Open("marker")
          .Attribute("id", marker.id)
          .Attribute("viewBox", "0 0 10 10")
          .Attribute("refX", 9)
          .Attribute("refY", 5)
          .Attribute("markerWidth", 7)
          .Attribute("markerHeight", 7)
          .Attribute("orient", "auto");
      w_.OpenEmpty("path").Attribute("d", "M0,0 L10,5 L0,10 z").Attribute("fill", marker.colour);
      w_.Close().Close().Raw("\n");
    }
    w_.Close().Raw("\n");
  }

  // CloseLink tests the same option, so the two calls stay paired. Close takes no name, so
  // whatever is opened between them must be closed before CloseLink.
  void OpenLink(int number) {
    if (options_.linkRooms) w_.Open("a").RawAttribute("href", "#node-", number);
  }
  void CloseLink() {
    if (options_.linkRooms) w_.Close();
  }

  void WriteRoom(size_t index) {
    const MapRoom& room = graph_.rooms[index];
    Cell cell = layout_.cells[index];
    MapBox box = RoomBox(cell);
    OpenLink(room.number);
    w_.Open("g")
        .RawAttribute("class", "room")
        .RawAttribute("id", "room-", room.number)
        .Attribute("data-col", cell.x)
        .Attribute("data-row", cell.y);
    const std::string& flags = room.flags;
    // The title element is a child of the group, so the tooltip covers box, texts and badge alike;
    // SVG wants it as the first child.
    WriteRoomTooltip(room, flags);
    static constexpr std::string_view kBoxClasses[] = {"box", "box light", "box start",
                                                       "box light start"};
    // Light adds 1 and start adds 2, so a light start room takes entry 3, "box light start".
    w_.OpenEmpty("rect")
        .RawAttribute("class", kBoxClasses[(room.light ? 1 : 0) + (IsStart(room.number) ? 2 : 0)])
        .Attribute("x", box.x)
        .Attribute("y", box.y)
        .Attribute("width", box.width)
        .Attribute("height", box.height)
        .Attribute("rx", 6)
        .Close();
    w_.Open("text")
        .RawAttribute("class", "number")
        .Attribute("x", box.x + 8)
        .Attribute("y", box.y + 16)
        .Number(room.number)
        .Close();
    TitleLines title = SplitTitle(room.title, kTitleLetters);
    // The baselines lie 13 pixels apart, at 31 and 44 below the top of the box, clear of the flags
    // at 62. Only the last line can carry the ellipsis.
    for (int k = 0; k < title.count; ++k) {
      WriteText("title", box.x + 8, box.y + 31 + 13 * k, title.lines[k],
                title.cut && k == title.count - 1);
    }
    WriteText("flags", box.x + 8, box.y + 62, FirstWordsOf(flags, kFlagLetters));
    if (room.itemCount > 0) WriteItemBadge(box, room.itemCount);
    w_.Close();
    CloseLink();
    w_.Raw("\n");
  }

  void WriteRoomTooltip(const MapRoom& room, const std::string& flags) {
    // A room without flags reads "Node 12: Hall (1 item)"; the title, flags and item parts each
    // drop out when there is nothing to show.
    w_.Open("title").Raw("Node ").Number(room.number);
    if (!room.title.empty()) w_.Raw(": ").Text(room.title);
    if (!flags.empty()) w_.Raw(" [").Text(flags).Raw("]");
    if (room.itemCount > 0) {
      w_.Raw(" (").Number(room.itemCount).Raw(room.itemCount == 1 ? " item)" : " items)");
    }
    w_.Close();
  }

  void WriteItemBadge(const MapBox& box, int count) {
    // With radius 9 the circle stays inside the box, 5 pixels from its right edge and 4 from its
    // top.
    int x = box.x + box.width - 14;
    int y = box.y + 13;
    w_.OpenEmpty("circle")
        .RawAttribute("class", "items")
        .Attribute("cx", x)
        .Attribute("cy", y)
        .Attribute("r", 9)
        .Close();
    w_.Open("text")
        .RawAttribute("class", "items")
        .Attribute("x", x)
        .Attribute("y", y + 4)
        .RawAttribute("text-anchor", "middle")
        .Number(count)
        .Close();
  }

  void WriteText(std::string_view kind, int x, int y, std::string_view text, bool cut = false) {
    // Empty text writes no element at all, so a room without flags needs no test in WriteRoom.
    if (text.empty()) return;
    w_.Open("text").RawAttribute("class", kind).Attribute("x", x).Attribute("y", y).Text(text);
    if (cut) w_.Raw(kEllipsis);
    w_.Close();
  }

  bool IsStart(int number) const {
    for (int start : graph_.starts) {
      if (start == number) return true;
    }
    return false;
  }

  // One path with the attributes by which scripts find an exit.
  void WriteExit(size_t index) {
    const MapExit& exit = graph_.exits[index];
    const ExitPlan& plan = layout_.exits[index];
    std::span<const MapPoint> line = drawing_.Line(index);
    // An exit without a drawn line gets no path, so there can be fewer paths than exits.
    if (line.empty()) return;
    // The graph is asked only about stubs; a line of another shape counts as leading to a room.
    Target target = plan.shape == ExitShape::kStub ? graph_.TargetOf(exit.to) : Target::kRoom;
    w_.OpenEmpty("path")
        .RawAttribute("class", "exit")
        .Attribute("data-from", exit.from)
        .Attribute("data-to", exit.to)
        .RawAttribute("data-dir", exitNames_.Of(exit));
    // An N exit whose partner is an S exit gets data-dir "N" and data-back "S", so one path names
    // both ways.
    if (plan.partner >= 0) {
      w_.RawAttribute("data-back", exitNames_.Of(graph_.exits[static_cast<size_t>(plan.partner)]));
    }
    w_.RawAttribute("data-shape", ShapeName(plan.shape));
    if (target != Target::kRoom) w_.RawAttribute("data-target", TargetName(target));
    // The style rule tests only that the attribute is there, so a 0 for unstarred exits would dash
    // them too.
    if (exit.starred) w_.Attribute("data-star", 1);
    w_.RawAttribute("d", PathData(line, points_));
    if (std::string_view marker = MarkerOf(plan, target); !marker.empty()) {
      w_.RawAttribute("marker-end", marker);
    }
    w_.Close().Raw("\n");
  }

  // One-way lines, loops and stubs end in an arrowhead; a two-way line has none ("").
  static std::string_view MarkerOf(const ExitPlan& plan, Target target) {
    // The target comes before the shape below: a bent line gets its own arrowhead only when its
    // target is a room.
    if (plan.partner >= 0) return "";
    switch (target) {
      case Target::kMissing: return "url(#arrow-missing)";
      case Target::kOffstage: return "url(#arrow-offstage)";
      case Target::kRoom: break;
    }
    return plan.shape == ExitShape::kBent ? "url(#arrow-bent)" : "url(#arrow)";
  }

  void WriteLabel(const MapLabel& label) {
    // A label for a missing node has nothing to link to, while an offstage one keeps its link. The
    // result is kept so that the Close below matches the Open.
    bool linked = options_.linkRooms && label.target != Target::kMissing;
    if (linked) w_.Open("a").RawAttribute("href", "#node-", label.names);
    w_.OpenEmpty("rect")
        .RawAttribute("class", "label")
        .Attribute("x", label.box.x)
        .Attribute("y", label.box.y)
        .Attribute("width", label.box.width)
        .Attribute("height", label.box.height)
        .Close();
    w_.Open("text")
        .RawAttribute("class", LabelClass(label.target))
        .Attribute("x", label.box.x + kLabelText.x)
        .Attribute("y", label.box.y + kLabelText.y)
        .Text(label.text)
        .Close();
    if (linked) w_.Close();
    w_.Raw("\n");
  }

  const MapGraph& graph_;
  const MapLayout& layout_;
  const SvgOptions& options_;
  MapDrawing drawing_;
  std::string* out_;  // the string the picture is appended to, or null
  MarkupWriter w_;
  ExitNames exitNames_;
  std::string points_;  // PathData's
};

}  // namespace

std::string SvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options) {
  std::string out;
  AppendSvgMap(out, graph, layout, options);
  return out;
}

void AppendSvgMap(std::string& out, const MapGraph& graph, const MapLayout& layout,
                  const SvgOptions& options) {
  // The string goes in twice, as the sink's target and as the one to reserve room in; both must be
  // the same string.
  StringSink sink(out);
  SvgWriter(graph, layout, options, &out, sink).Write();
}

void WriteSvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options,
                 TextSink& out) {
  // Null means there is no string to reserve room in; the text goes to the sink alone.
  SvgWriter(graph, layout, options, nullptr, out).Write();
}

}  // namespace zyk::inspector
