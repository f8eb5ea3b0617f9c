#include "inspector/map_drawing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "inspector/record_names.h"

namespace zyk::inspector {
namespace {

// The grid: a cell holds a room's box with room around it for lines and labels. The gaps
// between the boxes are the channels lines are routed along.
constexpr int kCellWidth = 210;
constexpr int kCellHeight = 130;
constexpr int kBoxWidth = 150;
constexpr int kBoxHeight = 74;
constexpr int kMargin = 40;
constexpr int kHalfWidth = kBoxWidth / 2;
constexpr int kHalfHeight = kBoxHeight / 2;
constexpr int kStubRun = 24;   // length of a stub or a loop's arrow
constexpr int kLaneStep = 4;   // lines of one channel are spread over seven lanes this far apart
constexpr int kShiftStep = 6;  // a line beside its way back is moved this far along the side
constexpr int kLabelHeight = 12;
constexpr int kLabelGap = 3;     // between a label and the point it is set beside
constexpr int kLabelStep = 10;   // label places are tried this far apart along a line
constexpr int kLabelTries = 40;  // places along a line, then as many rings around its end

constexpr int kUp = 5, kDown = 6, kEnter = 11, kExit = 12;

// Where a line leaves or enters a box, and the way out of the box there.
struct Anchor {
  MapPoint at;
  int outX = 0;
  int outY = 0;
};

MapPoint Offset(MapPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// The anchor of `direction` on the box of `cell`: compass exits at the middle of a side or a
// corner, U and D on the top and bottom right of the middle, EN and EX low on the right and
// left sides, P-exits beside the exits of their direction.
Anchor AnchorOf(Cell cell, int direction, bool pExit, int shift) {
  MapPoint c = RoomCentre(cell);
  int along = shift * kShiftStep;
  switch (direction) {
    case kUp: return {Offset(c, (pExit ? 60 : 40) + along, -kHalfHeight), 0, -1};
    case kDown: return {Offset(c, (pExit ? 60 : 40) + along, kHalfHeight), 0, 1};
    case kEnter: return {Offset(c, kHalfWidth, (pExit ? 32 : 20) + along), 1, 0};
    case kExit: return {Offset(c, -kHalfWidth, (pExit ? 32 : 20) + along), -1, 0};
    default: break;
  }
  int dx = StepX(direction), dy = StepY(direction);
  MapPoint at = Offset(c, dx * kHalfWidth, dy * kHalfHeight);
  if (dx != 0 && dy != 0) {
    // A corner: P-exits move in along the top or bottom side, shifted lines along the top or
    // bottom (1) or the left or right side (-1).
    at.x -= dx * ((pExit ? 20 : 0) + std::max(along, 0));
    at.y -= dy * std::max(-along, 0);
  } else if (dx == 0) {
    at.x += (pExit ? -40 : 0) + along;
  } else {
    at.y += (pExit ? -20 : 0) + along;
  }
  return {at, dx, dy};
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

// EN and EX leave by the side that faces the other room.
int FacingSide(int direction, Cell from, Cell to) {
  if (direction != kEnter && direction != kExit) return direction;
  return to.x < from.x ? kExit : kEnter;
}

// The channels around a cell: its left and right, top and bottom edges.
int ColumnEdge(Cell cell, int side) { return kMargin + (cell.x + (side > 0 ? 1 : 0)) * kCellWidth; }
int RowEdge(Cell cell, int side) { return kMargin + (cell.y + (side > 0 ? 1 : 0)) * kCellHeight; }

// Which channel a route takes when the anchor leaves along one axis only: towards the other
// cell, or when that is level with this one, the channel on the anchor's side of the middle.
int SideTowards(int here, int there, int anchorOffset) {
  if (there != here) return there > here ? 1 : -1;
  return anchorOffset >= 0 ? 1 : -1;
}

// The route from an anchor out to a crossing of two channels: the lead into the gap, then
// along that channel to the crossing. Appends the points after the anchor.
void RouteOut(const Anchor& anchor, Cell cell, Cell other, int lane, MapPoint& lead,
              MapPoint& crossing) {
  MapPoint centre = RoomCentre(cell);
  lead = anchor.at;
  if (anchor.outX != 0) lead.x = ColumnEdge(cell, anchor.outX) + lane;
  if (anchor.outY != 0) lead.y = RowEdge(cell, anchor.outY) + lane;
  crossing = lead;
  if (anchor.outX == 0) {
    crossing.x = ColumnEdge(cell, SideTowards(cell.x, other.x, anchor.at.x - centre.x)) + lane;
  }
  if (anchor.outY == 0) {
    crossing.y = RowEdge(cell, SideTowards(cell.y, other.y, anchor.at.y - centre.y)) + lane;
  }
}

// The points of one line as it is routed, at most seven: a point the same as the last is
// dropped, and one that goes on straight from the two before it takes the last one's place.
class RoutedLine {
 public:
  explicit RoutedLine(MapPoint start) : points_{start}, count_(1) {}

  void Add(MapPoint p) {
    if (points_[count_ - 1] == p) return;
    if (count_ >= 2) {
      MapPoint a = points_[count_ - 2], b = points_[count_ - 1];
      if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y)) {
        points_[count_ - 1] = p;
        return;
      }
    }
    points_[count_++] = p;
  }
  void AppendTo(std::vector<MapPoint>& points) const {
    points.insert(points.end(), points_.begin(), points_.begin() + count_);
  }

 private:
  std::array<MapPoint, 7> points_;
  ptrdiff_t count_;
};

// The width of a label's text at 10 pixels, generously: capitals and digits of the sans-serif
// face, a little room on either side.
int LabelWidth(std::string_view text) {
  int width = 4;
  for (char c : text) {
    if (c == 'W' || c == 'M') {
      width += 11;
    } else if (c >= '0' && c <= '9') {
      width += 7;
    } else if (c == ' ' || c == '*') {
      width += 5;
    } else {
      width += 8;
    }
  }
  return width;
}

int FloorDivide(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// Where labels may go: clear of every room box and every label placed so far. Both are kept
// per grid cell, with a ring of cells around the grid for the margins.
class LabelSpace {
 public:
  LabelSpace(const MapGraph& graph, const MapLayout& layout)
      : size_(PictureSize(layout)),
        columns_(layout.columns + 2),
        rows_(layout.rows + 2),
        room_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), false),
        newest_(room_.size(), -1) {
    for (size_t room = 0; room < graph.rooms.size(); ++room) {
      room_[Bucket(layout.cells[room].x, layout.cells[room].y)] = true;
    }
  }

