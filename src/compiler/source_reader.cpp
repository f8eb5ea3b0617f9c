#include "compiler/source_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include "compiler/compile_messages.h"

#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr char kCommentMark = '@';
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxJoinedLiteral = 128;

// The line read before the first line and after the last: empty, with a 0 after it.
constexpr std::string_view kNoLine = "";

bool IsQuote(char c) { return c == '"' || c == '\''; }

// What the tokenizer needs to know of a byte.
constexpr uint8_t kEndsWord = 1;         // ' ', ';', '=' and the comment mark
constexpr uint8_t kEndsLiteralWord = 2;  // a quote, while quoted literals are on
constexpr uint8_t kOtherBlank = 4;       // a tab or a blank with bit 7 set: ' ' once edited
constexpr uint8_t kLowerCase = 8;        // raised to upper case outside quotes
constexpr uint8_t kBlank = 16;           // ' ' or one of the other blanks
constexpr uint8_t kQuote = 32;           // a quote to the line edit, by its low 7 bits
constexpr uint8_t kAfterLine = 64;       // may be the byte after a line as read (a 0 in it)

constexpr std::array<uint8_t, 256> ByteKinds() {
  std::array<uint8_t, 256> kinds{};
  for (char c : {' ', ';', '=', kCommentMark}) kinds[static_cast<uint8_t>(c)] = kEndsWord;
  for (char c : {'"', '\''}) kinds[static_cast<uint8_t>(c)] = kEndsLiteralWord;
  for (int c : {0x09, 0xA0, 0x89}) kinds[static_cast<uint8_t>(c)] = kOtherBlank;
  for (int c : {0x20, 0x09, 0xA0, 0x89}) kinds[static_cast<uint8_t>(c)] |= kBlank;
  for (int c = 'a'; c <= 'z'; ++c) kinds[static_cast<uint8_t>(c)] = kLowerCase;
  for (int c : {0x22, 0x27, 0xA2, 0xA7}) kinds[static_cast<uint8_t>(c)] |= kQuote;
  for (int c : {0x00, 0x0A, 0x0D, 0x1A}) kinds[static_cast<uint8_t>(c)] |= kAfterLine;
  return kinds;
}
constexpr std::array<uint8_t, 256> kByteKind = ByteKinds();

constexpr uint8_t kPlainBlank = kOtherBlank | 1;  // with ' ', but not the other word ends

uint8_t KindOf(char c) { return kByteKind[static_cast<uint8_t>(c)]; }
bool IsPlainBlank(char c) { return (KindOf(c) & kBlank) != 0; }

bool HasQuote(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (KindOf(c) & kQuote) != 0; });
}

// The column in `raw` of every byte of `edited`, its line edit. The edit drops blanks only
// and changes no other byte but for its case, so each byte of the edit is the next byte of
// the line that can have become it.
void MapEditedColumns(std::string_view raw, std::string_view edited,
                      std::vector<uint32_t>& columns) {
  columns.resize(edited.size());
  size_t j = 0;
  for (size_t i = 0; i < edited.size(); ++i) {
    char e = edited[i];
    while (j + 1 < raw.size() && raw[j] != e && !(e == ' ' && IsPlainBlank(raw[j])) &&
           !(raw[j] >= 'a' && raw[j] <= 'z' && raw[j] - 32 == e)) {
      ++j;
    }
    columns[i] = static_cast<uint32_t>(j);
    if (j + 1 < raw.size()) ++j;
  }
}

}  // namespace

void SourceLines::OpenMain(std::unique_ptr<TextInput> main, const std::string& name) {
  main_ = std::move(main);
  position_.StartMain(name);
}

void SourceLines::BeginInclude(std::unique_ptr<TextInput> include, const std::string& name) {
  include_ = std::move(include);
  position_.StartInclude(name);
}

void SourceLines::CloseFinishedInclude() {
  if (!position_.includeActive) return;
  if (include_ != nullptr && !include_->AtEnd()) return;
  // Its last line may not be used up yet: the file goes when the next line is read.
  finishedInclude_ = std::move(include_);
  position_.EndInclude();
}

void SourceLines::Close() {
  finishedInclude_.reset();
  include_.reset();
  main_.reset();
  position_.EndInclude();
}

