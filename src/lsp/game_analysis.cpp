/*
 * Compiles one game in memory and gathers the results in a GameAnalysis. AnalyzeGame lays the
 * editor's texts over the disk, runs the compiler with the source index attached, decodes the data
 * file that the run created and then calls the finding sources. The order matters: the sources
 * read the host's error stream, the index and the decoded game, so these must be complete first.
 */
#include "lsp/game_analysis.h"

#include <new>

#include "compiler/compile_command.h"
#include "lsp/findings.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"

namespace zyk::lsp {
namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/a.fns" gives "/", not an empty name.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> GameAnalysis::FilesRead() const {
  std::vector<std::string> names;
  for (const auto& file : host->files().filesRead()) names.push_back(file->name);
  return names;
}

bool GameAnalysis::Reads(const std::string& file) const { return Lines(file) != nullptr; }

const std::vector<std::string>* GameAnalysis::Lines(const std::string& file) const {
  // Names are compared exactly, so callers must use the form the compile recorded. The pointer
  // leads into lines held by the host and must not be used after the analysis is gone.
  for (const auto& read : host->files().filesRead()) {
    if (read->name == file) return &read->lines;
  }
  return nullptr;
}

std::unique_ptr<GameAnalysis> AnalyzeGame(FileSystem& disk, const std::string& mainFile,
                                          const std::map<std::string, std::string>& texts) {
  auto analysis = std::make_unique<GameAnalysis>();
  analysis->mainFile = mainFile;
  analysis->host = std::make_unique<EditorHost>(disk, DirectoryOf(mainFile));
  EditorFileSystem& files = analysis->host->files();
  for (const auto& [path, text] : texts) files.PutText(path, text);
  analysis->index = std::make_unique<SourceIndex>(files);
  std::string source = FileNameOf(mainFile);
  std::string stopped;
  // A fault ends the compile, not the analysis: it becomes an error at the top of the game source,
  // and what was read and indexed up to then still serves the steps below.
  try {
    RunCompile(*analysis->host, source, analysis->index.get());
  } catch (const IoFault& fault) {
    stopped = "the compile stopped: " + IoErrorText(fault.code);
  } catch (const ProgramExit&) {
    stopped = "the compile stopped: not enough memory";
  } catch (const std::bad_alloc&) {
    stopped = "the compile stopped: not enough memory";
  } catch (const InternalFault&) {
    stopped = "the compile stopped at an internal fault";
  }
  analysis->index->Finish();
  if (!stopped.empty()) {
    analysis->findings.push_back({mainFile, {0, 0, 0}, Severity::Error, "zyk", stopped, {}});
  }
  std::string edited = EditString(source, edit::kFileName);
  analysis->dataBytes = files.Created(BaseName(edited) + ".DAT");
  // A compile that could not start (its text source missing, say) has said why on its error
  // stream, which the compile findings read.
  if (!analysis->dataBytes.empty()) {
    // The texts stay in the data file's bytes, which the analysis keeps.
    analysis->game = inspector::DecodeDataFile(analysis->dataBytes,
                                               {.keepTextRecords = false, .linesViewBytes = true});
  }
  for (FindingSource add : FindingSources()) add(*analysis, analysis->findings);
  return analysis;
}

}  // namespace zyk::lsp
