/*
 * Turns what is known about an analysed game into Finding records placed at files, lines and byte
 * columns. FindingSources gives the functions that AnalyzeGame calls in turn, each appending to
 * the same vector. The compile source parses the console's error lines; the data file source takes
 * the texts of CheckDataFile and looks in the source index for the message line, node, item or
 * number that each names. Both fall back to the top of the main file when no place can be read or
 * found, so a finding is not lost for want of a position.
 */
#include "lsp/findings.h"

#include <charconv>
#include <optional>

#include "inspector/consistency_check.h"
#include "lsp/spelling_findings.h"

namespace zyk::lsp {
namespace {

std::optional<long> ReadNumber(std::string_view text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

// The number that follows `lead` in `text`.
std::optional<long> NumberAfter(std::string_view text, std::string_view lead) {
  // The first occurrence of `lead` decides, and the digits must start right after it, which is why
  // callers put the closing blank into `lead`.
  size_t at = text.find(lead);
  if (at == std::string_view::npos) return std::nullopt;
  return ReadNumber(text.substr(at + lead.size()));
}

// The end column is one past the last byte: column 4 and length 3 give 4 to 7.
Range RangeOf(const Mention& mention) {
  return {mention.place.line, mention.place.column, mention.place.column + mention.place.length};
}

// One "FILE:LINE: kind: TEXT" line of the compile, or a line without a position.
void AddCompileLine(const GameAnalysis& analysis, std::string_view line,
                    std::vector<Finding>& findings) {
  Finding finding;
  finding.source = "zyk";
  size_t kindAt = line.find(": error: ");
  size_t textAt = kindAt == std::string_view::npos ? kindAt : kindAt + 9;
  if (kindAt == std::string_view::npos) {
    kindAt = line.find(": warning: ");
    if (kindAt == std::string_view::npos) return;
    textAt = kindAt + 11;
    finding.severity = Severity::Warning;
  }
  finding.message = std::string(line.substr(textAt));
  std::string_view where = line.substr(0, kindAt);
  // The last colon stands before the line number, so a file name that holds a colon itself stays
  // whole.
  size_t colon = where.rfind(':');
  std::optional<long> number =
      colon == std::string_view::npos ? std::nullopt : ReadNumber(where.substr(colon + 1));
  if (!number) {
    // Without a position ("zyk: error: ..."): the top of the game source.
    finding.file = analysis.mainFile;
    findings.push_back(std::move(finding));
    return;
  }
  finding.file = std::string(where.substr(0, colon));
  std::string_view token;
  size_t argument = finding.message.find(" - ");
  if (argument != std::string::npos) token = std::string_view(finding.message).substr(argument + 3);
  // The compile counts lines from 1, a Range from 0. `token` is a view into finding.message, so it
  // has to be used before the finding is moved away.
  finding.range = LineRange(analysis.Lines(finding.file), *number - 1, token);
  findings.push_back(std::move(finding));
}

// The use of `key` inside the statement that `owner` defines.
const Mention* UseWithin(const SourceIndex& index, const SymbolKey& key, const Mention* owner) {
  if (owner == nullptr) return nullptr;
  // Mentions name their owner by its position in mentions(), so `owner` must point into that same
  // array for the subtraction to give the position to compare with.
  long ownerAt = owner - index.mentions().data();
  for (const Mention* mention : index.References(key)) {
    if (!mention->definition && mention->owner == ownerAt) return mention;
  }
  return nullptr;
}

// Null when nothing defines the number; of several definitions the first in the index's list is
// taken.
const Mention* FirstDefinition(const SourceIndex& index, SourceSymbol symbol, long number) {
  std::vector<const Mention*> found = index.Definitions({symbol, number, {}});
  return found.empty() ? nullptr : found.front();
}

// The mention a check finding is about: the exit or message number it names inside the
// statement of the node or item, else that statement.
const Mention* PlaceOfCheck(const SourceIndex& index, std::string_view text) {
  SourceSymbol owner = SourceSymbol::Node;
  std::optional<long> number;
  if (text.starts_with("node ")) {
    number = ReadNumber(text.substr(5));
  } else if (text.starts_with("item #")) {
    owner = SourceSymbol::Item;
    number = ReadNumber(text.substr(6));
  }
  if (!number) return nullptr;
  // For "node 3 leads to node 9" this is the definition of node 3, and the search below looks for
  // the use of 9 that this statement owns. If no such use exists the whole statement is marked; if
  // node 3 has no definition the result is null.
  const Mention* statement = FirstDefinition(index, owner, *number);
  const Mention* use = nullptr;
  if (auto target = NumberAfter(text, " leads to node ")) {
    use = UseWithin(index, {SourceSymbol::Node, *target, {}}, statement);
  } else if (auto message = NumberAfter(text, " names message ")) {
    use = UseWithin(index, {SourceSymbol::Message, *message, {}}, statement);
  }
  return use != nullptr ? use : statement;
}

// Places a check finding about a line of a message ("message 7 line 2: ...") at that line of
// the message text; false for any other finding, or a message without a definition.
bool PlaceOfMessageLine(const GameAnalysis& analysis, std::string_view text, Finding& finding) {
  if (!text.starts_with("message ")) return false;
  std::optional<long> number = ReadNumber(text.substr(8));
  std::optional<long> line = NumberAfter(text, " line ");
  if (!number || !line) return false;
  const Mention* first = FirstDefinition(*analysis.index, SourceSymbol::Message, *number);
  if (first == nullptr) return false;
  const std::vector<std::string>* lines = analysis.index->Lines(first->place.file);
  long at = lines == nullptr ? -1 : MessageLine(*lines, first->place.line, static_cast<int>(*line));
  if (at < 0) return false;
  // The finding is changed only once every lookup has succeeded, so a false return leaves it as
  // the caller made it.
  finding.file = analysis.index->fileNames()[static_cast<size_t>(first->place.file)];
  finding.range = LineRange(lines, at);
  return true;
}

}  // namespace

long MessageLine(const std::vector<std::string>& text, long first, int line) {
  long at = first;
  for (int k = 1; k < line; ++k) {
    do {
      ++at;
    } while (static_cast<size_t>(at) < text.size() &&
             (text[static_cast<size_t>(at)].empty() || text[static_cast<size_t>(at)][0] == '.'));
    if (static_cast<size_t>(at) >= text.size()) return -1;
  }
  return at;
}

Range LineRange(const std::vector<std::string>* lines, long line, std::string_view token) {
  // Without a token, "  GOTO 5 " gives columns 2 to 8; with the token "5" it gives 7 to 8. A token
  // the line does not hold falls back to the trimmed line. Missing lines, a line past the end or a
  // blank line give an empty range at column 0.
  Range range{line < 0 ? 0 : line, 0, 0};
  if (lines == nullptr || range.line >= static_cast<long>(lines->size())) return range;
  const std::string& text = (*lines)[static_cast<size_t>(range.line)];
  if (!token.empty()) {
    size_t at = text.find(token);
    if (at != std::string::npos) {
      return {range.line, static_cast<long>(at), static_cast<long>(at + token.size())};
    }
  }
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return range;
  size_t last = text.find_last_not_of(" \t");
  return {range.line, static_cast<long>(first), static_cast<long>(last + 1)};
}

void AddCompileFindings(const GameAnalysis& analysis, std::vector<Finding>& findings) {
  std::string_view errors = analysis.host->console().errors();
  while (!errors.empty()) {
    size_t end = errors.find('\n');
    AddCompileLine(analysis, errors.substr(0, end), findings);
    errors.remove_prefix(end == std::string_view::npos ? errors.size() : end + 1);
  }
}

void AddDataFileFindings(const GameAnalysis& analysis, std::vector<Finding>& findings) {
  if (!analysis.game.isDataFile) return;
  const SourceIndex& index = *analysis.index;
  for (const std::string& text : inspector::CheckDataFile(analysis.game)) {
    Finding finding{analysis.mainFile, {}, Severity::Warning, "zykinfo", text, {}};
    // The message line is tried first, as it fills in the finding itself; PlaceOfCheck knows only
    // texts about nodes and items.
    const Mention* mention =
        PlaceOfMessageLine(analysis, text, finding) ? nullptr : PlaceOfCheck(index, text);
    if (mention != nullptr) {
      finding.file = index.fileNames()[static_cast<size_t>(mention->place.file)];
      finding.range = RangeOf(*mention);
    }
    findings.push_back(std::move(finding));
  }
}

const std::vector<FindingSource>& FindingSources() {
  static const std::vector<FindingSource> sources = {AddCompileFindings, AddDataFileFindings,
                                                     AddSpellingFindings};
  return sources;
}

}  // namespace zyk::lsp
