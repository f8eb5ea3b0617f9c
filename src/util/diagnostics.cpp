#include "util/diagnostics.h"

namespace zyk {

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

void Diagnostics::Report(std::string_view message, std::string_view argument) {
  if (!Count(message)) return;
  std::string line(message);
  line += AtLine(true);
  if (!argument.empty()) {
    line += " - ";
    line += argument;
  }
  console_.WriteLine(line);
}

void Diagnostics::ReportNumber(std::string_view message, long number, std::string_view suffix) {
  if (!Count(message)) return;
  std::string line(message);
  line += std::to_string(number);
  line += suffix;
  line += AtLine(true);
  console_.WriteLine(line);
}

void Diagnostics::ReportNumbers(std::string_view message, long first, std::string_view middle,
                                long second) {
  if (!Count(message)) return;
  std::string line(message);
  line += std::to_string(first);
  line += middle;
  line += std::to_string(second);
  line += AtLine(true);
  console_.WriteLine(line);
}

void Diagnostics::ReportPlainError(std::string_view message) {
  ++errorCount;
  console_.WriteLine(message);
}

void Diagnostics::ReportAtLine(std::string_view message) {
  ReportPlainError(std::string(message) + AtLine(false));
}

}  // namespace zyk