bool SourceLines::ReadLine(std::string_view& line) {
  // Most lines are the main file's, with no include file begun or finished: one test for all.
  if (!position_.includeActive && finishedInclude_ == nullptr && main_ != nullptr) {
    if (!main_->ReadLineView(line)) return false;
    position_.CountLine();
    return true;
  }
  line = {};
  finishedInclude_.reset();
  CloseFinishedInclude();
  if (position_.includeActive) {
    include_->ReadLineView(line);
  } else if (main_ == nullptr || !main_->ReadLineView(line)) {
    return false;
  }
  position_.CountLine();
  return true;
}

std::string IncludeFileName(std::string_view text, std::string_view extension) {
  std::string name = EditString(text, edit::kFileName);
  bool device = !name.empty() && name.back() == ':';
  return device ? name : WithDefaultExtension(name, extension);
}

bool SourceReader::ReadRawLine(std::string_view& line) {
  if (!lines_.ReadLine(line)) return false;
  lineCounter_.SetLeadCharacter(1, lines_.progressPrefix());
  console_.Write(lineCounter_.Show(lines_.position().lineNumber));
  return true;
}

bool SourceReader::NextLine() {
  if (!ReadRawLine(rawLine_)) {
    // No line: an empty plain one, as ReadToken reads the byte at the read position.
    rawLine_ = kNoLine;
    at_ = 0;
    plain_ = true;
    return false;
  }
  if (rawLine_.data() == nullptr) rawLine_ = kNoLine;  // an empty view of no bytes at all
  at_ = 0;
  // Every line starts plain; the tokens that meet a quote edit the rest of it.
  plain_ = true;
  return true;
}

bool SourceReader::EnsureLine() {
  while (at_ >= (plain_ ? rawLine_.size() : editedLine_.size())) {
    if (!NextLine()) return false;
  }
  return true;
}

void SourceReader::EditRestOfLine() {
  if (!plain_) return;
  std::string_view rest = std::string_view(rawLine_).substr(std::min(at_, rawLine_.size()));
  editedLine_ = EditString(rest, edit::kSourceLine);
  MapEditedColumns(rest, editedLine_, editedColumns_);
  for (uint32_t& column : editedColumns_) column += static_cast<uint32_t>(at_);
  plain_ = false;
  at_ = 0;
}

void SourceReader::EditWholeLine(size_t rawAt) {
  EditStringInto(editedLine_, rawLine_, edit::kSourceLine);
  MapEditedColumns(rawLine_, editedLine_, editedColumns_);
  plain_ = false;
  auto edited = std::lower_bound(editedColumns_.begin(), editedColumns_.end(), rawAt);
  at_ = static_cast<size_t>(edited - editedColumns_.begin());
}

void SourceReader::NoteColumns(size_t first, size_t end) {
  if (plain_) {
    columns_ = {first, end};
    return;
  }
  if (first >= end || end > editedColumns_.size()) return;
  columns_ = {editedColumns_[first], editedColumns_[end - 1] + size_t{1}};
}

void SourceReader::DropReadPart() {
  editedLine_.erase(0, at_);
  editedColumns_.erase(editedColumns_.begin(),
                       editedColumns_.begin() + static_cast<ptrdiff_t>(at_));
  at_ = 0;
}

std::string SourceReader::ReadLiteral(char quote) {
  DropReadPart();
  const SourcePosition& position = lines_.position();
  literalBegun_ = {position.CurrentFile(), position.CurrentFileLine()};
  for (;;) {
    size_t close = editedLine_.find(quote, 1);
    if (close != std::string::npos) {
      NoteColumns(0, close + 1);
      at_ = close + 1;
      return editedLine_.substr(0, close + 1);
    }
    std::string aside = editedLine_ + "\r\n";
    std::string_view next;
    do {
      if (!ReadRawLine(next)) {
        literalUnclosed_ = true;
        editedLine_.clear();
        editedColumns_.clear();
        return std::string();
      }
    } while (next.empty());
    // The line that goes on with the literal is taken as it was read.
    editedLine_ = aside;
    editedLine_ += next;
    editedColumns_.assign(aside.size(), 0);
    for (size_t column = 0; column < next.size(); ++column) {
      editedColumns_.push_back(static_cast<uint32_t>(column));
    }
    if (editedLine_.size() > kMaxLine) {
      editedLine_.resize(kMaxLine);
      editedColumns_.resize(kMaxLine);
    }
    if (editedLine_.size() > kMaxJoinedLiteral) {
      // The joined text is given up; the token is an empty literal.
      // No line number on the console; the machine-readable line names the last line read.
      diagnostics_.Report(messages::kLiteralTooLong, kReaderUnshown);
      editedLine_.clear();
      editedColumns_.clear();
      columns_ = {0, next.size()};
      return std::string(2, quote);
    }
  }
}

