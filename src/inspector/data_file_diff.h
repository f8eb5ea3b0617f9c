// What changed between two data files of a game, as an author thinks of them: nodes, items,
// words, menu entries and parameters by field, and message texts line by line.
#pragma once

// Only what the author wrote is compared: the chain links that the compiler makes from it
// (FirstItem, POINTER, the relation lists' heads, NEXT_ITEM, NEXT_PLAYER), the name area's
// positions, the spare items and the counts it fills in follow from the rest and are left out.

#include <string>
#include <vector>

#include "host/text_sink.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

enum class Change { kAdded, kRemoved, kChanged };

// "added", "removed", "changed".
const char* ChangeName(Change change);

struct FieldChange {
  std::string field;  // "exit N", "flags", "LOCATION", "VALUE1", ...
  std::string before;
  std::string after;
};

// A node, item, word, menu entry or parameter that was added, removed or changed.
struct RecordChange {
  std::string kind;   // "node", "item", "word", "menu entry", "parameter"
  std::string key;    // its number, word or name
  std::string label;  // the node's title, the item's name, the word's value and modifiers
  Change change = Change::kChanged;
  std::vector<FieldChange> fields;  // for a changed record

  // "node 2", "item #3 (RUSTY KEY)", "word XYZZY", "menu entry 4", "parameter TIME".
  std::string Where() const;
};

// A line of a message: its old text, its new text, or both when it changed.
struct LineChange {
  int line = 0;  // from 1
  bool before = false;
  bool after = false;
  std::string oldText;
  std::string newText;
};

struct MessageChange {
  int number = 0;
  Change change = Change::kChanged;
  std::vector<LineChange> lines;
};

struct GameDiff {
  std::vector<RecordChange> records;  // nodes, items, words, menu entries, parameters
  std::vector<MessageChange> messages;
  bool Equal() const { return records.empty() && messages.empty(); }
};

GameDiff DiffGames(const GameData& old, const GameData& now);

// One line per changed field or added or removed record, then each changed message with its
// old lines ("  - ") and new lines ("  + ").
void WriteDiff(TextSink& out, const GameDiff& diff);

}  // namespace zyk::inspector
