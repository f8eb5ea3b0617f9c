// SourceIndex: every definition and use a compile reported, placed at its file, line and
// column, and the lookups of the editor's requests (what is at a place, where a thing is).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/source_observer.h"
#include "lsp/editor_host.h"

namespace zyk::lsp {

// A place in a file: line and column from 0, the column in bytes of the line.
struct Place {
  int file = -1;  // index into SourceIndex::files()
  long line = 0;
  long column = 0;
  long length = 0;
};

// What a mention names, words folded into the item whose noun they are.
struct SymbolKey {
  SourceSymbol symbol = SourceSymbol::Node;
  long number = 0;
  std::string word;  // SourceSymbol::Word only
  auto operator<=>(const SymbolKey&) const = default;
};

struct Mention {
  SymbolKey key;
  Place place;
  bool definition = false;
  int section = -1;  // the DefinitionState in force, -1 in the message text
  int owner = -1;    // the mention that defines the statement it stands in, or -1
  std::string noun;  // an item definition at its noun: the noun
};

class SourceIndex : public SourceObserver {
 public:
  // `files` are the lines the compile read, by name, filled as it goes.
  explicit SourceIndex(const EditorFileSystem& files) : files_(files) {}

  void Mention(const SourceMention& mention, const SourcePosition& position) override;
  // After the compile: folds the words that are item nouns into their items.
  void Finish();

  const std::vector<lsp::Mention>& mentions() const { return mentions_; }
  // The index of a file by its name as the compile gave it, or -1.
  int FileIndex(const std::string& name) const;
  const std::vector<std::string>& fileNames() const { return fileNames_; }
  // The lines of file `file` as read.
  const std::vector<std::string>* Lines(int file) const;

  // The mention whose token covers (line, column) of `file`, or nullptr.
  const lsp::Mention* At(int file, long line, long column) const;
  // The definitions and all mentions of a thing, in reading order.
  std::vector<const lsp::Mention*> Definitions(const SymbolKey& key) const;
  std::vector<const lsp::Mention*> References(const SymbolKey& key) const;
  // The mentions of one file, in reading order.
  std::vector<const lsp::Mention*> InFile(int file) const;
  // The item whose noun `word` is, or 0.
  long ItemOfNoun(const std::string& word) const;
  // The section in force at a place: the last section mention before it in the file, else
  // the section of the file's first mention; -1 when nothing is known.
  int SectionAt(int file, long line) const;

 private:
  int FileOf(const std::string& name);
  // The column of `token` in the line, searched from the column the line's last mention
  // ended at; -1 when the line does not hold it.
  long FindColumn(int file, long line, std::string_view token);

  const EditorFileSystem& files_;
  std::vector<lsp::Mention> mentions_;
  std::vector<std::string> fileNames_;
  std::unordered_map<std::string, int> fileIndex_;
  // Mentions come in reading order: the line of the last one and where its token ended.
  int cursorFile_ = -1;
  long cursorLine_ = -1;
  long cursor_ = 0;
  // The file of the last mention, looked up once for the mentions that follow in it.
  std::string lastName_;
  int lastFile_ = -1;
  const std::vector<std::string>* lastLines_ = nullptr;
  std::map<std::string, long> nouns_;
  std::vector<size_t> byKey_;  // the mentions in key order, each key's in reading order
  int section_ = -1;
  int owner_ = -1;
};

}  // namespace zyk::lsp
