// The --json view: everything the other views show, as one JSON document for scripts and
// tests. Texts are their 8-bit codes read as Latin-1.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

struct SpellingFinding;
struct GameDiff;

// The document as text (UTF-8, two-space indentation).
std::string JsonDocument(const GameData& game);

// Writes the document and a line end; with `spelling`, its "spelling" key holds them.
void WriteJson(TextSink& out, const GameData& game,
               const std::vector<SpellingFinding>* spelling = nullptr);

// The names of the two files of a --diff.
struct DiffNames {
  std::string old;
  std::string now;
};

// The --diff document: the two names, "equal", the "changes" of nodes, items, words, menu
// entries and parameters with their fields, the changed "messages" line by line, and with
// `spelling` the "spelling" findings of the new words.
void WriteDiffJson(TextSink& out, const DiffNames& names, const GameDiff& diff,
                   const std::vector<SpellingFinding>* spelling = nullptr);

// A UTF-8 text as a JSON string, quotes included: quote, backslash and control characters
// escaped, everything else as it is.
std::string JsonQuoted(std::string_view text);

}  // namespace zyk::inspector
