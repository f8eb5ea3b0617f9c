// The defaults that the help file gives for nodes, items and the game parameters are the ones
// the compiler applies: a compile of statements that give nothing is read back and compared
// with the "NAMES = VALUE" lines of the help topics.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "compiler/compiler_fixture.h"
#include "support/run_zyk.h"
#include "util/data_file_layout.h"
#include "util/keyword_tables.h"

namespace zyk {
namespace {

std::string ShippedHelp(const char* name) {
  std::ifstream in(testing::SourceDir() / "share" / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The "NAMES = VALUE" entries of the defaults block of a topic (the lines after the one that
// ends in "(the defaults):", up to the first line that does not start with two blanks):
// every name of an entry maps to its value text.
std::map<std::string, std::string> TopicDefaults(const std::string& help,
                                                 const std::string& topic) {
  std::map<std::string, std::string> defaults;
  std::istringstream lines(help);
  std::string line;
  bool inTopic = false;
  bool inBlock = false;
  const std::regex entry(R"(^(\S.*?) = (.+)$)");
  const std::regex gap(" {2,}");
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("*") && !line.starts_with("*|")) inTopic = line == "*" + topic;
    if (!inTopic) continue;
    if (line.ends_with("(the defaults):")) {
      inBlock = true;
      continue;
    }
    if (!inBlock) continue;
    if (!line.starts_with("  ")) break;
    std::string rest = line.substr(2);
    for (std::sregex_token_iterator part(rest.begin(), rest.end(), gap, -1), end; part != end;
         ++part) {
      std::smatch match;
      std::string text = *part;
      if (!std::regex_match(text, match, entry)) continue;
      std::istringstream names(match[1].str());
      for (std::string name; names >> name;) defaults[name] = match[2].str();
    }
  }
  return defaults;
}

// The value text of `name`, which must start with `expected`.
void ExpectDefault(const std::map<std::string, std::string>& defaults, const std::string& name,
                   const std::string& expected) {
  auto found = defaults.find(name);
  ASSERT_NE(found, defaults.end()) << name << " has no default in the help";
  EXPECT_TRUE(found->second.starts_with(expected))
      << name << ": help says " << found->second << ", the compiler gives " << expected;
}

TEST(HelpDefaultsTest, NodeDefaultsAreTheCompilers) {
  testing::CompilerFixture fixture;
  fixture.Compile("DEFINE MAP\n1 ;\n");
  ASSERT_EQ(fixture.state->diagnostics.errorCount, 0) << fixture.host.console().output();
  auto defaults = TopicDefaults(ShippedHelp("ZYKSRC.HLP"), "MAP");
  const KeywordTable& attributes = keywords::NodeAttributeNames;
  for (int a = attributes.first; a <= attributes.last; ++a) {
    int value = fixture.NodeWord(1, node_word::ForAttribute(a));
    std::string expected = std::to_string(value);
    if (attributes.Name(a) == "NODE_PLACE") {
      expected = std::string(keywords::PlaceNames.Name(value)) + " (" + expected + ")";
    }
    ExpectDefault(defaults, std::string(attributes.Name(a)), expected);
  }
  const KeywordTable& directions = keywords::DirectionNames;
  for (int d = directions.first; d <= directions.last; ++d) {
    std::string name(directions.Name(d));
    ExpectDefault(defaults, name, std::to_string(fixture.NodeWord(1, node_word::Exit(d))));
    ExpectDefault(defaults, "P" + name, std::to_string(fixture.NodeWord(1, node_word::PExit(d))));
  }
}

TEST(HelpDefaultsTest, ItemAndParameterDefaultsAreTheCompilers) {
  testing::CompilerFixture fixture;
  fixture.Compile("DEFINE MAP\n1 ;\nDEFINE ITEMS ;\nBOX 5 LOCATION = 1 ;\n");
  ASSERT_EQ(fixture.state->diagnostics.errorCount, 0) << fixture.host.console().output();
  const std::string help = ShippedHelp("ZYKSRC.HLP");

  auto items = TopicDefaults(help, "ITEMS");
  const ItemRecord& box = *fixture.state->items.Find(5);
  EXPECT_EQ(box.Word(item_word::kBackLink), 5);
  ExpectDefault(items, "BACK_LINK", "its own number");
  for (int w = 0; w < ItemRecord::kWords; ++w) {
    if (w == item_word::kBackLink || w == item_word::kLocation || w == item_word::kNameLength) {
      continue;
    }
    EXPECT_EQ(box.Word(w), 0) << "word " << w;
  }
  ExpectDefault(items, "attribute", "0");  // "every attribute = 0"

  auto parameters = TopicDefaults(help, "PARAMETERS");
  const ItemRecord& record = fixture.state->items.gameParameters();
  std::string prompt;
  for (int k = 0; k < record.Word(parameter_word::kPromptLength); ++k) {
    prompt += static_cast<char>(record.Word(parameter_word::kPromptFirst + k));
  }
  ExpectDefault(parameters, "PROMPT", "\"" + prompt + "\"");
  ExpectDefault(parameters, "STATUS_LINE",
                record.Word(parameter_word::kStatusLine) == 0 ? "off" : "on");
  const std::pair<const char*, int> values[] = {
      {"TIME", parameter_word::kTime},        {"DAY", parameter_word::kDay},
      {"SEASON", parameter_word::kSeason},    {"WEATHER", parameter_word::kWeather},
      {"DEATHS", parameter_word::kDeaths},    {"STACK", parameter_word::kStack},
      {"INTERVAL", parameter_word::kInterval}};
  for (const auto& [name, word] : values) {
    ExpectDefault(parameters, name, std::to_string(record.Word(word)));
  }
  ExpectDefault(parameters, "NODE_POINTS",
                std::to_string(fixture.NodeWord(1, node_word::kNodePoints)));
}

}  // namespace
}  // namespace zyk
