// The keywords of the game source by the section they are valid in, from the compiler's
// keyword tables: for completion, for the semantic tokens and for finding help on a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zyk::lsp {

enum class KeywordKind { Statement, Section, Option, Flag, Value };

struct Keyword {
  std::string name;
  KeywordKind kind;
};

// The keywords a statement of `section` (a DefinitionState number, -1 before any DEFINE) may
// hold, the statement words INCLUDE and DEFINE and the section names among them.
const std::vector<Keyword>& SectionKeywords(int section);

// The kind of `token` as a keyword of `section`, or false when it is none there.
bool FindKeyword(int section, std::string_view token, KeywordKind& kind);

// The values an assignment to `option` takes in `section`, when they are keywords (places,
// dispositions, body part states, seasons, weather); empty otherwise.
std::vector<std::string> KeywordValues(int section, std::string_view option);

// What an assignment's value names, for completion.
enum class ValueTarget { None, Node, Item, Message, ItemMessage, Adjective };
ValueTarget AssignmentTarget(int section, std::string_view option);

}  // namespace zyk::lsp
