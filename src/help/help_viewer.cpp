#include "help/help_viewer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "util/edit_string.h"
#include "util/file_helpers.h"

namespace zyk {
namespace {

bool StartsWith(const std::string& line, char c) { return !line.empty() && line[0] == c; }

bool IsHiddenHeader(const std::string& line) {
  return line.size() >= 2 && line[0] == '*' && line[1] == '|';
}

bool IsListedHeader(const std::string& line) {
  return StartsWith(line, '*') && !IsHiddenHeader(line);
}

bool IsChainLine(const std::string& line) { return StartsWith(line, '@'); }

bool IsPageBreak(const std::string& line) { return StartsWith(line, '\f'); }

constexpr const char* kNestingMessage = "%Nesting exceeds 40 levels";

using HelpText = std::vector<std::string>;

// What a level of the HelpLevelStack keeps.
struct HelpLevel {
  std::string file;        // the help file the level reads (full name, never cut)
  std::string topic;       // the topic name shown in the prompt path
  std::string returnFile;  // the file holding the level's last chain line
  size_t returnLines = 0;  // lines of it read up to and including that chain line
};

// The help file now open and the number of its lines read.
struct OpenHelpFile {
  std::string name;
  std::shared_ptr<const HelpText> text;
  size_t linesRead = 0;
};

// The state of one ShowTopic call.
struct TopicCall {
  int level = 0;
  std::string word;
  std::string rest;
  bool dumpMode = false;
  bool subtopics = false;
  std::set<std::pair<std::string, size_t>> chainsFollowed;
};

// How a topic's body ends.
enum class BodyEnd {
  Shown,    // the call returns: the topic was found
  Missing,  // the call returns: a topic further down the path was not found
  Prompt,   // the prompt phase of the level follows
  Search,   // the search for the topic's header goes on in the file returned to
};

// How showing a named topic ends: the call returns with the topic found or not, or the
// prompt phase of the level follows.
enum class TopicEnd { Found, NotFound, Prompt };

// How the prompt phase of a level ends: the user leaves it, or asks for its introduction
// and subtopics again ("?").
enum class PromptEnd { Leave, Restart };

// One viewer run; the state lives as long as ShowHelp runs.
class HelpViewer {
 public:
  static constexpr int kDeepestLevel = 40;
  static constexpr int kPageLines = 23;

  explicit HelpViewer(Host& host) : host_(host) {}

  void ShowHelp(const std::string& fileName, const std::string& initialPath);

 private:
  bool ShowTopic(const std::string& path, int level);
  bool ShowTopicAtLevel(std::string path, int level);
  // The topic named by the first word of `path` at the call's level.
  TopicEnd ShowNamedTopic(TopicCall& call, const std::string& path);
  // Searches the open file for the topic's header; false at the end of the file.
  bool SearchHeader(TopicCall& call);
  BodyEnd ShowBody(TopicCall& call);
  // The end of the open file inside a topic's body.
  BodyEnd EndOfBody(TopicCall& call);
  // A listed header met while every topic is shown.
  void ShowDumpedHeader(TopicCall& call, const std::string& line);
  // The body has a line of text while the path goes on: its next word is looked up below.
  BodyEnd DescendRest(TopicCall& call);
  // Follows a chain line; false when the topic ends here.
  bool FollowChain(TopicCall& call, const std::string& line);
  bool Descend(const std::string& path, int level);
  void ShowIntroduction(int level);
  // The prompt phase of a level; returns when the user leaves the level or asks for its
  // introduction again.
  PromptEnd AskTopics(int level);

  void PrintHelpLine(const std::string& text, int level);
  void ListSubtopics(int level);
  void WaitForKey();

  bool Open(const std::string& name, int& error);
  void Reopen(const std::string& name, size_t linesToSkip = 0);
  bool ReadLine(std::string& line);
  void ReturnToChainPoint(int level);
  std::string ChainFileName(const std::string& line);

