// The plain-text views of a decoded data file: the summary, nodes, words, items, menu and
// messages, each written line by line to a text sink: the console, a string or a file.
#pragma once

#include "host/host.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// File size, segment map, parameters, counts and whether the text is scrambled.
void WriteSummary(TextSink& out, const GameData& game);

// Every node record: flags, attributes, exits, items and the first line of its messages.
void WriteNodes(TextSink& out, const GameData& game);

// The vocabulary in record order: word, value, modifier names.
void WriteWords(TextSink& out, const GameData& game);

// Items by place, then players, unplaced items, noun chains and compounds.
void WriteItems(TextSink& out, const GameData& game);

// Every menu entry with its values by name.
void WriteMenu(TextSink& out, const GameData& game);

// Every message with its full text; WriteMessage one of them (false when it has no text).
void WriteMessages(TextSink& out, const GameData& game);
bool WriteMessage(TextSink& out, const GameData& game, int number);

// The first line of message `number`, or "(no text)".
std::string FirstLine(const GameData& game, int number);

}  // namespace zyk::inspector
