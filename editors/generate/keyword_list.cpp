// Prints the keyword families of the game source and the message text format, one family a
// line ("family NAME NAME ..."), straight from the compiler's own tables; the grammar
// generator (make_grammars.py) reads this list.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "util/keyword_tables.h"
#include "util/message_format.h"

namespace {

using Names = std::vector<std::string_view>;

// Both ends of the range count, so a table with first 3 and last 5 is asked for names 3, 4 and 5.
// Names are appended, which lets several tables build up one family in call order.
void AddTable(Names& names, const zyk::KeywordTable& table) {
  for (int i = table.first; i <= table.last; ++i) {
    // A number without a keyword gives an empty name; printed, it would leave two spaces in a row.
    if (!table.Name(i).empty()) names.push_back(table.Name(i));
  }
}

// Walks 16 bits per group, so bit 15 of group 0 is followed by bit 0 of group 1.
void AddGrouped(Names& names, const zyk::GroupedKeywordTable& table) {
  for (int group = 0; group < table.groups; ++group) {
    for (int bit = 0; bit < 16; ++bit) {
      if (!table.Name(group, bit).empty()) names.push_back(table.Name(group, bit));
    }
  }
}

// Names are written unquoted, so a name must not contain a space. An empty list still prints the
// family word alone.
void PrintFamily(std::string_view family, const Names& names) {
  std::cout << family;
  for (std::string_view name : names) std::cout << ' ' << name;
  std::cout << '\n';
}

}  // namespace

int main() {
  using namespace zyk::keywords;
  PrintFamily("statement", {kInclude, kDefine});
  Names sections;
  AddTable(sections, SectionNames);
  PrintFamily("section", sections);

  Names wordClasses;
  AddTable(wordClasses, WordClassNames);
  // This word is added by hand because it is not taken from the table.
  wordClasses.push_back(kLastReference);
  PrintFamily("word-class", wordClasses);

  Names attributes;
  for (const zyk::KeywordTable* table :
       {&ShortAttributeNames, &LongAttributeNames, &BodyPartNames, &NodeAttributeNames}) {
    AddTable(attributes, *table);
  }
  PrintFamily("attribute", attributes);

  Names flags;
  AddGrouped(flags, ItemFlagNames);
  AddGrouped(flags, NodeFlagNames);
  AddTable(flags, MenuFlagNames);
  PrintFamily("flag", flags);

  Names parameters = {kPrompt, kStatusLine, kNodePoints};
  AddTable(parameters, ParameterSwitchNames);
  AddTable(parameters, ParameterValueNames);
  PrintFamily("parameter", parameters);
  PrintFamily("parameter-prefix", {kScoringPrefix});

  // The exits of a node: the directions (which are also values) and the P-exits.
  Names exits;
  AddTable(exits, DirectionNames);
  std::vector<std::string> pExits;
  for (int d = DirectionNames.first; d <= DirectionNames.last; ++d) {
    pExits.push_back(std::string(kPExitPrefix) + std::string(DirectionNames.Name(d)));
  }
  // The views point into the strings of pExits, so they are taken only once it is complete: a
  // push_back that reallocates could leave earlier views dangling.
  for (const std::string& name : pExits) exits.push_back(name);
  PrintFamily("exit", exits);

  // Directions are not repeated here; they appear under "exit" only.
  Names values;
  for (const zyk::KeywordTable* table :
       {&BodyPartStateNames, &PlaceNames, &SeasonNames, &WeatherNames, &DispositionNames}) {
    AddTable(values, *table);
  }
  PrintFamily("value", values);

  PrintFamily("text-include", {zyk::kIncludeMark});
  PrintFamily("text-directive", zyk::DirectiveNames());
  return 0;
}
