/*
 * Records where each name stands in the source as it is reported, then answers lookups by
 * position, by symbol and by file. Mention is called in source order and carries the current file,
 * section, owner and column cursor from one call to the next. Finish must follow the last Mention,
 * since References and Definitions search the sorted list it makes. The pointers handed out lead
 * into mentions_, so a later Mention may invalidate them.
 */
#include "lsp/source_index.h"

#include <algorithm>
#include <cctype>

namespace zyk::lsp {
namespace {

bool IsWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  // Parentheses count as word bytes so that a name like "MESSAGE(0)" is one token; bytes from 0x80
  // up keep multi-byte characters whole.
  return std::isalnum(byte) != 0 || c == '_' || c == '-' || c == '(' || c == ')' || c == '$' ||
         byte >= 0x80;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view text, size_t at, std::string_view token) {
  if (text.size() - at < token.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    if (AsciiUpper(text[at + i]) != AsciiUpper(token[i])) return false;
  }
  return true;
}

// The first place from `from` on where `token` stands in `text` as a whole token.
long FindToken(std::string_view text, size_t from, std::string_view token) {
  if (token.empty()) return -1;
  for (size_t at = from; at + token.size() <= text.size(); ++at) {
    if (!SameIgnoringCase(text, at, token)) continue;
    // A boundary is needed only on a side where the token itself has a word byte. Looking for "ON"
    // in "ON_TOP ON", place 0 fails because "_" follows, and place 7 is the answer.
    bool startsWord = at == 0 || !IsWordByte(text[at - 1]) || !IsWordByte(token.front());
    size_t end = at + token.size();
    bool endsWord = end == text.size() || !IsWordByte(text[end]) || !IsWordByte(token.back());
    if (startsWord && endsWord) return static_cast<long>(at);
  }
  return -1;
}

}  // namespace

int SourceIndex::FileOf(const std::string& name) {
  auto found = fileIndex_.find(name);
  if (found != fileIndex_.end()) return found->second;
  int index = static_cast<int>(fileNames_.size());
  fileNames_.push_back(name);
  fileIndex_.emplace(name, index);
  return index;
}

int SourceIndex::FileIndex(const std::string& name) const {
  auto found = fileIndex_.find(name);
  return found == fileIndex_.end() ? -1 : found->second;
}

const std::vector<std::string>* SourceIndex::Lines(int file) const {
  if (file < 0 || static_cast<size_t>(file) >= fileNames_.size()) return nullptr;
  for (const auto& read : files_.filesRead()) {
    if (read->name == fileNames_[static_cast<size_t>(file)]) return &read->lines;
  }
  return nullptr;
}

// Searches lastLines_, so the caller must have set it for `file` first. The cursor moves past each
// hit to tell repeats apart: in "LAMP LAMP" the first call gives 0 and the second starts at 4 and
// gives 5. When nothing is found after the cursor, the search starts again from the beginning of
// the line, for names reported out of order.
long SourceIndex::FindColumn(int file, long line, std::string_view token) {
  const std::vector<std::string>* lines = lastLines_;
  if (lines == nullptr || line < 0 || static_cast<size_t>(line) >= lines->size()) return -1;
  const std::string& text = (*lines)[static_cast<size_t>(line)];
  if (file != cursorFile_ || line != cursorLine_) {
    cursorFile_ = file;
    cursorLine_ = line;
    cursor_ = 0;
  }
  long column = FindToken(text, static_cast<size_t>(cursor_), token);
  if (column < 0) column = FindToken(text, 0, token);
  if (column >= 0) cursor_ = column + static_cast<long>(token.size());
  return column;
}

