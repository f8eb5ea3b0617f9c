#include "util/source_reader.h"

#include <cstdio>

#include "util/edit_string.h"

namespace zyk {
namespace {

constexpr char kCommentMark = '@';
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxJoinedLiteral = 128;

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

void SourceReader::OpenMain(std::unique_ptr<TextInput> main, const std::string& name) {
  main_ = std::move(main);
  position_.StartMain(name);
}

void SourceReader::BeginInclude(std::unique_ptr<TextInput> include, const std::string& name) {
  include_ = std::move(include);
  position_.StartInclude(name);
  progressPrefix_ = 'I';
}

void SourceReader::CloseFinishedInclude() {
  if (!position_.includeActive) return;
  if (include_ != nullptr && !include_->AtEnd()) return;
  include_.reset();
  position_.EndInclude();
  progressPrefix_ = ' ';
}

void SourceReader::Close() {
  include_.reset();
  main_.reset();
  position_.EndInclude();
  progressPrefix_ = ' ';
}

bool SourceReader::ReadRawLine(std::string& line) {
  line.clear();
  for (;;) {
    if (position_.includeActive) {
      if (include_ == nullptr || include_->AtEnd()) {
        CloseFinishedInclude();
        continue;
      }
      include_->ReadLine(line);
    } else {
      if (main_ == nullptr || main_->AtEnd()) return false;
      main_->ReadLine(line);
    }
    break;
  }
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  position_.CountLine();
  char progress[32];
  std::snprintf(progress, sizeof progress, "\r%c%6ld", progressPrefix_, position_.lineNumber);
  console_.Write(progress);
  return true;
}

bool SourceReader::EnsureLine() {
  while (sourceLine_.empty()) {
    std::string line;
    if (!ReadRawLine(line)) return false;
    sourceLine_ = EditString(line, edit::kSourceLine);
  }
  return true;
}

std::string SourceReader::ReadLiteral(char quote) {
  for (;;) {
    size_t close = sourceLine_.find(quote, 1);
    if (close != std::string::npos) {
      std::string token = sourceLine_.substr(0, close + 1);
      sourceLine_.erase(0, close + 1);
      return token;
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

std::string SourceReader::NextToken() {
  bool comment = false;
  for (;;) {
    if (!EnsureLine()) return std::string();
    if (comment) {
      size_t mark = sourceLine_.find(kCommentMark);
      if (mark == std::string::npos) {
        sourceLine_.clear();
      } else {
        sourceLine_.erase(0, mark + 1);
        comment = false;
      }
      continue;
    }
    char first = sourceLine_[0];
    if (first == kCommentMark) {
      comment = true;
      sourceLine_.erase(0, 1);
      continue;
    }
    if (literalsOn() && IsQuote(first)) return ReadLiteral(first);
    if (first == ';' || first == '=') {
      sourceLine_.erase(0, 1);
      return std::string(1, first);
    }
    size_t end = 0;
    while (end < sourceLine_.size()) {
      char c = sourceLine_[end];
      if (c == ' ' || c == ';' || c == '=' || c == kCommentMark) break;
      if (literalsOn() && IsQuote(c)) break;
      ++end;
    }
    std::string word = sourceLine_.substr(0, end);
    bool blankDelimiter = end < sourceLine_.size() && sourceLine_[end] == ' ';
    sourceLine_.erase(0, blankDelimiter ? end + 1 : end);
    word = EditString(word, edit::kSourceLine);
    if (!word.empty()) return word;
  }
}

}  // namespace zyk
