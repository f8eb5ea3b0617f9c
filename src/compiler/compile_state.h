// CompileState: everything one compile keeps, from the reader and the diagnostics to the
// tables of every section and the open files; made by the C command, gone when it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/item_table.h"
#include "compiler/node_record.h"
#include "compiler/source_observer.h"
#include "compiler/source_reader.h"
#include "compiler/value_chunk_list.h"
#include "compiler/vocabulary.h"
#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

// The section a compile is in, as the last DEFINE statement set it.
enum class DefinitionState { Items = 0, Menu = 1, Map = 2, Parameters = 3, None = 4, Words = 5 };

// The file names of a compile.
struct CompileNames {
  std::string source;                 // edited, with extension
  std::string base;                   // source name before its first "."
  std::string textSource;             // message text source
  std::string dataFile;               // object name followed by ".DAT"
  std::vector<std::string> includes;  // every include file read, source and text, as opened
};

// Segment sizes of the data file, from the segment step to the finishing step.
struct DataFileSizes {
  long nodesEnd = 0;     // end of the Nodes segment (start of Words)
  long wordsSize = 0;    // WordsSize
  long itemsFill = 0;    // ItemsFill
  long namesSize = 0;    // NamesSize
  long menuSize = 0;     // MenuSize
  long textRecords = 0;  // number of TextRecords
  long indexSize = 0;    // IndexSize
};

class CompileState {
 public:
  explicit CompileState(Host& host);
  CompileState(const CompileState&) = delete;
  CompileState& operator=(const CompileState&) = delete;

  // Reads the next token into `currentToken` and returns it: valid until the next token is
  // read.
  std::string_view NextToken() {
    currentToken = reader.ReadToken();
    return currentToken;
  }
  // Enters a section; the tokenizer reads quoted literals only in PARAMETERS.
  void EnterSection(DefinitionState section);
  DefinitionState definitionState() const { return definitionState_; }

  Host& host;
  SourcePosition position;
  Diagnostics diagnostics;
  SourceReader reader;
  // The token that starts the statement being handled, or the last one a section read.
  std::string_view currentToken;
  CompileNames names;

  std::unique_ptr<TextInput> textSource;  // the open message text source
  std::unique_ptr<BinaryFile> dataFile;   // the game data file being built
  bool keepDataFile = true;               // false: the data file is given up, not closed

  Vocabulary vocabulary;
  ItemTable items;           // records 0, -1, -2 hold GameParameters and ScoringTable
  NodeTables nodes;          // NodeDefined, NodeReferenced, HighestNodeNumber, ...
  ValueChunkList menuTable;  // MenuEntry values, 11 per chunk
  DataFileSizes sizes;

  // The editor's observer of definitions and uses, or null (the C command).
  SourceObserver* observer = nullptr;
  // Tells the observer, when there is one, of a mention read at the current position.
  void Mention(const SourceMention& mention) {
    if (observer != nullptr) observer->Mention(mention, position);
  }

 private:
  DefinitionState definitionState_ = DefinitionState::None;
};

}  // namespace zyk
