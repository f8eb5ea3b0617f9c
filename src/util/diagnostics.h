// Diagnostics: the error and warning counters of a compile or squeeze run, and the
// routines that print a message with its source position.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace zyk {

// Where the reader stands: lines read in all, and within the current include file.
struct SourcePosition {
  long lineNumber = 0;
  long includeLineNumber = 0;
  bool includeActive = false;
};

class Diagnostics {
 public:
  Diagnostics(Console& console, const SourcePosition& position)
      : console_(console), position_(position) {}

  long errorCount = 0;
  long warningCount = 0;
  bool noWarnings = false;

  // message, " at line ", line part, then " - " and the argument when it is not empty.
  void Report(std::string_view message, std::string_view argument = {});
  // message, number, suffix, " at line ", line part.
  void ReportNumber(std::string_view message, long number, std::string_view suffix);
  // message, first number, middle, second number, " at line ", line part.
  void ReportNumbers(std::string_view message, long first, std::string_view middle, long second);
  // A message written without a position that still counts as an error.
  void ReportPlainError(std::string_view message);
  // An error: message, " at line " and the line number alone (no include line).
  void ReportAtLine(std::string_view message);
  void Reset() { errorCount = warningCount = 0; }

 private:
  // Counts the message by its first character; false when it must not be printed.
  bool Count(std::string_view message);
  // " at line " and the line number, then " (n)" for the include line when it is asked for
  // and an include file is read.
  std::string AtLine(bool withIncludeLine) const;

  Console& console_;
  const SourcePosition& position_;
};

}  // namespace zyk
