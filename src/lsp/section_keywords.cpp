/*
 * Keeps one keyword list for each section number from -1 to 5 and looks words up in them. Build
 * starts a list with the statement words and section names, then adds the tables of its section;
 * SectionKeywords stores the results and FindKeyword searches them in order. KeywordValues and
 * AssignmentTarget work from the option name instead of the lists, so an option added to a table
 * may need a case there too.
 */
#include "lsp/section_keywords.h"

#include <array>
#include <map>

#include "util/keyword_tables.h"

namespace zyk::lsp {
namespace {

// DefinitionState numbers of the sections.
constexpr int kItems = 0;
constexpr int kMenu = 1;
constexpr int kMap = 2;
constexpr int kParameters = 3;
constexpr int kWords = 5;

// Numbers run from first to last inclusive, and those with an empty name are gaps to skip. The
// prefix is put before each name, which gives the "P" forms of the directions without a second
// table.
void AddTable(std::vector<Keyword>& out, const KeywordTable& table, KeywordKind kind,
              std::string_view prefix = {}) {
  for (int i = table.first; i <= table.last; ++i) {
    std::string_view name = table.Name(i);
    if (!name.empty()) out.push_back({std::string(prefix) + std::string(name), kind});
  }
}

void AddGrouped(std::vector<Keyword>& out, const GroupedKeywordTable& table) {
  for (int group = 0; group < table.groups; ++group) {
    for (int bit = 0; bit < 16; ++bit) {
      std::string_view name = table.Name(group, bit);
      if (!name.empty()) out.push_back({std::string(name), KeywordKind::Flag});
    }
  }
}

// The order of the calls decides between tables that share a name, because FindKeyword takes the
// first match: in the map section a direction that is also a place would count as an option, not a
// value. Sections without a case, such as 4, keep just the common names.
std::vector<Keyword> Build(int section) {
  using namespace keywords;
  std::vector<Keyword> out = {{std::string(kInclude), KeywordKind::Statement},
                              {std::string(kDefine), KeywordKind::Statement}};
  AddTable(out, SectionNames, KeywordKind::Section);
  switch (section) {
    case kWords:
      AddTable(out, WordClassNames, KeywordKind::Flag);
      out.push_back({std::string(kLastReference), KeywordKind::Flag});
      break;
    case kItems:
      AddGrouped(out, ItemFlagNames);
      AddTable(out, ShortAttributeNames, KeywordKind::Option);
      AddTable(out, LongAttributeNames, KeywordKind::Option);
      AddTable(out, BodyPartNames, KeywordKind::Option);
      AddTable(out, BodyPartStateNames, KeywordKind::Value);
      AddTable(out, DispositionNames, KeywordKind::Value);
      AddTable(out, PlaceNames, KeywordKind::Value);
      AddTable(out, DirectionNames, KeywordKind::Value);
      break;
    case kMap:
      AddGrouped(out, NodeFlagNames);
      AddTable(out, NodeAttributeNames, KeywordKind::Option);
      AddTable(out, DirectionNames, KeywordKind::Option);
      AddTable(out, DirectionNames, KeywordKind::Option, "P");
      AddTable(out, PlaceNames, KeywordKind::Value);
      break;
    case kParameters:
      out.push_back({std::string(kPrompt), KeywordKind::Option});
      out.push_back({std::string(kStatusLine), KeywordKind::Flag});
      out.push_back({std::string(kNodePoints), KeywordKind::Option});
      AddTable(out, ParameterSwitchNames, KeywordKind::Flag);
      AddTable(out, ParameterValueNames, KeywordKind::Option);
      AddTable(out, SeasonNames, KeywordKind::Value);
      AddTable(out, WeatherNames, KeywordKind::Value);
      break;
    case kMenu: AddTable(out, MenuFlagNames, KeywordKind::Flag); break;
    default: break;
  }
  return out;
}

}  // namespace

const std::vector<Keyword>& SectionKeywords(int section) {
  // A section's list stands at its number plus one, so this order must not change. The lists are
  // built on the first call and stay in place until the program ends.
  static const std::array<std::vector<Keyword>, 7> tables = {
      Build(-1), Build(0), Build(1), Build(2), Build(3), Build(4), Build(5)};
  // Section -1 gives slot 0 and section 5 gives slot 6; numbers outside that range fall back to
  // slot 0.
  size_t slot = section < -1 || section > kWords ? 0 : static_cast<size_t>(section) + 1;
  return tables[slot];
}

bool FindKeyword(int section, std::string_view token, KeywordKind& kind) {
  for (const Keyword& keyword : SectionKeywords(section)) {
    if (keyword.name == token) {
      kind = keyword.kind;
      return true;
    }
  }
  // Whatever follows the scoring prefix is accepted, so these names need no entry in the list.
  if (section == kParameters && token.starts_with(keywords::kScoringPrefix)) {
    kind = KeywordKind::Option;
    return true;
  }
  return false;
}

std::vector<std::string> KeywordValues(int section, std::string_view option) {
  using namespace keywords;
  const KeywordTable* table = nullptr;
  // Places are offered in any section, while the tests below also depend on the section.
  if (option == "NODE_PLACE" || option == "PLACE") table = &PlaceNames;
  if (section == kItems && option == "DISPOSITION") table = &DispositionNames;
  if (section == kItems && BodyPartNames.Find(option)) table = &BodyPartStateNames;
  if (section == kItems && option == "BLOCK") table = &DirectionNames;
  if (section == kParameters && option == "SEASON") table = &SeasonNames;
  if (section == kParameters && option == "WEATHER") table = &WeatherNames;
  std::vector<std::string> values;
  if (table == nullptr) return values;
  for (int i = table->first; i <= table->last; ++i) {
    if (!table->Name(i).empty()) values.emplace_back(table->Name(i));
  }
  return values;
}

ValueTarget AssignmentTarget(int section, std::string_view option) {
  if (section == kMap) {
    if (option == "MESSAGE(0)" || option == "MESSAGE(1)") return ValueTarget::Message;
    std::string_view direction = option;
    // The "P" is dropped only when the whole name is not a direction, so a direction that itself
    // begins with "P" stays uncut. This mirrors the prefixed names that Build adds for the map
    // section.
    if (!direction.empty() && direction[0] == 'P' && !keywords::DirectionNames.Find(direction)) {
      direction.remove_prefix(1);
    }
    if (keywords::DirectionNames.Find(direction)) return ValueTarget::Node;
    return ValueTarget::None;
  }
  if (section != kItems) return ValueTarget::None;
  if (option == "LOCATION") return ValueTarget::Node;
  if (option == "DESCRIPTION") return ValueTarget::ItemMessage;
  if (option == "ADJECTIVE0" || option == "ADJECTIVE1") return ValueTarget::Adjective;
  static const std::map<std::string_view, int> itemValued = {
      {"HOLD", 0},  {"BEHIND", 0},  {"CONTAINED", 0}, {"ON", 0},
      {"UNDER", 0}, {"POINTER", 0}, {"NEXT_ITEM", 0}, {"NEXT_PLAYER", 0}};
  return itemValued.contains(option) ? ValueTarget::Item : ValueTarget::None;
}

}  // namespace zyk::lsp