  bool Free(const MapBox& box) const {
    if (box.x < 0 || box.y < 0 || box.x + box.width > size_.x || box.y + box.height > size_.y) {
      return false;
    }
    int left = FloorDivide(box.x - kMargin, kCellWidth);
    int right = FloorDivide(box.x + box.width - kMargin, kCellWidth);
    int top = FloorDivide(box.y - kMargin, kCellHeight);
    int bottom = FloorDivide(box.y + box.height - kMargin, kCellHeight);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        size_t bucket = Bucket(x, y);
        if (room_[bucket] && RoomBox(Cell{x, y}).Overlaps(box)) return false;
        for (int at = newest_[bucket]; at >= 0; at = touches_[static_cast<size_t>(at)].next) {
          if (touches_[static_cast<size_t>(at)].box.Overlaps(box)) return false;
        }
      }
    }
    return true;
  }

  void Take(const MapBox& box) {
    int left = FloorDivide(box.x - kMargin, kCellWidth);
    int right = FloorDivide(box.x + box.width - kMargin, kCellWidth);
    int top = FloorDivide(box.y - kMargin, kCellHeight);
    int bottom = FloorDivide(box.y + box.height - kMargin, kCellHeight);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        size_t bucket = Bucket(x, y);
        touches_.push_back(Touch{box, newest_[bucket]});
        newest_[bucket] = static_cast<int>(touches_.size() - 1);
      }
    }
  }

 private:
  // The cell x, y (-1 to columns, -1 to rows: a box within the picture touches no other);
  // a label set beyond the picture, as the last resort, is kept with the nearest cell.
  size_t Bucket(int x, int y) const {
    x = std::clamp(x + 1, 0, columns_ - 1);
    y = std::clamp(y + 1, 0, rows_ - 1);
    return static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
  }

  MapPoint size_;
  int columns_;
  int rows_;
  // A label that touches a cell, and the one that touched it before (-1: none).
  struct Touch {
    MapBox box;
    int next;
  };
  std::vector<bool> room_;      // per cell: a room's box is there
  std::vector<int> newest_;     // per cell: the last label that touches it, in touches_, or -1
  std::vector<Touch> touches_;  // the labels of every cell, each cell's in a list
};

