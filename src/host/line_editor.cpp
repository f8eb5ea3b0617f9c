#include "host/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "host/posix_host.h"

#if defined(ZYK_WITH_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#elif defined(ZYK_WITH_EDITLINE)
#include <editline/readline.h>
#endif

namespace zyk {
namespace {

#if defined(ZYK_WITH_READLINE) || defined(ZYK_WITH_EDITLINE)
constexpr bool kHaveLibrary = true;

void SetUpLibrary() {
  rl_readline_name = "zyk";
  rl_instream = stdin;
  rl_outstream = stdout;
  // A tab is typed into the line, where it separates words like a blank.
  rl_inhibit_completion = 1;
#if defined(ZYK_WITH_READLINE)
  // The console shows what the program writes and what is typed, with no terminal modes of
  // its own around each line.
  rl_variable_bind("enable-bracketed-paste", "off");
#endif
}

// Shows the prompt and reads a line with `recalled` as the lines that Up brings back.
bool ReadThroughLibrary(const std::string& prompt, const std::vector<std::string>& recalled,
                        std::string& line) {
  clear_history();
  for (const std::string& earlier : recalled) add_history(earlier.c_str());
  char* read = ::readline(prompt.c_str());
  std::fflush(stdout);
  if (read == nullptr) return false;
  line = read;
  std::free(read);
  return true;
}
#else
constexpr bool kHaveLibrary = false;

void SetUpLibrary() {}

bool ReadThroughLibrary(const std::string&, const std::vector<std::string>&, std::string&) {
  return false;
}
#endif

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::unique_ptr<LineEditor> LineEditor::ForTerminal(const std::string& historyFile) {
  if (!kHaveLibrary) return nullptr;
  SetUpLibrary();
  return std::make_unique<LineEditor>(historyFile);
}

LineEditor::LineEditor(std::string historyFile) : historyFile_(std::move(historyFile)) {}

bool LineEditor::ReadLine(const std::string& prompt, LineHistory history, std::string& line) {
  if (history == LineHistory::kCommands) LoadCommandHistory();
  if (!ReadThroughLibrary(prompt, Lines(history), line)) return false;
  Remember(history, line);
  return true;
}

std::vector<std::string>& LineEditor::Lines(LineHistory history) {
  return histories_[static_cast<size_t>(history)];
}

void LineEditor::Remember(LineHistory history, const std::string& line) {
  std::vector<std::string>& lines = Lines(history);
  if (IsBlank(line) || (!lines.empty() && lines.back() == line)) return;
  lines.push_back(line);
  if (lines.size() > kHistoryLimit) lines.erase(lines.begin());
  if (history == LineHistory::kCommands) SaveCommandHistory();
}

void LineEditor::LoadCommandHistory() {
  if (commandsLoaded_) return;
  commandsLoaded_ = true;
  if (historyFile_.empty()) return;
  std::ifstream in(historyFile_, std::ios::binary);
  std::vector<std::string>& lines = Lines(LineHistory::kCommands);
  std::string line;
  while (std::getline(in, line)) {
    if (!IsBlank(line)) lines.push_back(line);
  }
  if (lines.size() > kHistoryLimit) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kHistoryLimit));
  }
}

// The whole history is written after each command, so that it survives however the
// program ends (E, the end of input, a console break or a fatal fault).
// It replaces the file whole, so that two sessions at once may lose each other's newest lines
// but never the file.
void LineEditor::SaveCommandHistory() const {
  if (historyFile_.empty()) return;
  std::string content;
  for (const std::string& line : histories_[static_cast<size_t>(LineHistory::kCommands)]) {
    content += line;
    content += '\n';
  }
  ReplaceFileWhole(historyFile_, content);
}

}  // namespace zyk
