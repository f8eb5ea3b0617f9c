// Diagnostics: the error and warning counters of a compile or squeeze run, and the
// routines that print a message with its source position.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace zyk {

// Where the reader stands: lines read in all, and within the current include file. For the
// machine-readable diagnostics also the file each line comes from and the main file's own
// line count (`lineNumber` runs on through include files).
struct SourcePosition {
  long lineNumber = 0;
  long includeLineNumber = 0;
  bool includeActive = false;
  std::string mainFile;     // as found on the disk
  std::string includeFile;  // while an include file is read
  long mainLineNumber = 0;

  // Starts counting the lines of a main file from 0.
  void StartMain(const std::string& file);
  void StartInclude(const std::string& file);
  void EndInclude();
  // One more line read, from the include file while one is active.
  void CountLine();
};

// What a command that counts diagnostics tells the shell about its run: Errors when it
// counted errors or could not open or create its files.
enum class CommandResult { Clean, Errors };

class Diagnostics {
 public:
  Diagnostics(Console& console, const SourcePosition& position)
      : console_(console), position_(position) {}

  long errorCount = 0;
  long warningCount = 0;
  bool noWarnings = false;
  // Every printed diagnostic is also written to the error stream as one line
  // "FILE:LINE: error: TEXT" (or "warning"), or "zyk: error: TEXT" without a position.
  bool machineReadable = false;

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
  // An error whose console line is written as given; the machine-readable line gives
  // `text` at the reader's position.
  void ReportPositioned(std::string_view consoleLine, std::string_view text);
  void Reset() { errorCount = warningCount = 0; }

 private:
  // Counts the message by its first character; false when it must not be printed.
  bool Count(std::string_view message);
  // " at line " and the line number, then " (n)" for the include line when it is asked for
  // and an include file is read.
  std::string AtLine(bool withIncludeLine) const;
  // The console line of a report: text, " at line " with the include line, " - " argument.
  void PrintReport(std::string_view text, std::string_view argument);
  // The machine-readable line of `text` (kind character first), with or without position.
  void WriteMachineLine(std::string_view text, bool positioned);

  Console& console_;
  const SourcePosition& position_;
};

// True when the environment asks for machine-readable diagnostics (ZYK_DIAGNOSTICS=gnu).
bool MachineDiagnosticsRequested(Host& host);

}  // namespace zyk