// The point `distance` pixels along a line from its first point.
MapPoint PointAlong(std::span<const MapPoint> line, int distance) {
  for (size_t k = 1; k < line.size(); ++k) {
    MapPoint a = line[k - 1], b = line[k];
    int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    if (distance <= length) {
      if (length == 0) return a;
      return {a.x + (b.x - a.x) * distance / length, a.y + (b.y - a.y) * distance / length};
    }
    distance -= length;
  }
  return line.back();
}

int LineLength(std::span<const MapPoint> line) {
  int length = 0;
  for (size_t k = 1; k < line.size(); ++k) {
    length += std::max(std::abs(line[k].x - line[k - 1].x), std::abs(line[k].y - line[k - 1].y));
  }
  return length;
}

class Drawer {
 public:
  Drawer(const MapGraph& graph, const MapLayout& layout)
      : graph_(graph), layout_(layout), indexes_(graph), space_(graph, layout) {}

  MapDrawing Draw() {
    drawing_.lineStart.reserve(graph_.exits.size() + 1);
    // At most seven points a line (a routed one); only what is used is ever touched.
    drawing_.points.reserve(graph_.exits.size() * 7);
    // At most two labels a line (a two-way line names both ends).
    drawing_.labels.reserve(graph_.exits.size() * 2);
    for (size_t e = 0; e < graph_.exits.size(); ++e) {
      drawing_.lineStart.push_back(drawing_.points.size());
      DrawLine(e);
    }
    drawing_.lineStart.push_back(drawing_.points.size());
    for (size_t e = 0; e < graph_.exits.size(); ++e) LabelLine(e);
    return std::move(drawing_);
  }

 private:
  Cell CellOf(int number) const { return layout_.cells[static_cast<size_t>(indexes_.Of(number))]; }

  void DrawLine(size_t e) {
    const MapExit& exit = graph_.exits[e];
    const ExitPlan& plan = layout_.exits[e];
    if (plan.shape == ExitShape::kHidden) return;
    Cell from = CellOf(exit.from);
    if (plan.shape == ExitShape::kStub || plan.shape == ExitShape::kShort) {
      Anchor start = AnchorOf(from, exit.direction, exit.pExit, 0);
      int run = (start.outX != 0 && start.outY != 0) ? kStubRun * 3 / 4 : kStubRun;
      drawing_.points.push_back(start.at);
      drawing_.points.push_back(Offset(start.at, start.outX * run, start.outY * run));
      return;
    }
    Cell to = CellOf(exit.to);
    int side = FacingSide(exit.direction, from, to);
    Anchor start = AnchorOf(from, side, exit.pExit, plan.shift);
    Anchor end = AnchorOf(to, EntrySide(exit, plan, from, to, side), exit.pExit, plan.shift);
    RoutedLine line(start.at);
    if (plan.shape == ExitShape::kBent) {
      int lane = (static_cast<int>(e % 7) - 3) * kLaneStep;
      MapPoint leadOut, crossOut, leadIn, crossIn;
      RouteOut(start, from, to, lane, leadOut, crossOut);
      RouteOut(end, to, from, lane, leadIn, crossIn);
      for (MapPoint p : {leadOut, crossOut, MapPoint{crossIn.x, crossOut.y}, crossIn, leadIn}) {
        line.Add(p);
      }
    }
    line.Add(end.at);
    line.AppendTo(drawing_.points);
  }

  // A two-way line and the exits other than compass ones enter by the side of the way back;
  // a one-way compass line by the side facing where it comes from.
  int EntrySide(const MapExit& exit, const ExitPlan& plan, Cell from, Cell to, int side) const {
    if (plan.partner >= 0 || !IsCompassDirection(exit.direction) ||
        plan.shape == ExitShape::kStraight) {
      int back = OppositeDirection(side);
      return back;
    }
    return DirectionTowards(to, from);
  }

  void LabelLine(size_t e) {
    const MapExit& exit = graph_.exits[e];
    const ExitPlan& plan = layout_.exits[e];
    std::span<const MapPoint> line = drawing_.Line(e);
    if (line.empty()) return;
    if (plan.shape == ExitShape::kStub || plan.shape == ExitShape::kShort) {
      std::string text =
          IsCompassDirection(exit.direction) && !exit.pExit ? "" : ExitName(exit) + " ";
      if (exit.starred) text += "*";
      text += std::to_string(exit.to);
      Target target = plan.shape == ExitShape::kStub ? graph_.TargetOf(exit.to) : Target::kRoom;
      Place(e, exit.to, std::move(text), target, line, true);
      return;
    }
    if (!exit.pExit && IsCompassDirection(exit.direction)) return;
    Place(e, exit.to, ExitName(exit), Target::kRoom, line, false);
    if (plan.partner >= 0) {
      const MapExit& back = graph_.exits[static_cast<size_t>(plan.partner)];
      std::vector<MapPoint> reversed(line.rbegin(), line.rend());
      Place(e, back.to, ExitName(back), Target::kRoom, reversed, false);
    }
  }

