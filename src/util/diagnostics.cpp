/*
 * Tracks the reader's position, counts errors and warnings, and prints each report on the console
 * and, if asked, as a second line on the error stream. Diagnostics only refers to the caller's
 * SourcePosition, so CountLine must run before a line is handled, or its reports name the line
 * before.
 */
#include "util/diagnostics.h"

#include "util/environment.h"

namespace zyk {

void SourcePosition::StartMain(const std::string& file) {
  mainFile = file;
  mainLineNumber = 0;
}

// Only one include file is tracked: a second call replaces the first, and EndInclude goes straight
// back to the main file.
void SourcePosition::StartInclude(const std::string& file) {
  includeFile = file;
  includeActive = true;
  includeLineNumber = 0;
}

void SourcePosition::EndInclude() {
  includeActive = false;
  includeFile.clear();
}

void SourcePosition::CountLine() {
  ++lineNumber;
  if (includeActive) {
    ++includeLineNumber;
  } else {
    ++mainLineNumber;
  }
}

// A warning is counted even when noWarnings keeps it from being printed. A message without a
// leading "%" is an error and is always printed.
bool Diagnostics::Count(std::string_view message) {
  if (!message.empty() && message[0] == '%') {
    ++warningCount;
    return !noWarnings;
  }
  ++errorCount;
  return true;
}

std::string Diagnostics::AtLine(bool withIncludeLine) const {
  std::string part = " at line " + std::to_string(position_.lineNumber);
  if (withIncludeLine && position_.includeActive) {
    part += " (" + std::to_string(position_.includeLineNumber) + ")";
  }
  return part;
}

void Diagnostics::PrintReport(std::string_view text, std::string_view argument) {
  std::string line(text);
  line += AtLine(true);
  std::string machine(text);
  if (!argument.empty()) {
    line += " - ";
    line += argument;
    machine += " - ";
    machine += argument;
  }
  console_.WriteLine(line);
  WriteMachineLine(machine, true);
}

void Diagnostics::WriteMachineLine(std::string_view text, bool positioned) {
  if (!machineReadable) return;
  // The kind must be read before the next step strips the "%" or "?" that shows it.
  bool warning = !text.empty() && text[0] == '%';
  if (!text.empty() && (text[0] == '%' || text[0] == '?')) text.remove_prefix(1);
  const std::string& file = position_.includeActive ? position_.includeFile : position_.mainFile;
  long line = position_.includeActive ? position_.includeLineNumber : position_.mainLineNumber;
  std::string out;
  if (positioned && !file.empty()) {
    out = file + ":" + std::to_string(line) + ": ";
  } else {
    out = "zyk: ";
  }
  out += warning ? "warning: " : "error: ";
  out += text;
  console_.WriteErrorLine(out);
}

void Diagnostics::Report(std::string_view message, std::string_view argument) {
  if (!Count(message)) return;
  PrintReport(message, argument);
}

void Diagnostics::ReportNumber(std::string_view message, long number, std::string_view suffix) {
  if (!Count(message)) return;
  std::string text(message);
  text += std::to_string(number);
  text += suffix;
  PrintReport(text, {});
}

void Diagnostics::ReportNumbers(std::string_view message, long first, std::string_view middle,
                                long second) {
  if (!Count(message)) return;
  std::string text(message);
  text += std::to_string(first);
  text += middle;
  text += std::to_string(second);
  PrintReport(text, {});
}

void Diagnostics::ReportPlainError(std::string_view message) {
  ++errorCount;
  console_.WriteLine(message);
  WriteMachineLine(message, false);
}

void Diagnostics::ReportAtLine(std::string_view message) {
  ReportPositioned(std::string(message) + AtLine(false), message);
}

void Diagnostics::ReportPositioned(std::string_view consoleLine, std::string_view text) {
  ++errorCount;
  console_.WriteLine(consoleLine);
  WriteMachineLine(text, true);
}

// Only the exact value "gnu" turns the machine lines on.
bool MachineDiagnosticsRequested(Host& host) {
  return EnvironmentValue(host, "ZYK_DIAGNOSTICS") == "gnu";
}

}  // namespace zyk