  Host& host_;
  std::vector<HelpLevel> levels_ = std::vector<HelpLevel>(kDeepestLevel + 1);
  std::map<std::string, std::shared_ptr<const HelpText>> loaded_;
  OpenHelpFile open_;
  int pageCounter_ = 0;
  int dumpLevel_ = -1;  // none
};

}  // namespace

void HelpViewer::ShowHelp(const std::string& fileName, const std::string& initialPath) {
  std::string found = FindOnPath(host_, fileName);
  int error = 0;
  if (!Open(found, error)) {
    host_.console().WriteLine("Help not available");
    return;
  }
  levels_[0].file = found;
  std::string path = EditString(initialPath, edit::kHelpInput);
  int start = path.empty() ? 0 : 1;
  levels_[start].file = found;
  dumpLevel_ = -1;
  pageCounter_ = 0;
  ShowTopic(path, start);
  host_.console().Flush();
}

bool HelpViewer::ShowTopic(const std::string& path, int level) {
  int dumpBefore = dumpLevel_;
  bool found = ShowTopicAtLevel(path, level);
  dumpLevel_ = dumpBefore;  // a dump ends with the call that asked for it
  return found;
}

bool HelpViewer::ShowTopicAtLevel(std::string path, int level) {
  for (;;) {
    TopicCall call;
    call.level = level;
    Reopen(levels_[level].file);
    if (path.empty()) {
      ShowIntroduction(level);
    } else {
      TopicEnd end = ShowNamedTopic(call, path);
      if (end != TopicEnd::Prompt) return end == TopicEnd::Found;
    }
    if (dumpLevel_ >= 0 && dumpLevel_ < level) return true;
    if (AskTopics(level) == PromptEnd::Leave) return true;
    path.clear();
  }
}

TopicEnd HelpViewer::ShowNamedTopic(TopicCall& call, const std::string& path) {
  size_t blank = path.find(' ');
  call.word = path.substr(0, blank);
  call.rest = blank == std::string::npos ? std::string() : path.substr(blank + 1);
  levels_[call.level].topic = call.word;
  call.dumpMode = call.word == "*";
  if (call.dumpMode && (dumpLevel_ < 0 || dumpLevel_ > call.level)) dumpLevel_ = call.level;
  for (;;) {
    if (!SearchHeader(call)) {
      if (call.dumpMode) return TopicEnd::Found;
      host_.console().WriteLine("Sorry, no help for " + call.word + " found at this level.");
      return TopicEnd::NotFound;
    }
    switch (ShowBody(call)) {
      case BodyEnd::Search: continue;
      case BodyEnd::Shown: return TopicEnd::Found;
      case BodyEnd::Missing: return TopicEnd::NotFound;
      case BodyEnd::Prompt: return TopicEnd::Prompt;
    }
  }
}

bool HelpViewer::SearchHeader(TopicCall& call) {
  std::string line;
  for (;;) {
    if (!ReadLine(line)) return false;
    std::string normal = EditString(line, edit::kHelpInput);
    if (!StartsWith(normal, '*')) continue;
    if (call.dumpMode || normal == "*" + call.word || normal == "*|" + call.word) break;
  }
  HelpLevel& here = levels_[call.level];
  if (call.dumpMode) here.topic = line.substr(1);
  PrintHelpLine(here.topic, call.level);
  PrintHelpLine("", call.level);
  return true;
}

BodyEnd HelpViewer::ShowBody(TopicCall& call) {
  std::string line;
  for (;;) {
    if (!ReadLine(line)) return EndOfBody(call);
    if (IsChainLine(line)) {
      if (!FollowChain(call, line)) return BodyEnd::Shown;
      continue;
    }
    if (IsListedHeader(line)) {
      if (!call.dumpMode) {
        return !call.subtopics && call.word != "?" ? BodyEnd::Shown : BodyEnd::Prompt;
      }
      ShowDumpedHeader(call, line);
      continue;
    }
    if (IsHiddenHeader(line)) continue;
    if (!call.rest.empty()) return DescendRest(call);
    PrintHelpLine(line, call.level);
  }
}

BodyEnd HelpViewer::EndOfBody(TopicCall& call) {
  if (call.dumpMode && call.subtopics) {
    call.subtopics = false;
    ReturnToChainPoint(call.level);
    return BodyEnd::Search;
  }
  return call.dumpMode ? BodyEnd::Shown : BodyEnd::Prompt;
}

void HelpViewer::ShowDumpedHeader(TopicCall& call, const std::string& line) {
  const int level = call.level;
  if (call.subtopics) {
    Reopen(open_.name);
    ListSubtopics(level);
    call.subtopics = false;
    ReturnToChainPoint(level);
    PrintHelpLine("", level);
    return;
  }
  PrintHelpLine("", level);
  PrintHelpLine("", level);
  PrintHelpLine(line.substr(1), level);
  PrintHelpLine("", level);
}

BodyEnd HelpViewer::DescendRest(TopicCall& call) {
  if (!Descend(call.rest, call.level)) return BodyEnd::Missing;
  Reopen(levels_[call.level].file);
  return call.dumpMode ? BodyEnd::Shown : BodyEnd::Prompt;
}

bool HelpViewer::FollowChain(TopicCall& call, const std::string& line) {
  HelpLevel& here = levels_[call.level];
  if (call.level >= kDeepestLevel) {
    host_.console().WriteLine(kNestingMessage);
    return false;
  }
  std::string name = ChainFileName(line.substr(1));
  // Following the same chain line twice in one topic would repeat the same files forever.
  if (!call.chainsFollowed.insert({open_.name, open_.linesRead}).second) {
    host_.console().WriteLine("%Chained help files loop back to " + name);
    return false;
  }
  call.subtopics = true;
  here.returnFile = open_.name;
  here.returnLines = open_.linesRead;
  int error = 0;
  if (!Open(name, error)) {
    host_.console().WriteLine(IoErrorText(error) + " - " + name);
    return false;
  }
  here.file = name;
  return true;
}

bool HelpViewer::Descend(const std::string& path, int level) {
  if (level >= kDeepestLevel) {
    host_.console().WriteLine(kNestingMessage);
    return true;
  }
  levels_[level + 1].file = levels_[level].file;
  return ShowTopic(path, level + 1);
}

void HelpViewer::ShowIntroduction(int level) {
  std::string line;
  while (ReadLine(line) && !StartsWith(line, '*')) PrintHelpLine(line, level);
}

PromptEnd HelpViewer::AskTopics(int level) {
  Console& console = host_.console();
  Reopen(levels_[level].file);
  ListSubtopics(level);
  for (;;) {
    std::string prompt;
    for (int k = 1; k <= level; ++k) prompt += levels_[k].topic + " ";
    console.Write(prompt + "Topic? ");
    std::string answer;
    if (!console.ReadLineWithHistory(answer, LineHistory::kTopics)) answer.clear();
    pageCounter_ = 0;
    answer = EditString(answer, edit::kHelpInput);
    if (answer.empty()) return PromptEnd::Leave;
    if (answer == "?") return PromptEnd::Restart;
    if (level >= kDeepestLevel) {
      console.WriteLine(kNestingMessage);
      continue;
    }
    for (int k = 1; k <= level; ++k) {
      PrintHelpLine(levels_[k].topic, k);
      PrintHelpLine("", k);
    }
    Descend(answer, level);
    Reopen(levels_[level].file);
  }
}

void HelpViewer::PrintHelpLine(const std::string& text, int level) {
  Console& console = host_.console();
  if (IsPageBreak(text)) {
    pageCounter_ = kPageLines;
  } else {
    if (!text.empty() && level > 1) console.Write(std::string(2 * (level - 1), ' '));
    console.WriteLine(text);
    ++pageCounter_;
  }
  if (pageCounter_ < kPageLines) return;
  console.Write("Press any key to continue...");
  WaitForKey();
  console.Write("\r" + std::string(28, ' ') + "\r");
  pageCounter_ = 0;
}

void HelpViewer::ListSubtopics(int level) {
  Console& console = host_.console();
  size_t column = 0;
  bool listed = false;
  std::string line;
  while (ReadLine(line)) {
    if (!IsListedHeader(line)) continue;
    if (!listed) {
      PrintHelpLine("", level);
      console.Write("Further help is available on:");
      PrintHelpLine("", level);
      PrintHelpLine("", level);
      listed = true;
    }
    if (column > 72) {
      PrintHelpLine("", level);
      column = 0;
    }
    while (column % 8 != 0) {
      console.Write(" ");
      ++column;
    }
    column += line.size();
    if (column > 79) {
      PrintHelpLine("", level);
      column = line.size();
    }
    console.Write(line.substr(1) + " ");
  }
  if (listed) PrintHelpLine("", level);
}

void HelpViewer::WaitForKey() { host_.console().WaitForKey(); }

bool HelpViewer::Open(const std::string& name, int& error) {
  error = io::kOk;
  auto it = loaded_.find(name);
  if (it == loaded_.end()) {
    auto input = host_.files().OpenText(name, error);
    if (input == nullptr) return false;
    auto text = std::make_shared<HelpText>();
    std::string line;
    while (input->ReadLine(line)) text->push_back(line);
    it = loaded_.emplace(name, std::move(text)).first;
  }
  open_ = OpenHelpFile{name, it->second, 0};
  return true;
}

// Files once read stay at hand, so every level's file can always be read again.
void HelpViewer::Reopen(const std::string& name, size_t linesToSkip) {
  auto it = loaded_.find(name);
  std::shared_ptr<const HelpText> text =
      it == loaded_.end() ? std::make_shared<const HelpText>() : it->second;
  open_ = OpenHelpFile{name, text, std::min(linesToSkip, text->size())};
}

bool HelpViewer::ReadLine(std::string& line) {
  if (open_.text == nullptr || open_.linesRead >= open_.text->size()) return false;
  line = (*open_.text)[open_.linesRead++];
  return true;
}

void HelpViewer::ReturnToChainPoint(int level) {
  HelpLevel& here = levels_[level];
  Reopen(here.returnFile, here.returnLines);
  here.file = here.returnFile;
}

std::string HelpViewer::ChainFileName(const std::string& rest) {
  std::string name = rest;
  if (name.find('.') == std::string::npos) name += ".HLP";
  if (name.find(':') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find(host_.DirectorySeparator()) != std::string::npos) {
    return name;
  }
  return FindOnPath(host_, name);
}

void ShowHelpFile(Host& host, const std::string& fileName, const std::string& initialPath) {
  HelpViewer viewer(host);
  viewer.ShowHelp(fileName, initialPath);
}

}  // namespace zyk
