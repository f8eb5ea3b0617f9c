// SourceReader: the game source tokenizer, with comments, quoted literals, line counting and
// the progress display; SourceLines: the lines of a main file and the include file it reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "util/diagnostics.h"
#include "util/text_utils.h"

namespace zyk {

// The physical lines of a main file and of the one include file that may interrupt it,
// each read whole and counted in the position.
class SourceLines {
 public:
  explicit SourceLines(SourcePosition& position) : position_(position) {}

  // `name` is the file's name as the diagnostics give it.
  void OpenMain(std::unique_ptr<TextInput> main, const std::string& name);
  // Switches reading to an include file until its end; the next line comes from it.
  void BeginInclude(std::unique_ptr<TextInput> include, const std::string& name);
  // Closes the include file now when it has no further line, as the next line read would.
  void CloseFinishedInclude();
  // Closes both files.
  void Close();
  // Reads the next line, leaving a finished include file first, and counts it. False at
  // the end of the main file. The view is valid until the next line is read.
  bool ReadLine(std::string_view& line);

  bool includeActive() const { return position_.includeActive; }
  // The mark of the progress display: "I" while an include file is read, else a blank.
  char progressPrefix() const { return position_.includeActive ? 'I' : ' '; }
  const SourcePosition& position() const { return position_; }

 private:
  SourcePosition& position_;
  std::unique_ptr<TextInput> main_;
  std::unique_ptr<TextInput> include_;
  std::unique_ptr<TextInput> finishedInclude_;  // closed, kept while its last line is read
};

// The name an include statement gives: edited as a file name, with `extension` added when
// it has no "." and names no device (a name ending in ":").
std::string IncludeFileName(std::string_view text, std::string_view extension);

// Where a token lies in the physical line it was read from: byte columns [first, end) of the
// line as read (counted from 0, line end and byte-order mark not included). A literal joined
// over several lines starts at column 0 of the line where it ends.
struct TokenColumns {
  size_t first = 0;
  size_t end = 0;
};

class SourceReader {
 public:
  SourceReader(Console& console, Diagnostics& diagnostics, SourcePosition& position)
      : console_(console), diagnostics_(diagnostics), lines_(position) {}

  void OpenMain(std::unique_ptr<TextInput> main, const std::string& name) {
    lines_.OpenMain(std::move(main), name);
  }
  void BeginInclude(std::unique_ptr<TextInput> include, const std::string& name) {
    lines_.BeginInclude(std::move(include), name);
  }
  bool includeActive() const { return lines_.includeActive(); }
  void CloseFinishedInclude() { lines_.CloseFinishedInclude(); }
  void Close() { lines_.Close(); }

  // Quoted literals ("..." or '...', possibly over several lines) are single tokens only
  // while this is on; otherwise quotes are ordinary characters.
  void SetQuotedLiterals(bool on) { quotedLiterals_ = on; }

  // The next token; the empty text at the end of input, and from then on at every call.
  std::string NextToken();
  // The same as a view, valid until the next token is read: a word that needs no edit is
  // given where it lies in the line as read.
  std::string_view ReadToken();
  // The part of the current line not yet turned into tokens, which is then gone (the
  // INCLUDE statement takes it whole as the file name).
  std::string TakeRestOfLine();
  // Makes `token` the next token read again, in front of the rest of the line.
  void GiveBack(std::string_view token);

  const SourcePosition& position() const { return lines_.position(); }
  // The columns of the last token read, in the line position() counts.
  TokenColumns lastTokenColumns() const { return columns_; }
  // Where the quoted literal began that the end of input left open, or null.
  const FileLine* unclosedLiteral() const { return literalUnclosed_ ? &literalBegun_ : nullptr; }

 private:
  // Reads one physical line and shows its number. False at the end of input.
  bool ReadRawLine(std::string_view& line);
  // Makes sure the current line holds text from `at_` on; false at the end of input.
  bool EnsureLine();
  // Reads the next line into the line tokens are read from; false at the end of input.
  bool NextLine();
  // Makes the rest of a plain line an edited one, as if the whole line had been edited.
  void EditRestOfLine();
  // Makes a plain line an edited one, reading on at the byte that column `rawAt` became.
  void EditWholeLine(size_t rawAt);
  std::string ReadLiteral(char quote);
  // Removes the part of the edited line already turned into tokens.
  void DropReadPart();
  // Passes over a comment whose opening mark is the next character; false when the input
  // ends inside it, which is reported.
  bool SkipComment();
  // Makes `at_` the start of the next token or comment, reading lines as needed and passing
  // over the blanks of a plain line; false at the end of input.
  bool FindTokenStart();
  // Passes over the blanks at `at_` of a plain line; false when only blanks were left.
  bool SkipPlainBlanks();
  // Reads the common token at `at_` of a plain line, a word or a mark after blanks, into
  // `token`; false for any other, with `at_` past the blanks.
  bool ReadCommonToken(std::string_view& token);
  // Reads lines while a plain line has ended: true with the next line's first token in `token`
  // when it is a common one, or with none at the end of input; false when the token at `at_`
  // is another kind.
  bool ReadNextLinesToken(std::string_view& token);
  // ReadToken past its common case: the next line, comments, quotes, edited lines.
  std::string_view ReadOtherToken();
  // Reads the ";" or "=" at `at_`.
  std::string_view TakeMark(char mark);
  // Reads the word at `first` of a plain line, whose first byte's kind is `kind`. A word with
  // a quote makes the rest of the line an edited one, whose first token is read instead.
  std::string_view TakePlainWord(size_t first, uint8_t kind);
  // The same for a word that has lower case, a quote or a 0 at `end`.
  std::string_view TakeUnusualPlainWord(size_t first, size_t end);
  // Takes the word at the read position of an edited line and its blank delimiter into
  // `word`; false when editing leaves nothing of it.
  bool TakeEditedWord(std::string& word);
  void NoteColumns(size_t first, size_t end);
  void ReportOpenComment(long line, long includeLine);

  Console& console_;
  Diagnostics& diagnostics_;
  SourceLines lines_;
  bool quotedLiterals_ = false;
  // The line tokens are read from position `at_` on. A line is read as it came (`rawLine_`,
  // plain) up to its first quote; the line edit would only reduce its blanks and raise its
  // case, which the tokenizer does for the bytes of each token. From the token with the first
  // quote on, the rest of the line is edited (`editedLine_`), and each of its words again
  // where quotes may have protected it.
  std::string_view rawLine_{""};
  std::string editedLine_;
  bool plain_ = true;
  size_t at_ = 0;
  // For an edited line: the column of each of its bytes in the line as read.
  std::vector<uint32_t> editedColumns_;
  TokenColumns columns_;
  std::string token_;  // a token that is not given where it lies: edited or joined
  RightAlignedCounter lineCounter_{6, "\r "};  // the progress display: CR, mark, line number
  FileLine literalBegun_;                      // the file and line of the last quoted literal begun
  bool literalUnclosed_ = false;
};

}  // namespace zyk