void SourceIndex::Mention(const SourceMention& mention, const SourcePosition& position) {
  const std::string& name = position.includeActive ? position.includeFile : position.mainFile;
  long lineNumber = position.includeActive ? position.includeLineNumber : position.mainLineNumber;
  lsp::Mention entry;
  entry.key.symbol = mention.symbol;
  entry.key.number = mention.number;
  if (mention.symbol == SourceSymbol::Word) entry.key.word = std::string(mention.word);
  entry.definition = mention.definition;
  // The file number and its lines are looked up again only when the name changes, which spares a
  // search for each mention.
  if (lastFile_ < 0 || name != lastName_) {
    lastName_ = name;
    lastFile_ = FileOf(name);
    lastLines_ = Lines(lastFile_);
  }
  entry.place.file = lastFile_;
  // Reported lines count from 1 and stored ones from 0. A token not found on its line is placed at
  // column 0.
  entry.place.line = lineNumber - 1;
  long column = FindColumn(entry.place.file, entry.place.line, mention.token);
  entry.place.column = std::max(column, 0L);
  entry.place.length = static_cast<long>(mention.token.size());
  // A message definition lies outside the sections, so it gets -1 for section and owner but leaves
  // the running values alone for the mentions after it.
  bool inText = mention.symbol == SourceSymbol::Message && mention.definition;
  if (mention.symbol == SourceSymbol::Section) {
    section_ = static_cast<int>(mention.number);
    owner_ = -1;
  }
  entry.section = inText ? -1 : section_;
  if (mention.symbol == SourceSymbol::Item && mention.definition && !mention.word.empty()) {
    entry.noun = std::string(mention.word);
    // When two items share a noun, emplace keeps the number of the first.
    nouns_.emplace(entry.noun, mention.number);
  }
  bool startsStatement = mention.definition && mention.symbol != SourceSymbol::Section && !inText &&
                         !(mention.symbol == SourceSymbol::Item && entry.noun.empty());
  entry.owner = inText ? -1 : owner_;
  // A definition owns itself and what follows, up to the next such definition or section. With 7
  // mentions held, it is stored at index 7 with owner 7, and a plain mention after it also gets
  // owner 7.
  if (startsStatement) {
    owner_ = static_cast<int>(mentions_.size());
    entry.owner = owner_;
  }
  mentions_.push_back(std::move(entry));
}

// Words are turned into items here because a noun may be used before its item is defined. This
// must come before the sort, as it changes the keys. Run it once: each call appends every index to
// byKey_.
void SourceIndex::Finish() {
  for (size_t i = 0; i < mentions_.size(); ++i) {
    lsp::Mention& mention = mentions_[i];
    if (mention.key.symbol == SourceSymbol::Word) {
      auto noun = nouns_.find(mention.key.word);
      if (noun != nouns_.end()) mention.key = {SourceSymbol::Item, noun->second, {}};
    }
    byKey_.push_back(i);
  }
  std::stable_sort(byKey_.begin(), byKey_.end(),
                   [this](size_t a, size_t b) { return mentions_[a].key < mentions_[b].key; });
}

long SourceIndex::ItemOfNoun(const std::string& word) const {
  auto noun = nouns_.find(word);
  return noun == nouns_.end() ? 0 : noun->second;
}

const lsp::Mention* SourceIndex::At(int file, long line, long column) const {
  for (const lsp::Mention& mention : mentions_) {
    const Place& place = mention.place;
    if (place.file != file || place.line != line) continue;
    // The end is included, so a cursor just behind the word still finds it: column 4 with length 4
    // matches 4 to 8.
    if (column >= place.column && column <= place.column + place.length) return &mention;
  }
  return nullptr;
}

std::vector<const lsp::Mention*> SourceIndex::References(const SymbolKey& key) const {
  std::vector<const lsp::Mention*> found;
  auto first = std::lower_bound(
      byKey_.begin(), byKey_.end(), key,
      [this](size_t at, const SymbolKey& wanted) { return mentions_[at].key < wanted; });
  for (auto it = first; it != byKey_.end() && mentions_[*it].key == key; ++it) {
    found.push_back(&mentions_[*it]);
  }
  return found;
}

std::vector<const lsp::Mention*> SourceIndex::Definitions(const SymbolKey& key) const {
  std::vector<const lsp::Mention*> found;
  for (const lsp::Mention* mention : References(key)) {
    if (mention->definition) found.push_back(mention);
  }
  return found;
}

std::vector<const lsp::Mention*> SourceIndex::InFile(int file) const {
  std::vector<const lsp::Mention*> found;
  for (const lsp::Mention& mention : mentions_) {
    if (mention.place.file == file) found.push_back(&mention);
  }
  return found;
}

// The first mention's section is the starting value, so an included file without a section line of
// its own takes the one in force where it was included. Stopping at the first later line relies on
// the mentions of a file being in line order.
int SourceIndex::SectionAt(int file, long line) const {
  int section = -1;
  bool seen = false;
  for (const lsp::Mention& mention : mentions_) {
    if (mention.place.file != file) continue;
    if (!seen) {
      section = mention.section;
      seen = true;
    }
    if (mention.place.line > line) break;
    if (mention.key.symbol == SourceSymbol::Section) section = static_cast<int>(mention.key.number);
  }
  return section;
}

}  // namespace zyk::lsp