  static std::string ExitName(const MapExit& exit) {
    return std::string(exit.pExit ? "P" : "") + DirectionName(exit.direction);
  }

  // Sets the label beside the line near its first point (at its last point for a stub), the
  // first place clear of boxes and labels: along the line, then in rings around its start.
  void Place(size_t e, int names, std::string text, Target target, std::span<const MapPoint> line,
             bool atEnd) {
    MapBox box{0, 0, LabelWidth(text), kLabelHeight};
    int length = LineLength(line);
    MapPoint start = atEnd ? line.back() : PointAlong(line, std::min(length, 12));
    bool placed = false;
    for (int k = 0; k < kLabelTries && !placed; ++k) {
      if (atEnd && k > 0) break;
      int distance = 12 + k * kLabelStep;
      if (!atEnd && distance > length) break;
      placed = TryBeside(atEnd ? start : PointAlong(line, distance), box);
    }
    for (int ring = 1; ring <= kLabelTries && !placed; ++ring) {
      for (int d = 1; d <= 8 && !placed; ++d) {
        int along = ring * kLabelStep;
        placed = TryBeside(
            Offset(start, StepX(d + (d > 4 ? 2 : 0)) * along, StepY(d + (d > 4 ? 2 : 0)) * along),
            box);
      }
    }
    if (!placed) SetBeside(start, box, 0);
    space_.Take(box);
    drawing_.labels.push_back(MapLabel{static_cast<int>(e), names, std::move(text), box, target});
  }

  // The four places beside a point: right of it, left, above and below.
  static void SetBeside(MapPoint p, MapBox& box, int place) {
    switch (place) {
      case 0: box.x = p.x + kLabelGap, box.y = p.y - box.height / 2; return;
      case 1: box.x = p.x - kLabelGap - box.width, box.y = p.y - box.height / 2; return;
      case 2: box.x = p.x - box.width / 2, box.y = p.y - kLabelGap - box.height; return;
      default: box.x = p.x - box.width / 2, box.y = p.y + kLabelGap; return;
    }
  }

  bool TryBeside(MapPoint p, MapBox& box) const {
    for (int place = 0; place < 4; ++place) {
      SetBeside(p, box, place);
      if (space_.Free(box)) return true;
    }
    return false;
  }

  const MapGraph& graph_;
  const MapLayout& layout_;
  RoomIndexes indexes_;
  LabelSpace space_;
  MapDrawing drawing_;
};

}  // namespace

MapPoint RoomCentre(Cell cell) {
  return {kMargin + cell.x * kCellWidth + kCellWidth / 2,
          kMargin + cell.y * kCellHeight + kCellHeight / 2};
}

MapBox RoomBox(Cell cell) {
  MapPoint centre = RoomCentre(cell);
  return {centre.x - kHalfWidth, centre.y - kHalfHeight, kBoxWidth, kBoxHeight};
}

MapPoint PictureSize(const MapLayout& layout) {
  return {2 * kMargin + layout.columns * kCellWidth, 2 * kMargin + layout.rows * kCellHeight};
}

TitleLines SplitTitle(std::string_view text, size_t letters) {
  TitleLines title;
  std::string_view rest = text;
  for (int k = 0; k < 2; ++k) {
    size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    std::string_view line = FirstWordsOf(rest, letters);
    rest.remove_prefix(std::min(rest.size(), line.size()));
    title.lines[title.count++] = line;
  }
  if (rest.find_first_not_of(' ') == std::string_view::npos) return title;
  // The second line gives up its last word or letter to the ellipsis.
  title.cut = true;
  std::string_view& last = title.lines[title.count - 1];
  if (last.size() + 1 > letters) last = FirstWordsOf(last, letters - 1);
  return title;
}

MapDrawing DrawMap(const MapGraph& graph, const MapLayout& layout) {
  return Drawer(graph, layout).Draw();
}

}  // namespace zyk::inspector
