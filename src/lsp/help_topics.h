// HelpTopics: the help file's text on a keyword, for the hover: the paragraph of the source
// language's help (ZYKSRC.HLP) that names it, with its topic.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace zyk::lsp {

class HelpTopics {
 public:
  // Reads the help file found as the H command finds it; without one there is no help.
  void Load(Host& host);
  // The topic name and paragraph that name `keyword` first, or empty.
  std::string About(const std::string& keyword) const;

 private:
  struct Paragraph {
    std::string topic;
    std::string text;
  };
  std::vector<Paragraph> paragraphs_;
};

}  // namespace zyk::lsp
