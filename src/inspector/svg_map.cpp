#include "inspector/svg_map.h"

#include <map>
#include <string_view>

#include "inspector/markup_text.h"
#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

// The grid: a cell holds a room's box with room around it for lines and labels.
constexpr int kCellWidth = 210;
constexpr int kCellHeight = 130;
constexpr int kBoxWidth = 150;
constexpr int kBoxHeight = 74;
constexpr int kMargin = 40;
constexpr int kShortArrow = 18;  // length of a labelled arrow
constexpr int kLead = 14;        // straight run of a bent line at either end
constexpr int kStubRun = 24;     // length of a stub before its label
constexpr size_t kTitleLetters = 24;
constexpr size_t kFlagLetters = 30;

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
    "text.label{font-size:10px;fill:#3b4a5a}"
    "text.label.missing{fill:#d32f2f;font-weight:bold}"
    "text.label.offstage{fill:#8a8a8a}";

struct Marker {
  const char* id;
  const char* colour;
};
constexpr Marker kMarkers[] = {{"arrow", "#3b4a5a"},
                               {"arrow-bent", "#7a5c99"},
                               {"arrow-missing", "#d32f2f"},
                               {"arrow-offstage", "#8a8a8a"}};

std::string Num(int value) { return std::to_string(value); }

MapPoint BoxCorner(Cell cell) {
  MapPoint centre = RoomCentre(cell);
  return {centre.x - kBoxWidth / 2, centre.y - kBoxHeight / 2};
}

// Where a compass line leaves a box: the middle of a side, or a corner for the diagonals.
MapPoint CompassAnchor(Cell cell, int direction) {
  MapPoint centre = RoomCentre(cell);
  return {centre.x + StepX(direction) * kBoxWidth / 2,
          centre.y + StepY(direction) * kBoxHeight / 2};
}

// Where the labelled arrow of U, D, EN or EX leaves a box, and which way it points.
MapPoint VerticalAnchor(Cell cell, int direction, int& dy) {
  MapPoint corner = BoxCorner(cell);
  bool right = direction == 11 || direction == 12;  // EN, EX
  bool up = direction == 5 || direction == 11;      // U, EN
  dy = up ? -1 : 1;
  return {corner.x + (right ? kBoxWidth * 3 / 4 : kBoxWidth / 4), corner.y + (up ? 0 : kBoxHeight)};
}

// The compass direction from `from` towards `to` (0 when they are the same cell).
int DirectionTowards(Cell from, Cell to) {
  int dx = (to.x > from.x) - (to.x < from.x);
  int dy = (to.y > from.y) - (to.y < from.y);
  for (int direction = 1; direction <= kDirections; ++direction) {
    if (IsCompassDirection(direction) && StepX(direction) == dx && StepY(direction) == dy) {
      return direction;
    }
  }
  return 0;
}

std::string Point(MapPoint p) { return Num(p.x) + "," + Num(p.y); }

MapPoint Moved(MapPoint p, int direction, int length) {
  return {p.x + StepX(direction) * length, p.y + StepY(direction) * length};
}

std::string ExitName(const MapExit& exit) {
  std::string name = exit.pExit ? "P" : "";
  return name + DirectionName(exit.direction);
}

const char* TargetName(Target target) {
  switch (target) {
    case Target::kRoom: return "room";
    case Target::kMissing: return "missing";
    case Target::kOffstage: return "offstage";
  }
  return "room";
}

class SvgWriter {
 public:
  SvgWriter(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options)
      : graph_(graph), layout_(layout), options_(options) {}

