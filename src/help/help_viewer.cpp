#include "help/help_viewer.h"

#include <algorithm>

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
      size_t blank = path.find(' ');
      call.word = path.substr(0, blank);
      call.rest = blank == std::string::npos ? std::string() : path.substr(blank + 1);
      levels_[level].topic = call.word;
      call.dumpMode = call.word == "*";
      if (call.dumpMode && (dumpLevel_ < 0 || dumpLevel_ > level)) dumpLevel_ = level;
      for (;;) {
        if (!SearchHeader(call)) {
          if (call.dumpMode) return true;
          host_.console().WriteLine("Sorry, no help for " + call.word + " found at this level.");
          return false;
        }
        bool found = true;
        BodyEnd end = ShowBody(call, found);
        if (end == BodyEnd::Search) continue;
        if (end == BodyEnd::Return) return found;
        break;
      }
    }
    if (dumpLevel_ >= 0 && dumpLevel_ < level) return true;
    bool restart = false;
    AskTopics(path, level, restart);
    if (!restart) return true;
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

HelpViewer::BodyEnd HelpViewer::ShowBody(TopicCall& call, bool& found) {
  const int level = call.level;
  std::string line;
  for (;;) {
    if (!ReadLine(line)) {
      if (call.dumpMode && call.subtopics) {
        call.subtopics = false;
        ReturnToChainPoint(level);
        return BodyEnd::Search;
      }
      return call.dumpMode ? BodyEnd::Return : BodyEnd::Prompt;
    }
    if (IsChainLine(line)) {
      if (!FollowChain(call, line)) return BodyEnd::Return;
      continue;
    }
    if (IsListedHeader(line)) {
      if (!call.dumpMode) {
        if (!call.subtopics && call.word != "?") return BodyEnd::Return;
        return BodyEnd::Prompt;
      }
      if (call.subtopics) {
        Reopen(open_.name);
        ListSubtopics(level);
        call.subtopics = false;
        ReturnToChainPoint(level);
        PrintHelpLine("", level);
      } else {
        PrintHelpLine("", level);
        PrintHelpLine("", level);
        PrintHelpLine(line.substr(1), level);
        PrintHelpLine("", level);
      }
      continue;
    }
    if (IsHiddenHeader(line)) continue;
    if (!call.rest.empty()) {
      if (!Descend(call.rest, level)) {
        found = false;
        return BodyEnd::Return;
      }
      Reopen(levels_[level].file);
      return call.dumpMode ? BodyEnd::Return : BodyEnd::Prompt;
    }
    PrintHelpLine(line, level);
  }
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

void HelpViewer::AskTopics(std::string& path, int level, bool& restart) {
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
    if (answer.empty()) return;
    if (answer == "?") {
      path.clear();
      restart = true;
      return;
    }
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

}  // namespace zyk
