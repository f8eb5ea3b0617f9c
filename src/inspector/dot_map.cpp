/*
 * Turns a laid-out map into DOT text by walking the rooms and then the exits, adding statements to
 * one growing string. The layout's cells and exit plans are read by the same index as the graph's
 * rooms and exits, so both must come from the same map. A room becomes a node named n and its
 * number, the name the exits use for their ends; an exit to a node that is not drawn gets a small
 * label node instead.
 */
#include "inspector/dot_map.h"

#include "inspector/record_names.h"
#include "inspector/svg_map.h"
#include "util/utf8_encoder.h"

namespace zyk::inspector {
namespace {

constexpr int kStubDistance = 60;  // how far a stub's label sits from its room, in points

std::string Num(int value) { return std::to_string(value); }

// A DOT string: quoted, with quotes and backslashes escaped and the text in UTF-8.
std::string Quoted(const std::string& latin1) {
  // Built on the first call and shared by later ones. Escaping the backslash keeps one in a title
  // from being read as a DOT escape, and a real line end becomes the two characters DOT reads as a
  // line break.
  static const Utf8Encoder encoder(Utf8Encoder::Controls::kReplaced,
                                   {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}});
  std::string out = "\"";
  encoder.Append(out, latin1);
  return out + "\"";
}

std::string ExitName(const MapExit& exit) {
  return std::string(exit.pExit ? "P" : "") + DirectionName(exit.direction);
}

class DotWriter {
 public:
  DotWriter(const MapGraph& graph, const MapLayout& layout)
      : graph_(graph), layout_(layout), height_(PictureSize(layout).y) {}

  std::string Write() {
    out_ += "digraph map {\n";
    out_ += "  graph [outputorder=edgesfirst, splines=line];\n";
    out_ +=
        "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#f7f4ec\", "
        "fontname=\"DejaVu Sans\", fontsize=10, width=2.08, height=1.03, fixedsize=true];\n";
    out_ += "  edge [color=\"#3b4a5a\", fontsize=9, arrowsize=0.7];\n";
    for (size_t room = 0; room < graph_.rooms.size(); ++room) WriteRoom(room);
    for (size_t e = 0; e < graph_.exits.size(); ++e) WriteExit(e);
    out_ += "}\n";
    return std::move(out_);
  }

 private:
  // A position in points with y growing upwards, as Graphviz counts.
  std::string Position(MapPoint p) const {
    return "\"" + Num(p.x) + "," + Num(height_ - p.y) + "!\"";
  }

  void WriteRoom(size_t index) {
    const MapRoom& room = graph_.rooms[index];
    std::string label = Num(room.number);
    TitleLines title = SplitTitle(room.title, kTitleLetters);
    for (int k = 0; k < title.count; ++k) {
      label += '\n';
      label += title.lines[k];
    }
    if (title.cut) label += "...";
    if (room.itemCount > 0) {
      label += "\n(" + Num(room.itemCount) + (room.itemCount == 1 ? " item)" : " items)");
    }
    out_ += "  n" + Num(room.number) + " [label=" + Quoted(label) +
            ", pos=" + Position(RoomCentre(layout_.cells[index]));
    if (room.light) out_ += ", fillcolor=\"#fff2b3\"";
    out_ += "];\n";
  }

  void WriteExit(size_t index) {
    const MapExit& exit = graph_.exits[index];
    const ExitPlan& plan = layout_.exits[index];
    if (plan.shape == ExitShape::kHidden) return;
    std::string target = "n" + Num(exit.to);
    // WriteStub appends the label node's statement to out_ itself, so it runs before the edge's
    // text is begun; later it would land inside the edge's attribute list.
    if (plan.shape == ExitShape::kStub) target = WriteStub(index, exit);
    std::string label = ExitName(exit);
    // A negative partner means none. Otherwise one line stands for both exits: their names are
    // joined with a slash and the arrowhead is dropped below.
    if (plan.partner >= 0) {
      label += "/";
      label += DirectionName(graph_.exits[static_cast<size_t>(plan.partner)].direction);
    }
    out_ += "  n" + Num(exit.from) + " -> " + target + " [label=" + Quoted(label);
    if (plan.partner >= 0) out_ += ", dir=none";
    if (exit.starred) out_ += ", style=dashed";
    if (plan.shape == ExitShape::kBent) out_ += ", color=\"#7a5c99\"";
    if (plan.shape == ExitShape::kStub) out_ += ", color=" + StubColour(exit);
    out_ += "];\n";
  }

  std::string StubColour(const MapExit& exit) const {
    return graph_.TargetOf(exit.to) == Target::kMissing ? "\"#d32f2f\"" : "\"#8a8a8a\"";
  }

  // A small label node beside the room for an exit to a node that is not drawn.
  std::string WriteStub(size_t index, const MapExit& exit) {
    std::string name = "stub" + Num(static_cast<int>(index));
    MapPoint at = RoomCentre(layout_.cells[static_cast<size_t>(graph_.RoomIndex(exit.from))]);
    int dx = StepX(exit.direction), dy = StepY(exit.direction);
    // y grows downwards here, so dy = 1 puts the label below the room. A direction without a step
    // would otherwise leave it on the room's centre.
    if (exit.pExit || (dx == 0 && dy == 0)) dy = 1;
    // The room's 2.08 by 1.03 inches are about 150 by 74 points, so 75 and 37 reach its edge. A
    // step of dx 1, dy 0 puts the label 60 + 75 = 135 points from the centre.
    at = {at.x + dx * (kStubDistance + 75), at.y + dy * (kStubDistance + 37)};
    out_ += "  " + name +
            " [shape=plaintext, style=\"\", width=0.4, height=0.3, label=" + Quoted(Num(exit.to)) +
            ", fontcolor=" + StubColour(exit) + ", pos=" + Position(at) + "];\n";
    return name;
  }

  const MapGraph& graph_;
  const MapLayout& layout_;
  int height_;
  std::string out_;
};

}  // namespace

std::string DotMap(const MapGraph& graph, const MapLayout& layout) {
  return DotWriter(graph, layout).Write();
}

}  // namespace zyk::inspector
