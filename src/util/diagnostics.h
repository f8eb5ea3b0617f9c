// Diagnostics: the error and warning counters of a compile or squeeze run, the messages with
// their severity, and the one routine that prints a message where it points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace zyk {

// A line of a file, as the machine-readable diagnostics name it.
struct FileLine {
  std::string file;  // as found on the disk
  long line = 0;
};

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
  void CountLine() {
    ++lineNumber;
    ++(includeActive ? includeLineNumber : mainLineNumber);
  }
  // The file of the current line and the line's own number in it.
  const std::string& CurrentFile() const { return includeActive ? includeFile : mainFile; }
  long CurrentFileLine() const { return includeActive ? includeLineNumber : mainLineNumber; }
};

enum class Severity {
  Error,    // "?" starts its console line; counted as an error
  Warning,  // "%": counted as a warning, not printed under /N
  Failure,  // a file that could not be opened or read: no mark, counted as an error
};

// The mark that starts the console line of a diagnostic ("" for none).
std::string_view SeverityMark(Severity severity);
// "error" or "warning": the kind the machine-readable line gives.
std::string_view SeverityKind(Severity severity);

// A diagnostic message: its severity and its text without the console's mark. Each "{}" of
// the text stands for one number of the report, in order. A message may name its line on
// the console in words of its own, and go on after the line number with `afterLine`.
struct Message {
  Severity severity;
  std::string_view text;
  std::string_view lineWords = " at line ";
  std::string_view afterLine = {};
};

// Where a report points: what the console shows of the position after the message text, and
// the line the machine-readable line gives.
struct Where {
  enum class Shown { Nothing, Line, LineAndIncludeLine };
  enum class Pointed { Nowhere, Reader, Given };
  Shown shown;
  Pointed pointed;
  const FileLine* given = nullptr;  // for Pointed::Given
};

// " at line 40 (7)": the line read in all and, within an include file, its own line.
inline constexpr Where kAtReader{Where::Shown::LineAndIncludeLine, Where::Pointed::Reader};
// " at line 40": the line read in all, no include line.
inline constexpr Where kAtReaderLine{Where::Shown::Line, Where::Pointed::Reader};
// No position at all: "zyk: " on the machine-readable line.
inline constexpr Where kNowhere{Where::Shown::Nothing, Where::Pointed::Nowhere};
// No position on the console; the machine-readable line gives the reader's line.
inline constexpr Where kReaderUnshown{Where::Shown::Nothing, Where::Pointed::Reader};
// The reader's position on the console; the machine-readable line gives `begun`, the line
// where what is reported began.
inline Where BegunAt(const FileLine& begun) {
  return {Where::Shown::LineAndIncludeLine, Where::Pointed::Given, &begun};
}

// What a report fills into its message: the numbers for its "{}" marks, in order, and an
// argument written after " - " when it is not empty.
struct Parts {
  std::vector<long> numbers = {};
  std::string_view argument = {};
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

  // Counts the message by its severity and prints it, unless it is a warning under /N: the
  // mark, the text with its numbers, the position `where` shows, what follows the line, then
  // " - " and the argument when there is one.
  void Report(const Message& message, const Where& where, const Parts& parts = {});
  void Reset() { errorCount = warningCount = 0; }

 private:
  // Counts the message; false when it must not be printed.
  bool Count(Severity severity);
  // The position part of the console line: the message's line words and the line number,
  // then " (n)" for the include line when it is shown and an include file is read.
  std::string ShownPosition(const Message& message, const Where& where) const;
  void WriteMachineLine(Severity severity, const Where& where, std::string_view text);

  Console& console_;
  const SourcePosition& position_;
};

// True when the environment asks for machine-readable diagnostics (ZYK_DIAGNOSTICS=gnu).
bool MachineDiagnosticsRequested(Host& host);

// The machine-readable line of a failure that stops a command outside its counted
// diagnostics (a file that cannot be opened or created, a fatal fault), when the environment
// asks for them: "zyk: error: FILE: TEXT", or "zyk: error: TEXT" where no file is known. The
// console line is the caller's.
void WriteFailureLine(Host& host, std::string_view file, std::string_view text);

// A command that refuses to begin because its output would replace `file`, one of its inputs:
// the console line (mark, text, " - ", file) and the failure line naming the file. Not counted.
void ReportRefusal(Host& host, const Message& message, std::string_view file);

}  // namespace zyk
