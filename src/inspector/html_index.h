// The game index page: the summary, the map picture and linked tables of rooms, things,
// vocabulary, menu, messages and problems; for a large game, split into pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/text_sink.h"
#include "inspector/data_file_decoder.h"
#include "inspector/map_graph.h"
#include "inspector/map_layout.h"

namespace zyk::inspector {

// What the index is called: the title (the data file's name), the main page's file name
// and the folder beside it that holds the pages of a split index, both as links name them.
struct IndexNames {
  std::string title;
  std::string mainFile;  // "GAME.html"
  std::string folder;    // "GAME_files"
};

// Writes one file of the index: the main page (name "") or a file of the folder
// ("GAME_files/..."), whose text `text` gives to a sink a block at a time; false to stop.
using IndexFileWriter =
    std::function<bool(const std::string& name, const std::function<void(TextSink&)>& text)>;

// The index of `game` with the map `graph` laid out as `layout`. A small game's index is one
// self-contained page; a large game's (more nodes, messages or items than one page shows
// well) is a main page with the summary, an overview of the map and the contents, and the
// folder's pages: blocks of rooms and of their things, vocabulary, menu, blocks of messages,
// problems and the full-size map. `onePage` asks for the one page whatever the size. Every
// page is well-formed XML as well as HTML, and fetches nothing from outside the index.
// The files are handed to `write` one by one; false when `write` stopped.
bool WriteIndexFiles(const IndexNames& names, const GameData& game, const MapGraph& graph,
                     const MapLayout& layout, bool onePage, const IndexFileWriter& write);
// Whether the index of `game` is split into pages.
bool IsSplitIndex(const GameData& game);

// The one self-contained page, titled `fileName`.
std::string IndexPage(const std::string& fileName, const GameData& game, const MapGraph& graph,
                      const MapLayout& layout);

}  // namespace zyk::inspector