bool SourceReader::SkipComment() {
  // Where the comment began: the line, and the include file's line (-1: the main file).
  long line = lines_.position().lineNumber;
  long includeLine = lines_.includeActive() ? lines_.position().includeLineNumber : -1;
  ++at_;
  for (;;) {
    if (!EnsureLine()) {
      ReportOpenComment(line, includeLine);
      return false;
    }
    std::string_view text = plain_ ? rawLine_ : std::string_view(editedLine_);
    size_t mark = text.find(kCommentMark, at_);
    if (mark != std::string::npos) {
      // A quote the comment hides still counts for the line edit of the rest of the line.
      if (plain_ && HasQuote(text.substr(at_, mark - at_))) {
        EditWholeLine(mark);
        mark = at_;
      }
      at_ = mark + 1;
      return true;
    }
    at_ = text.size();
  }
}

bool SourceReader::SkipPlainBlanks() {
  const size_t size = rawLine_.size();
  if (at_ >= size) return false;
  // No blank may follow the line as read: the scan ends at the latest on the byte after it.
  const char* line = rawLine_.data();
  size_t at = at_;
  while (IsPlainBlank(line[at])) ++at;
  at_ = at;
  return at < size;
}

// Inline in ReadToken: a call would cost the common token its register saves.
[[gnu::always_inline]] inline std::string_view SourceReader::TakePlainWord(size_t first,
                                                                           uint8_t kind) {
  const char* line = rawLine_.data();
  // Most words have no lower case and no quote: their end is all there is to find.
  constexpr uint8_t kUnusual = kLowerCase | kQuote;
  size_t end = first;
  while ((kind & (kPlainBlank | kUnusual | kAfterLine)) == 0) kind = KindOf(line[++end]);
  // A byte that may follow the line ends the word where the line ends; inside the line (a 0)
  // it is part of the word, as lower case and quotes are, which take the longer way.
  if ((kind & (kUnusual | kAfterLine)) != 0 && end != rawLine_.size()) {
    return TakeUnusualPlainWord(first, end);
  }
  columns_ = {first, end};
  // The one blank that most often follows a word is passed over here, where its byte is at
  // hand (the rest of a line is edited without its leading blanks, so nothing else sees it).
  at_ = end + (line[end] == ' ' ? 1 : 0);
  return {line + first, end - first};
}

std::string_view SourceReader::TakeUnusualPlainWord(size_t first, size_t end) {
  const char* line = rawLine_.data();
  const size_t size = rawLine_.size();
  while (end < size && (KindOf(line[end]) & (kPlainBlank | kQuote)) == 0) ++end;
  if (end < size && (KindOf(line[end]) & kQuote) != 0) {
    // Quotes protect what they enclose from the line edit: the rest of the line is edited,
    // and its first token read from the edit.
    at_ = first;
    EditRestOfLine();
    return ReadOtherToken();
  }
  columns_ = {first, end};
  at_ = end;
  token_.assign(line + first, end - first);
  for (char& c : token_) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return token_;
}

bool SourceReader::TakeEditedWord(std::string& word) {
  const char* line = editedLine_.data();
  const size_t size = editedLine_.size();
  const uint8_t ends = quotedLiterals_ ? kEndsWord | kEndsLiteralWord : kEndsWord;
  const size_t first = at_;
  size_t end = at_;
  while (end < size && (kByteKind[static_cast<uint8_t>(line[end])] & ends) == 0) ++end;
  std::string_view text(line + at_, end - at_);
  bool blankDelimiter = end < size && line[end] == ' ';
  at_ = blankDelimiter ? end + 1 : end;
  // Outside quotes the line edit has left no lower case and no blank, so such a word comes
  // out of the word edit as it is.
  if (!EditChanges(text, edit::kSourceLine)) {
    word.assign(text);
  } else {
    word = EditString(text, edit::kSourceLine);
  }
  if (word.empty()) return false;
  NoteColumns(first, end);
  return true;
}

