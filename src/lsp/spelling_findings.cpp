/*
 * Turns the speller's results for a compiled game into editor findings with ready-made edits.
 * AddSpellingFindings prepares the speller and walks its results, PlaceOf maps each one to a file
 * and range, and AddToWordList builds the last fix. Words are compared and measured in their 8-bit
 * form and become UTF-8 only in the texts of findings and fixes.
 */
#include "lsp/spelling_findings.h"

#include "inspector/spell_check.h"
#include "lsp/findings.h"
#include "util/utf8_encoder.h"

namespace zyk::lsp {
namespace {

// The game's 8-bit text as the protocol's UTF-8.
std::string Utf8(std::string_view latin1) { return Utf8Encoder::Plain().Encode(latin1); }

// Where the word of a finding stands: the message's line in the message text, the word at
// its column of the text after the line's comma.
bool PlaceOf(const GameAnalysis& analysis, const inspector::SpellingFinding& spelling,
             std::string& file, Range& range) {
  // `file` and `range` are set only after every check has passed; a false return leaves them
  // untouched.
  const SourceIndex& index = *analysis.index;
  std::vector<const Mention*> definitions =
      index.Definitions({SourceSymbol::Message, spelling.number, {}});
  if (definitions.empty()) return false;
  const Mention& first = *definitions.front();
  const std::vector<std::string>* text = index.Lines(first.place.file);
  if (text == nullptr) return false;
  long at = MessageLine(*text, first.place.line, spelling.line);
  if (at < 0 || static_cast<size_t>(at) >= text->size()) return false;
  const std::string& line = (*text)[static_cast<size_t>(at)];
  size_t comma = line.find(',');
  if (comma == std::string::npos) return false;
  // The speller's column counts from 1 after the comma: in "12,A lantren" the comma is at 2 and
  // the word at column 3, which gives 5 and the range 5 to 12.
  long column = static_cast<long>(comma) + spelling.column;
  // The length test must come first, since compare throws when its start lies past the end. A word
  // not found at exactly this column yields no finding, so no fix replaces other text.
  if (static_cast<size_t>(column) + spelling.word.size() > line.size() ||
      line.compare(static_cast<size_t>(column), spelling.word.size(), spelling.word) != 0) {
    return false;
  }
  file = index.fileNames()[static_cast<size_t>(first.place.file)];
  range = {at, column, column + static_cast<long>(spelling.word.size())};
  return true;
}

// The edit that adds `word` as the last line of the word list.
Fix AddToWordList(const GameAnalysis& analysis, const std::string& wordList,
                  const std::string& word) {
  // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
  std::string name = wordList.substr(wordList.find_last_of('/') + 1);
  long lines = 0;
  int error = io::kOk;
  if (std::unique_ptr<TextInput> input = analysis.host->files().OpenText(wordList, error)) {
    std::string line;
    while (input->ReadLine(line)) ++lines;
  }
  return Fix{"Add \"" + Utf8(word) + "\" to " + name, wordList, Range{lines, 0, 0},
             Utf8(word) + "\n"};
}

}  // namespace

void AddSpellingFindings(const GameAnalysis& analysis, std::vector<Finding>& findings) {
  if (!analysis.game.isDataFile) return;
  Host& host = *analysis.host;
  std::string complaint;
  std::unique_ptr<inspector::Speller> speller =
      inspector::Speller::Open(host, inspector::DictionaryName(host, ""), complaint);
  if (speller == nullptr) return;
  std::string wordList = inspector::WordListName(analysis.mainFile);
  // Both accept steps must precede CheckSpelling, or the game's own words and the listed ones
  // would be reported.
  inspector::AcceptGameWords(*speller, analysis.game);
  inspector::AcceptWordList(*speller, host, wordList);
  for (const inspector::SpellingFinding& spelling :
       inspector::CheckSpelling(*speller, analysis.game)) {
    if (spelling.place != inspector::SpellingFinding::Place::kMessage) continue;
    Finding finding;
    if (!PlaceOf(analysis, spelling, finding.file, finding.range)) continue;
    finding.severity = Severity::Information;
    finding.source = std::string(kSpellingSource);
    finding.message = "misspelt word \"" + Utf8(spelling.word) + "\"";
    for (const std::string& suggestion : spelling.suggestions) {
      // Reuses the range PlaceOf filled in, so the edit replaces just the misspelt word.
      finding.fixes.push_back(Fix{"Change to \"" + Utf8(suggestion) + "\"", finding.file,
                                  finding.range, Utf8(suggestion)});
    }
    finding.fixes.push_back(AddToWordList(analysis, wordList, spelling.word));
    findings.push_back(std::move(finding));
  }
}

}  // namespace zyk::lsp
