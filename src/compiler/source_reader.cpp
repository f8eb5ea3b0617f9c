#include "compiler/source_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr char kCommentMark = '@';
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxJoinedLiteral = 128;

bool IsQuote(char c) { return c == '"' || c == '\''; }

// True when some byte counts as a quote for the line edit, which looks at its low 7 bits.
bool HasQuote(std::string_view text) {
  for (char quote : {'"', '\'', '\xA2', '\xA7'}) {
    if (text.find(quote) != std::string_view::npos) return true;
  }
  return false;
}

// The bytes that end a word: always (1), and only while quoted literals are on (2).
constexpr std::array<uint8_t, 256> WordEndBytes() {
  std::array<uint8_t, 256> ends{};
  for (char c : {' ', ';', '=', kCommentMark}) ends[static_cast<uint8_t>(c)] = 1;
  for (char c : {'"', '\''}) ends[static_cast<uint8_t>(c)] = 2;
  return ends;
}
constexpr std::array<uint8_t, 256> kWordEnd = WordEndBytes();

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
  bool device = !name.empty() && name.back() == ':';
  return device ? name : WithDefaultExtension(name, extension);
}

bool SourceReader::ReadRawLine(std::string& line) {
  if (!lines_.ReadLine(line)) return false;
  std::string progress = "\r";
  progress += lines_.progressPrefix();
  AppendRightAligned(progress, lines_.position().lineNumber, 6);
  console_.Write(progress);
  return true;
}

bool SourceReader::EnsureLine() {
  while (at_ >= sourceLine_.size()) {
    if (!ReadRawLine(rawLine_)) return false;
    EditStringInto(sourceLine_, rawLine_, edit::kSourceLine);
    at_ = 0;
    lineHasQuotes_ = HasQuote(sourceLine_);
  }
  return true;
}

void SourceReader::DropReadPart() {
  sourceLine_.erase(0, at_);
  at_ = 0;
}

std::string SourceReader::ReadLiteral(char quote) {
  DropReadPart();
  for (;;) {
    size_t close = sourceLine_.find(quote, 1);
    if (close != std::string::npos) {
      at_ = close + 1;
      return sourceLine_.substr(0, close + 1);
    }
    std::string aside = sourceLine_ + "\r\n";
    std::string next;
    do {
      if (!ReadRawLine(next)) {
        sourceLine_.clear();
        return std::string();
      }
    } while (next.empty());
    sourceLine_ = aside + next;
    lineHasQuotes_ = true;
    if (sourceLine_.size() > kMaxLine) sourceLine_.resize(kMaxLine);
    if (sourceLine_.size() > kMaxJoinedLiteral) {
      // The joined text is given up; the token is an empty literal.
      // No line on the console; the machine-readable line names the last line read.
      diagnostics_.ReportPositioned("?Quoted literal is too long or unterminated",
                                    "?Quoted literal is too long or unterminated");
      sourceLine_.clear();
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
    size_t mark = sourceLine_.find(kCommentMark, at_);
    if (mark != std::string::npos) {
      at_ = mark + 1;
      return true;
    }
    at_ = sourceLine_.size();
  }
}

bool SourceReader::TakeWord(std::string& word) {
  const char* line = sourceLine_.data();
  const size_t size = sourceLine_.size();
  const uint8_t ends = quotedLiterals_ ? 3 : 1;
  size_t end = at_;
  while (end < size && (kWordEnd[static_cast<uint8_t>(line[end])] & ends) == 0) ++end;
  std::string_view text(line + at_, end - at_);
  bool blankDelimiter = end < size && line[end] == ' ';
  at_ = blankDelimiter ? end + 1 : end;
  // Outside quotes the line edit has left no lower case and no blank, so a word of a line
  // without quotes comes out of the word edit as it is.
  if (!lineHasQuotes_ || !EditChanges(text, edit::kSourceLine)) {
    word.clear();
    word.append(text);
  } else {
    word = EditString(text, edit::kSourceLine);
  }
  return !word.empty();
}

std::string SourceReader::NextToken() {
  std::string token;
  ReadToken(token);
  return token;
}

void SourceReader::ReadToken(std::string& token) {
  for (;;) {
    if (!EnsureLine()) break;
    char first = sourceLine_[at_];
    if (first == kCommentMark) {
      if (!SkipComment()) break;
      continue;
    }
    if (quotedLiterals_ && IsQuote(first)) {
      token = ReadLiteral(first);
      return;
    }
    if (first == ';' || first == '=') {
      ++at_;
      token.assign(1, first);
      return;
    }
    if (TakeWord(token)) return;
  }
  token.clear();
}

// A comment still open at the end of the source has swallowed everything after its mark.
void SourceReader::ReportOpenComment(long line, long includeLine) {
  std::string suffix = " not closed";
  if (includeLine >= 0) suffix = " (" + std::to_string(includeLine) + ")" + suffix;
  diagnostics_.ReportNumber("?Comment begun at line ", line, suffix);
}

std::string SourceReader::TakeRestOfLine() {
  std::string rest = sourceLine_.substr(std::min(at_, sourceLine_.size()));
  sourceLine_.clear();
  at_ = 0;
  return rest;
}

void SourceReader::GiveBack(const std::string& token) {
  DropReadPart();
  sourceLine_ = token + " " + sourceLine_;
  lineHasQuotes_ = true;  // the token given back may hold anything
}

}  // namespace zyk
