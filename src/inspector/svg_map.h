// The map picture: a laid-out MapGraph written as SVG text, one <g class="room"> per room,
// one <path class="exit"> per drawn exit and one label box and text per label.
#pragma once

#include <string>

#include "host/text_sink.h"

#include "inspector/map_drawing.h"
#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

struct SvgOptions {
  bool standalone = true;  // a file of its own (XML declaration); false inside a page
  bool linkRooms = false;  // rooms and labels link to "#node-N" of the index page
};

std::string SvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options);
// The same picture appended to `out`, which is given room for all of it at once.
void AppendSvgMap(std::string& out, const MapGraph& graph, const MapLayout& layout,
                  const SvgOptions& options);
// The same picture written to `out` a block at a time, so that a big map is never held whole.
void WriteSvgMap(const MapGraph& graph, const MapLayout& layout, const SvgOptions& options,
                 TextSink& out);

}  // namespace zyk::inspector