  std::string Write() {
    MapPoint size = PictureSize(layout_);
    if (options_.standalone) out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" width=\"" + Num(size.x) +
            "\" height=\"" + Num(size.y) + "\" viewBox=\"0 0 " + Num(size.x) + " " + Num(size.y) +
            "\">\n";
    WriteDefinitions();
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#fdfcf8\"/>\n";
    // Lines go under the boxes; the P-exits, drawn inside the boxes, go over them.
    for (size_t e = 0; e < graph_.exits.size(); ++e) {
      if (!graph_.exits[e].pExit) WriteExit(e);
    }
    for (size_t room = 0; room < graph_.rooms.size(); ++room) WriteRoom(room);
    for (size_t e = 0; e < graph_.exits.size(); ++e) {
      if (graph_.exits[e].pExit) WriteExit(e);
    }
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  void WriteDefinitions() {
    out_ += "<defs>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n";
    for (const Marker& marker : kMarkers) {
      out_ += "<marker id=\"";
      out_ += marker.id;
      out_ +=
          "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
          "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"";
      out_ += marker.colour;
      out_ += "\"/></marker>\n";
    }
    out_ += "</defs>\n";
  }

  void OpenLink(int number) {
    if (options_.linkRooms) out_ += "<a href=\"#node-" + Num(number) + "\">";
  }
  void CloseLink() {
    if (options_.linkRooms) out_ += "</a>";
  }

  Cell CellOf(int number) const {
    return layout_.cells[static_cast<size_t>(graph_.RoomIndex(number))];
  }

  void WriteRoom(size_t index) {
    const MapRoom& room = graph_.rooms[index];
    Cell cell = layout_.cells[index];
    MapPoint corner = BoxCorner(cell);
    OpenLink(room.number);
    out_ += "<g class=\"room\" id=\"room-" + Num(room.number) + "\" data-col=\"" + Num(cell.x) +
            "\" data-row=\"" + Num(cell.y) + "\">";
    WriteRoomTooltip(room);
    out_ += "<rect class=\"box";
    if (room.light) out_ += " light";
    if (IsStart(room.number)) out_ += " start";
    out_ += "\" x=\"" + Num(corner.x) + "\" y=\"" + Num(corner.y) + "\" width=\"" + Num(kBoxWidth) +
            "\" height=\"" + Num(kBoxHeight) + "\" rx=\"6\"/>";
    WriteText("number", corner.x + 8, corner.y + 16, Num(room.number));
    WriteText("title", corner.x + 8, corner.y + 33, FirstWords(room.title, kTitleLetters));
    WriteText("flags", corner.x + 8, corner.y + 48, FirstWords(JoinedFlags(room), kFlagLetters));
    if (room.itemCount > 0) WriteItemBadge(corner, room.itemCount);
    out_ += "</g>";
    CloseLink();
    out_ += "\n";
  }

  void WriteRoomTooltip(const MapRoom& room) {
    std::string text = "Node " + Num(room.number);
    if (!room.title.empty()) text += ": " + room.title;
    if (!room.flags.empty()) text += " [" + JoinedFlags(room) + "]";
    if (room.itemCount > 0) {
      text += " (" + Num(room.itemCount) + (room.itemCount == 1 ? " item)" : " items)");
    }
    out_ += "<title>";
    AppendMarkupText(out_, text);
    out_ += "</title>";
  }

  void WriteItemBadge(MapPoint corner, int count) {
    int x = corner.x + kBoxWidth - 14;
    int y = corner.y + 13;
    out_ += "<circle class=\"items\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"9\"/>";
    out_ += "<text class=\"items\" x=\"" + Num(x) + "\" y=\"" + Num(y + 4) +
            "\" text-anchor=\"middle\">" + Num(count) + "</text>";
  }

  void WriteText(const char* kind, int x, int y, const std::string& text) {
    if (text.empty()) return;
    out_ += "<text class=\"";
    out_ += kind;
    out_ += "\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\">";
    AppendMarkupText(out_, text);
    out_ += "</text>";
  }

  static std::string JoinedFlags(const MapRoom& room) {
    std::string text;
    for (const std::string& flag : room.flags) {
      if (!text.empty()) text += ' ';
      text += flag;
    }
    return text;
  }

  bool IsStart(int number) const {
    for (int start : graph_.starts) {
      if (start == number) return true;
    }
    return false;
  }

  void WriteExit(size_t index) {
    const MapExit& exit = graph_.exits[index];
    const ExitPlan& plan = layout_.exits[index];
    switch (plan.shape) {
      case ExitShape::kHidden: return;
      case ExitShape::kStraight: WriteStraight(exit, plan); return;
      case ExitShape::kBent: WriteBent(exit, plan); return;
      case ExitShape::kShort: WriteShort(exit, Target::kRoom); return;
      case ExitShape::kStub: WriteShort(exit, graph_.TargetOf(exit.to)); return;
    }
  }

  // Opens the path element with the attributes by which scripts find an exit.
  void OpenPath(const MapExit& exit, const ExitPlan& plan, const char* shape, Target target) {
    out_ += "<path class=\"exit\" data-from=\"" + Num(exit.from) + "\" data-to=\"" + Num(exit.to) +
            "\" data-dir=\"" + ExitName(exit) + "\"";
    if (plan.partner >= 0) {
      out_ += " data-back=\"";
      out_ += DirectionName(graph_.exits[static_cast<size_t>(plan.partner)].direction);
      out_ += "\"";
    }
    out_ += " data-shape=\"";
    out_ += shape;
    out_ += "\"";
    if (target != Target::kRoom) {
      out_ += " data-target=\"";
      out_ += TargetName(target);
      out_ += "\"";
    }
    if (exit.starred) out_ += " data-star=\"1\"";
  }

  void ClosePath(const std::string& points, const char* marker) {
    out_ += " d=\"M" + points + "\"";
    if (marker != nullptr) {
      out_ += " marker-end=\"url(#";
      out_ += marker;
      out_ += ")\"";
    }
    out_ += "/>\n";
  }

  void WriteStraight(const MapExit& exit, const ExitPlan& plan) {
    MapPoint from = CompassAnchor(CellOf(exit.from), exit.direction);
    MapPoint to = CompassAnchor(CellOf(exit.to), OppositeDirection(exit.direction));
    OpenPath(exit, plan, "straight", Target::kRoom);
    ClosePath(Point(from) + " L" + Point(to), plan.partner >= 0 ? nullptr : "arrow");
  }

  // Leaves the room in the exit's direction, then heads for the other room; a two-way line
  // enters that room from the way back's side, a one-way line from the side facing the start.
  void WriteBent(const MapExit& exit, const ExitPlan& plan) {
    Cell fromCell = CellOf(exit.from);
    Cell toCell = CellOf(exit.to);
    int entry =
        plan.partner >= 0 ? OppositeDirection(exit.direction) : DirectionTowards(toCell, fromCell);
    MapPoint start = CompassAnchor(fromCell, exit.direction);
    MapPoint end = CompassAnchor(toCell, entry);
    std::string points = Point(start) + " L" + Point(Moved(start, exit.direction, kLead)) + " L" +
                         Point(Moved(end, entry, kLead)) + " L" + Point(end);
    OpenPath(exit, plan, "bent", Target::kRoom);
    ClosePath(points, plan.partner >= 0 ? nullptr : "arrow-bent");
  }

  // A short labelled arrow (U, D, EN, EX, P-exits, an exit to its own room), or a stub to a
  // node that is not drawn.
  void WriteShort(const MapExit& exit, Target target) {
    Cell cell = CellOf(exit.from);
    MapPoint start, end, label;
    if (exit.pExit) {
      start = PExitSlot(exit);
      end = {start.x + 9, start.y};
      label = {end.x + 3, end.y + 3};
    } else if (IsCompassDirection(exit.direction)) {
      start = CompassAnchor(cell, exit.direction);
      end = Moved(start, exit.direction, target == Target::kRoom ? kShortArrow : kStubRun);
      label = {end.x + 3, end.y + (StepY(exit.direction) < 0 ? -3 : 11)};
    } else {
      int dy = 0;
      start = VerticalAnchor(cell, exit.direction, dy);
      end = {start.x, start.y + dy * kShortArrow};
      label = {start.x + 4, start.y + dy * 8 + 4};
    }
    const char* shape = target == Target::kRoom ? "short" : "stub";
    OpenPath(exit, ExitPlan{}, shape, target);
    ClosePath(Point(start) + " L" + Point(end), MarkerFor(target));
    WriteLabel(exit, target, label);
  }

  // P-exits sit in a row along the bottom of the box, in table order.
  MapPoint PExitSlot(const MapExit& exit) {
    MapPoint corner = BoxCorner(CellOf(exit.from));
    MapPoint slot = {corner.x + 6 + pRowUsed_[exit.from], corner.y + kBoxHeight - 10};
    pRowUsed_[exit.from] += 16 + 6 * static_cast<int>(ExitName(exit).size() + Num(exit.to).size());
    return slot;
  }

  static const char* MarkerFor(Target target) {
    switch (target) {
      case Target::kRoom: return "arrow";
      case Target::kMissing: return "arrow-missing";
      case Target::kOffstage: return "arrow-offstage";
    }
    return "arrow";
  }

  void WriteLabel(const MapExit& exit, Target target, MapPoint at) {
    bool linked = options_.linkRooms && target != Target::kMissing;
    if (linked) out_ += "<a href=\"#node-" + Num(exit.to) + "\">";
    out_ += "<text class=\"label";
    if (target != Target::kRoom) {
      out_ += " ";
      out_ += TargetName(target);
    }
    out_ += "\" x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\">";
    if (exit.pExit || !IsCompassDirection(exit.direction)) out_ += ExitName(exit) + " ";
    if (exit.starred) out_ += "*";
    out_ += Num(exit.to);
    out_ += "</text>";
    if (linked) out_ += "</a>";
    out_ += "\n";
  }

  const MapGraph& graph_;
  const MapLayout& layout_;
  const SvgOptions& options_;
  std::string out_;
  std::map<int, int> pRowUsed_;  // per room number: width of its P-exit row so far
};

}  // namespace

MapPoint RoomCentre(Cell cell) {
  return {kMargin + cell.x * kCellWidth + kCellWidth / 2,
          kMargin + cell.y * kCellHeight + kCellHeight / 2};
}

MapPoint PictureSize(const MapLayout& layout) {
  return {2 * kMargin + layout.columns * kCellWidth, 2 * kMargin + layout.rows * kCellHeight};
}

std::string SvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options) {
  return SvgWriter(graph, layout, options).Write();
}

}  // namespace zyk::inspector