bool SourceReader::FindTokenStart() {
  for (;;) {
    if (at_ >= (plain_ ? rawLine_.size() : editedLine_.size()) && !EnsureLine()) return false;
    if (!plain_ || SkipPlainBlanks()) return true;
  }
}

std::string SourceReader::NextToken() { return std::string(ReadToken()); }

// Inline in ReadToken and in the step to the next line.
[[gnu::always_inline]] inline bool SourceReader::ReadCommonToken(std::string_view& token) {
  // The read position of a plain line is at most its end, and the byte after the line stops
  // every scan (TextInput::ReadLineView): no test against the line's length on this path.
  const char* line = rawLine_.data();
  size_t first = at_;
  uint8_t kind = KindOf(line[first]);
  while ((kind & kBlank) != 0) kind = KindOf(line[++first]);
  if ((kind & (kPlainBlank | kAfterLine)) == 0) {
    token = TakePlainWord(first, kind);
    return true;
  }
  at_ = first;
  const char mark = line[first];
  if (mark != ';' && mark != '=') return false;
  columns_ = {first, first + 1};
  at_ = first + (line[first + 1] == ' ' ? 2 : 1);  // and the blank after it, as after a word
  token = mark == ';' ? ";" : "=";
  return true;
}

std::string_view SourceReader::ReadToken() {
  // Most tokens are a word or a mark of a plain line after a blank: read here, in few steps.
  std::string_view token;
  if (plain_ && ReadCommonToken(token)) return token;
  return ReadOtherToken();
}

bool SourceReader::ReadNextLinesToken(std::string_view& token) {
  while (plain_ && at_ >= rawLine_.size()) {
    if (!NextLine()) {
      token = {};
      return true;
    }
    if (ReadCommonToken(token)) return true;
  }
  return false;
}

// Out of line: inlined in part into ReadToken, it would cost the common token a stack frame.
[[gnu::noinline]] std::string_view SourceReader::ReadOtherToken() {
  // Most often a plain line has ended: the next one's first token is read the common way.
  std::string_view token;
  if (ReadNextLinesToken(token)) return token;
  for (;;) {
    if (!FindTokenStart()) break;
    char first = plain_ ? rawLine_[at_] : editedLine_[at_];
    if (plain_ && (KindOf(first) & kPlainBlank) == 0) {
      // A word of a plain line, or the next token of the line's edit when the word met a quote.
      return TakePlainWord(at_, KindOf(first));
    }
    if (first == kCommentMark) {
      if (!SkipComment()) break;
      continue;
    }
    if (quotedLiterals_ && !plain_ && IsQuote(first)) {
      token_ = ReadLiteral(first);
      return token_;
    }
    if (first == ';' || first == '=') return TakeMark(first);
    if (TakeEditedWord(token_)) return token_;
  }
  return {};
}

std::string_view SourceReader::TakeMark(char mark) {
  NoteColumns(at_, at_ + 1);
  ++at_;
  return mark == ';' ? ";" : "=";
}

// A comment still open at the end of the source has swallowed everything after its mark.
void SourceReader::ReportOpenComment(long line, long includeLine) {
  if (includeLine >= 0) {
    diagnostics_.Report(messages::kIncludeCommentNotClosed, kAtReader,
                        {.numbers = {line, includeLine}});
  } else {
    diagnostics_.Report(messages::kCommentNotClosed, kAtReader, {.numbers = {line}});
  }
}

std::string SourceReader::TakeRestOfLine() {
  EditRestOfLine();
  std::string rest = editedLine_.substr(std::min(at_, editedLine_.size()));
  editedLine_.clear();
  editedColumns_.clear();
  at_ = 0;
  return rest;
}

void SourceReader::GiveBack(std::string_view given) {
  // The word just read, given back where it lies in a plain line, is read again from its
  // start: the line edit would leave it and the rest of the line as they are.
  if (plain_ && !given.empty() && given.data() == rawLine_.data() + columns_.first &&
      given.size() == columns_.end - columns_.first) {
    at_ = columns_.first;
    return;
  }
  // The token may be a view of the line that is rebuilt here.
  std::string token(given);
  EditRestOfLine();
  DropReadPart();
  editedLine_ = token + " " + editedLine_;
  std::vector<uint32_t> columns(token.size() + 1);
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i] = static_cast<uint32_t>(std::min(columns_.first + i, columns_.end));
  }
  editedColumns_.insert(editedColumns_.begin(), columns.begin(), columns.end());
}

}  // namespace zyk
