// GameAnalysis: one game compiled in memory for the editor (its unsaved texts over the files
// on the disk), with the source index, the decoded data file and every finding about it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"
#include "lsp/editor_host.h"
#include "lsp/source_index.h"

namespace zyk::lsp {

// The severities of the protocol, by its numbers.
enum class Severity { Error = 1, Warning = 2, Information = 3, Hint = 4 };

// A place of a finding or an edit: line and columns (bytes) of the line, from 0.
struct Range {
  long line = 0;
  long column = 0;
  long endColumn = 0;
};

// A change that mends a finding, offered as a code action.
struct Fix {
  std::string title;
  std::string file;
  Range range;
  std::string newText;
};

struct Finding {
  std::string file;  // absolute, as the compile named it
  Range range;
  Severity severity = Severity::Error;
  std::string source;  // who found it: "zyk", "zykinfo", ...
  std::string message;
  std::vector<Fix> fixes;
};

struct GameAnalysis {
  std::string mainFile;  // the game source, absolute
  std::unique_ptr<EditorHost> host;
  std::unique_ptr<SourceIndex> index;
  std::string dataBytes;
  inspector::GameData game;
  std::vector<Finding> findings;

  // The files the compile read, by name as the compile gave it.
  std::vector<std::string> FilesRead() const;
  bool Reads(const std::string& file) const;
  // The lines of a file as the compile read it, or nullptr.
  const std::vector<std::string>* Lines(const std::string& file) const;
};

// Compiles the game whose source is `mainFile` (absolute) with the editor's `texts` (by
// absolute name) over the files of `disk`, and gathers the findings.
std::unique_ptr<GameAnalysis> AnalyzeGame(FileSystem& disk, const std::string& mainFile,
                                          const std::map<std::string, std::string>& texts);

}  // namespace zyk::lsp
