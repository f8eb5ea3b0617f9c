// The help viewer: browses help files by topics and subtopics, following chain lines into
// further help files, paging its output every 23 lines.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace zyk {

// One viewer run; the state lives as long as ShowHelp runs.
class HelpViewer {
 public:
  static constexpr int kDeepestLevel = 40;
  static constexpr int kPageLines = 23;

  explicit HelpViewer(Host& host) : host_(host) {}

  // Shows help from `fileName` (found along the search path). A non-empty `initialPath`
  // walks down its topic words at once; an empty one starts with the introduction.
  void ShowHelp(const std::string& fileName, const std::string& initialPath);

 private:
  using HelpText = std::vector<std::string>;

  // What a level of the HelpLevelStack keeps.
  struct HelpLevel {
    std::string file;         // the help file the level reads (full name, never cut)
    std::string topic;        // the topic name shown in the prompt path
    std::string returnFile;   // the file holding the level's last chain line
    size_t returnLines = 0;   // lines of it read up to and including that chain line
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

  enum class BodyEnd { Return, Prompt, Search };

  bool ShowTopic(const std::string& path, int level);
  bool ShowTopicAtLevel(std::string path, int level);
  // Searches the open file for the topic's header; false at the end of the file.
  bool SearchHeader(TopicCall& call);
  BodyEnd ShowBody(TopicCall& call, bool& found);
  // Follows a chain line; false when the topic ends here.
  bool FollowChain(TopicCall& call, const std::string& line);
  bool Descend(const std::string& path, int level);
  void ShowIntroduction(int level);
  // The prompt phase of a level; returns when the user leaves the level.
  void AskTopics(std::string& path, int level, bool& restart);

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

}  // namespace zyk
