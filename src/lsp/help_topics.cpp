/*
 * Splits the help file into paragraphs, each kept with its topic, and finds the first one that
 * names a keyword as a whole word. Without Load there are no paragraphs, and About answers with an
 * empty text.
 */
#include "lsp/help_topics.h"

#include <cctype>

#include "util/file_helpers.h"

namespace zyk::lsp {
namespace {

constexpr const char* kSourceHelp = "ZYKSRC.HLP";

bool IsNameByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '(' ||
         c == ')';
}

bool NamesWord(const std::string& text, const std::string& word) {
  // NODE is not found in NODES or NODE-1. After a rejected place the search goes on, since a whole
  // word may follow later.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    bool starts = at == 0 || !IsNameByte(text[at - 1]);
    size_t end = at + word.size();
    bool ends = end >= text.size() || !IsNameByte(text[end]);
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

void HelpTopics::Load(Host& host) {
  int error = 0;
  auto file = host.files().OpenText(FindOnPath(host, kSourceHelp), error);
  if (file == nullptr) return;
  std::string topic = "SOURCE";
  Paragraph paragraph{topic, {}};
  auto finish = [&] {
    if (!paragraph.text.empty()) paragraphs_.push_back(paragraph);
    paragraph = {topic, {}};
  };
  std::string line;
  while (file->ReadLine(line)) {
    if (!line.empty() && line[0] == '*') {
      // The open paragraph must be stored before the topic changes, or it would go under the new
      // one.
      finish();
      topic = line.substr(1);
      paragraph.topic = topic;
      continue;
    }
    if (line.empty() || line[0] == '\f') {
      finish();
      continue;
    }
    paragraph.text += line;
    paragraph.text += '\n';
  }
  // The last paragraph may have no blank line after it.
  finish();
}

std::string HelpTopics::About(const std::string& keyword) const {
  if (keyword.empty()) return {};
  for (const Paragraph& paragraph : paragraphs_) {
    if (NamesWord(paragraph.text, keyword)) {
      return "Help topic " + paragraph.topic + ":\n\n" + paragraph.text;
    }
  }
  return {};
}

}  // namespace zyk::lsp
