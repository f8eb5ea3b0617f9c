// The plain-text views of a decoded data file: the summary, nodes, words, items, menu and
// messages, each written line by line to the console.
#pragma once

#include "host/host.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

// File size, segment map, parameters, counts and whether the text is scrambled.
void WriteSummary(Console& console, const GameData& game);

// Every node record: flags, attributes, exits, items and the first line of its messages.
void WriteNodes(Console& console, const GameData& game);

// The vocabulary in record order: word, value, modifier names.
void WriteWords(Console& console, const GameData& game);

// Items by place, then players, unplaced items, noun chains and compounds.
void WriteItems(Console& console, const GameData& game);

// Every menu entry with its values by name.
void WriteMenu(Console& console, const GameData& game);

// Every message with its full text; WriteMessage one of them (false when it has no text).
void WriteMessages(Console& console, const GameData& game);
bool WriteMessage(Console& console, const GameData& game, int number);

// The first line of message `number`, or "(no text)".
std::string FirstLine(const GameData& game, int number);

}  // namespace zyk::inspector
