/*
 * Feeds the compiler one token at a time from a main file and at most one open include file.
 * NextToken has EnsureLine fill sourceLine_ with an edited line, then cuts a mark, a literal or a
 * word off its front. Comments and literals may run over line ends, so SkipComment and ReadLiteral
 * fetch further lines themselves. An empty token means the end of input, so no other case may
 * return one.
 */
#include "util/source_reader.h"

#include <cstdio>

#include "util/edit_string.h"
#include "util/file_helpers.h"

namespace zyk {
namespace {

constexpr char kCommentMark = '@';
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxJoinedLiteral = 128;

bool IsQuote(char c) { return c == '"' || c == '\''; }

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
  // An active include without an open file counts as finished, so ReadLine never reads through a
  // null include_.
  if (include_ != nullptr && !include_->AtEnd()) return;
  include_.reset();
  position_.EndInclude();
}

void SourceLines::Close() {
  include_.reset();
  main_.reset();
  position_.EndInclude();
}

bool SourceLines::ReadLine(std::string& line) {
  line.clear();
  // The switch back waits until another line is wanted, so messages about the include's last line
  // still carry the include's position.
  CloseFinishedInclude();
  if (position_.includeActive) {
    include_->ReadLine(line);
  } else {
    if (main_ == nullptr || main_->AtEnd()) return false;
    main_->ReadLine(line);
  }
  position_.CountLine();
  return true;
}

std::string IncludeFileName(std::string_view text, std::string_view extension) {
  std::string name = EditString(text, edit::kFileName);
  // A name ending in ":" is a device and takes no extension: "A:" stays as it is, where "ROOMS"
  // gets the default one.
  bool device = !name.empty() && name.back() == ':';
  return device ? name : WithDefaultExtension(name, extension);
}

bool SourceReader::ReadRawLine(std::string& line) {
  if (!lines_.ReadLine(line)) return false;
  char progress[32];
  std::snprintf(progress, sizeof progress, "\r%c%6ld", lines_.progressPrefix(),
                lines_.position().lineNumber);
  console_.Write(progress);
  return true;
}

bool SourceReader::EnsureLine() {
  // Lines that are empty after editing are counted and shown, but passed over here.
  while (sourceLine_.empty()) {
    std::string line;
    if (!ReadRawLine(line)) return false;
    sourceLine_ = EditString(line, edit::kSourceLine);
  }
  return true;
}

std::string SourceReader::ReadLiteral(char quote) {
  for (;;) {
    // The search starts at 1 to step over the opening quote.
    size_t close = sourceLine_.find(quote, 1);
    if (close != std::string::npos) {
      std::string token = sourceLine_.substr(0, close + 1);
      sourceLine_.erase(0, close + 1);
      return token;
    }
    // The literal goes on over the line end: the pieces are joined by CR and LF, the next line as
    // read, without the editing EnsureLine does. Empty lines in between are dropped.
    std::string aside = sourceLine_ + "\r\n";
    std::string next;
    do {
      if (!ReadRawLine(next)) {
        sourceLine_.clear();
        return std::string();
      }
    } while (next.empty());
    sourceLine_ = aside + next;
    if (sourceLine_.size() > kMaxLine) sourceLine_.resize(kMaxLine);
    // The length is that of the whole joined line, closed or not. A literal that closes on its
    // first line returns above and is not measured.
    if (sourceLine_.size() > kMaxJoinedLiteral) {
      // The joined text is given up; the token is an empty literal.
      // No line on the console; the machine-readable line names the last line read.
      diagnostics_.ReportPositioned("?Quoted literal is too long or unterminated",
                                    "?Quoted literal is too long or unterminated");
      sourceLine_.clear();
      // Two quotes rather than an empty text, which would mean the end of input.
      return std::string(2, quote);
    }
  }
}

bool SourceReader::SkipComment() {
  // Where the comment began: the line, and the include file's line (-1: the main file).
  long line = lines_.position().lineNumber;
  long includeLine = lines_.includeActive() ? lines_.position().includeLineNumber : -1;
  // The opening mark must go first, or the search below would find it as the closing one.
  sourceLine_.erase(0, 1);
  for (;;) {
    if (!EnsureLine()) {
      ReportOpenComment(line, includeLine);
      return false;
    }
    size_t mark = sourceLine_.find(kCommentMark);
    if (mark != std::string::npos) {
      sourceLine_.erase(0, mark + 1);
      return true;
    }
    sourceLine_.clear();
  }
}

bool SourceReader::EndsWord(char c) const {
  return c == ' ' || c == ';' || c == '=' || c == kCommentMark || (quotedLiterals_ && IsQuote(c));
}

std::string SourceReader::TakeWord() {
  size_t end = 0;
  while (end < sourceLine_.size() && !EndsWord(sourceLine_[end])) ++end;
  std::string word = sourceLine_.substr(0, end);
  // A blank is used up with its word; other delimiters stay to begin the next token. "LAMP;" thus
  // gives "LAMP", then ";".
  bool blankDelimiter = end < sourceLine_.size() && sourceLine_[end] == ' ';
  sourceLine_.erase(0, blankDelimiter ? end + 1 : end);
  return EditString(word, edit::kSourceLine);
}

std::string SourceReader::NextToken() {
  for (;;) {
    if (!EnsureLine()) return std::string();
    char first = sourceLine_[0];
    if (first == kCommentMark) {
      if (!SkipComment()) return std::string();
      continue;
    }
    if (quotedLiterals_ && IsQuote(first)) return ReadLiteral(first);
    if (first == ';' || first == '=') {
      sourceLine_.erase(0, 1);
      return std::string(1, first);
    }
    std::string word = TakeWord();
    // A leading blank gives an empty word but is itself removed, so the loop gets on and does not
    // signal the end of input.
    if (!word.empty()) return word;
  }
}

// A comment still open at the end of the source has swallowed everything after its mark.
void SourceReader::ReportOpenComment(long line, long includeLine) {
  std::string suffix = " not closed";
  if (includeLine >= 0) suffix = " (" + std::to_string(includeLine) + ")" + suffix;
  diagnostics_.ReportNumber("?Comment begun at line ", line, suffix);
}

std::string SourceReader::TakeRestOfLine() {
  std::string rest = std::move(sourceLine_);
  sourceLine_.clear();
  return rest;
}

// The blank keeps the token from running into the text after it; TakeWord removes it again with
// the word.
void SourceReader::GiveBack(const std::string& token) { sourceLine_ = token + " " + sourceLine_; }

}  // namespace zyk
