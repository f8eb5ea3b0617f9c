/*
 * Compiles one game outside the editor and prints its findings as text lines. RunCheck completes
 * the name, makes sure that the source opens and hands it to AnalyzeGame with no unsaved texts. It
 * then prints the findings with positions counted from 1, and notes on the way whether one was an
 * error, which decides the exit status.
 */
#include "lsp/check_mode.h"

#include "host/byte_streams.h"
#include "lsp/game_analysis.h"
#include "lsp/spelling_findings.h"
#include "lsp/text_positions.h"

namespace zyk::lsp {
namespace {

std::string KindOf(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    default: return "note";
  }
}

// The name relative to the current directory when it lies inside it.
std::string ShownName(const std::string& path, const std::string& current) {
  // The slash at the end keeps /g/cave2/A.FNS from counting as inside /g/cave; the root already
  // ends with one.
  std::string prefix = current.ends_with("/") ? current : current + "/";
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

}  // namespace

int RunCheck(Host& host, const std::string& game, bool spell) {
  std::string name = game;
  std::string file = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  // The dot is looked for in the last part alone: v1.2/CAVE becomes v1.2/CAVE.FNS.
  if (file.find('.') == std::string::npos) name += ".FNS";
  std::string path = host.files().DiskName(AbsolutePath(name));
  int error = 0;
  if (host.files().OpenText(path, error) == nullptr) {
    host.console().WriteErrorLine("zyk-lsp: cannot open the game source " + name);
    return 2;
  }
  std::unique_ptr<GameAnalysis> analysis = AnalyzeGame(host.files(), path, {});
  std::string current = AbsolutePath(".");
  bool errors = false;
  for (const Finding& finding : analysis->findings) {
    if (!spell && finding.source == kSpellingSource) continue;
    const std::vector<std::string>* lines = analysis->Lines(finding.file);
    long column = finding.range.column;
    // A finding whose line was not read keeps its byte column.
    if (lines != nullptr && static_cast<size_t>(finding.range.line) < lines->size()) {
      column = ClientColumn((*lines)[static_cast<size_t>(finding.range.line)], column,
                            PositionEncoding::Utf8);
    }
    host.console().WriteLine(
        ShownName(finding.file, current) + ":" + std::to_string(finding.range.line + 1) + ":" +
        std::to_string(column + 1) + ": " + KindOf(finding.severity) + ": " + finding.message);
    errors = errors || finding.severity == Severity::Error;
  }
  return errors ? 1 : 0;
}

}  // namespace zyk::lsp
