/*
 * Turns a Message and its position into a console line and, when asked for, a second line in the
 * form file:line: kind: text. Report first lets Count keep the totals and decide whether anything
 * is shown, then fills in the numbers and writes the lines, taking the reader's place from
 * SourcePosition. WriteFailureLine and ReportRefusal serve callers without a Diagnostics object
 * and count nothing.
 */
#include "util/diagnostics.h"

#include "util/environment.h"

namespace zyk {
namespace {

constexpr std::string_view kNumberMark = "{}";

// Appends `text` to `out`, each "{}" replaced by the next of `numbers` from `next` on.
void AppendWithNumbers(std::string& out, std::string_view text, const std::vector<long>& numbers,
                       size_t& next) {
  // `next` lives with the caller, so the numbers run on from one text to the following one. A "{}"
  // left without a number stays as it stands, and surplus numbers are ignored.
  while (next < numbers.size()) {
    size_t mark = text.find(kNumberMark);
    if (mark == std::string_view::npos) break;
    out += text.substr(0, mark);
    out += std::to_string(numbers[next++]);
    text.remove_prefix(mark + kNumberMark.size());
  }
  out += text;
}

}  // namespace

void SourcePosition::StartMain(const std::string& file) {
  mainFile = file;
  mainLineNumber = 0;
}

void SourcePosition::StartInclude(const std::string& file) {
  includeFile = file;
  includeActive = true;
  includeLineNumber = 0;
}

void SourcePosition::EndInclude() {
  // includeLineNumber keeps its old value, which ShownPosition reads only while includeActive is
  // set.
  includeActive = false;
  includeFile.clear();
}

std::string_view SeverityMark(Severity severity) {
  switch (severity) {
    case Severity::Error: return "?";
    case Severity::Warning: return "%";
    case Severity::Failure: return "";
  }
  return "";
}

std::string_view SeverityKind(Severity severity) {
  return severity == Severity::Warning ? "warning" : "error";
}

// True when the message is to be shown. A suppressed warning still counts, and a Failure counts as
// an error.
bool Diagnostics::Count(Severity severity) {
  if (severity == Severity::Warning) {
    ++warningCount;
    return !noWarnings;
  }
  ++errorCount;
  return true;
}

std::string Diagnostics::ShownPosition(const Message& message, const Where& where) const {
  if (where.shown == Where::Shown::Nothing) return {};
  std::string part(message.lineWords);
  part += std::to_string(position_.lineNumber);
  if (where.shown == Where::Shown::LineAndIncludeLine && position_.includeActive) {
    part += " (" + std::to_string(position_.includeLineNumber) + ")";
  }
  return part;
}

void Diagnostics::Report(const Message& message, const Where& where, const Parts& parts) {
  if (!Count(message.severity)) return;
  size_t next = 0;
  std::string text;
  AppendWithNumbers(text, message.text, parts.numbers, next);
  std::string rest;
  // Comes after the call for message.text, as both share `next`: with no mark in the text, numbers
  // 20 and 15 both go here.
  AppendWithNumbers(rest, message.afterLine, parts.numbers, next);
  if (!parts.argument.empty()) {
    rest += " - ";
    rest += parts.argument;
  }
  std::string line(SeverityMark(message.severity));
  line += text;
  line += ShownPosition(message, where);
  line += rest;
  console_.WriteLine(line);
  WriteMachineLine(message.severity, where, text + rest);
}

void Diagnostics::WriteMachineLine(Severity severity, const Where& where, std::string_view text) {
  if (!machineReadable) return;
  std::string out;
  // A Given position without a file falls through to "zyk: ", not to the reader's position.
  if (where.pointed == Where::Pointed::Given && where.given != nullptr &&
      !where.given->file.empty()) {
    out = where.given->file + ":" + std::to_string(where.given->line) + ": ";
  } else if (where.pointed == Where::Pointed::Reader && !position_.CurrentFile().empty()) {
    out = position_.CurrentFile() + ":" + std::to_string(position_.CurrentFileLine()) + ": ";
  } else {
    out = "zyk: ";
  }
  out += SeverityKind(severity);
  out += ": ";
  out += text;
  console_.WriteErrorLine(out);
}

bool MachineDiagnosticsRequested(Host& host) {
  return EnvironmentValue(host, "ZYK_DIAGNOSTICS") == "gnu";
}

void WriteFailureLine(Host& host, std::string_view file, std::string_view text) {
  if (!MachineDiagnosticsRequested(host)) return;
  std::string out = "zyk: error: ";
  if (!file.empty()) {
    out += file;
    out += ": ";
  }
  out += text;
  host.console().WriteErrorLine(out);
}

void ReportRefusal(Host& host, const Message& message, std::string_view file) {
  std::string line(SeverityMark(message.severity));
  line += message.text;
  line += " - ";
  line += file;
  host.console().WriteLine(line);
  // This second line says "error" whatever the severity of the message.
  WriteFailureLine(host, file, message.text);
}

}  // namespace zyk
