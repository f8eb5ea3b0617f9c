#include "skeleton/skeleton_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "compiler/compile_command.h"
#include "host/memory_host.h"
#include "support/run_zyk.h"
#include "support/xml_tree.h"

namespace zyk {
namespace {

// Listed in the order in which they are copied; each entry belongs to the suffix at the same place
// in kMade, so TEXT.SRC becomes .TXT and FENLO1.SRC becomes 1.FNT.
const char* const kTemplates[] = {"FENLOFNS.SRC", "TEXT.SRC", "FENLO.SRC", "FENLO1.SRC",
                                  "FENLOEXE.SRC"};
// These are appended to the game's name. "1.FNT" adds a character to the name itself, so a name of
// seven characters becomes eight, the most a DOS file name holds.
const char* const kMade[] = {".FNS", ".TXT", ".FNT", "1.FNT", ".EXE"};

// A host with the five templates in a PATH directory; the game program template holds `exe`.
void PutTemplates(MemoryHost& host, const std::string& exe) {
  host.SetEnvironment({"PATH=/fenlo"});
  for (const char* name : kTemplates) {
    // Each template holds its own name, so a copy made from the wrong one shows in its contents.
    host.files().Put(std::string("/fenlo/") + name, std::string("template ") + name);
  }
  // Replaces the text the loop has just stored for the program template.
  host.files().Put("/fenlo/FENLOEXE.SRC", exe);
}

std::string ShippedFile(const char* name) {
  std::ifstream in(zyk::testing::SourceDir() / "share" / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The name field in the program is a run of 17 of these characters. The name is written over them
// and padded with blanks, so the file keeps its length.
std::string Marks(size_t count) { return std::string(count, '~'); }

TEST(SkeletonTest, CopiesTheFiveTemplatesAndNamesTheGame) {
  MemoryHost host;
  PutTemplates(host, "MZ" + Marks(17) + "end");
  RunSkeleton(host, "GAME");
  EXPECT_EQ(host.console().output(), "");
  EXPECT_EQ(host.files().Get("GAME.FNS"), "template FENLOFNS.SRC");
  EXPECT_EQ(host.files().Get("GAME.TXT"), "template TEXT.SRC");
  EXPECT_EQ(host.files().Get("GAME.FNT"), "template FENLO.SRC");
  EXPECT_EQ(host.files().Get("GAME1.FNT"), "template FENLO1.SRC");
  EXPECT_EQ(host.files().Get("GAME.EXE"), "MZGAME" + std::string(13, ' ') + "end");
  // The name goes into the copy; the template must keep its marks for the next game.
  EXPECT_EQ(host.files().Get("/fenlo/FENLOEXE.SRC"), "MZ" + Marks(17) + "end");
}

TEST(SkeletonTest, NameMarkRuns) {
  // The run covers offsets 250 to 266 of a 356-byte file, so it begins in one 256-byte record and
  // ends in the next.
  std::string boundary(256 + 100, 'x');
  boundary.replace(250, 17, Marks(17));  // crosses the first record boundary
  std::string twoRuns = "a" + Marks(17) + "b" + Marks(16) + "c" + Marks(34);
  // Exactly 17 marks are replaced at a time: 20 leave three over, 16 are too few, and 34 take the
  // name twice. A run that crosses a record boundary stays as it is, while one that begins exactly
  // at offset 256 is found.
  const std::pair<std::string, std::string> cases[] = {
      {"<" + Marks(20) + ">", "<GAME" + std::string(13, ' ') + "~~~>"},
      {Marks(16), Marks(16)},
      {boundary, boundary},
      {twoRuns, "aGAME" + std::string(13, ' ') + "b" + Marks(16) + "c" + "GAME" +
                    std::string(13, ' ') + "GAME" + std::string(13, ' ')},
      {std::string(256, 'y') + Marks(17), std::string(256, 'y') + "GAME" + std::string(13, ' ')},
      {"", ""},
  };
  for (const auto& [before, after] : cases) {
    MemoryHost host;
    host.files().Put("GAME.EXE", before);
    WriteNameMark(host, "GAME.EXE", "GAME");
    EXPECT_EQ(host.files().Get("GAME.EXE"), after) << before;
  }
}

TEST(SkeletonTest, NameChecks) {
  struct Case {
    const char* argument;
    const char* output;
    const char* made;  // the .FNS file expected, or empty when nothing is made
  };
  // The type is cut off at the first dot before the length is checked, which is why LONGERNAME.FNS
  // gives both messages in this order. Blanks inside a name are dropped and letters become
  // capitals, so "my game" makes MYGAME.
  const Case cases[] = {
      {".GAME", "?Invalid name specification\n", ""},
      {"GAME.X", "%Ignoring file type\n", "GAME.FNS"},
      {"A.B.C", "%Ignoring file type\n", "A.FNS"},
      {"LONGNAMEX", "%Name truncated to seven characters\n", "LONGNAM.FNS"},
      {"LONGERNAME.FNS", "%Ignoring file type\n%Name truncated to seven characters\n",
       "LONGERN.FNS"},
      {"SEVENCH", "", "SEVENCH.FNS"},
      {"my game", "", "MYGAME.FNS"},
  };
  for (const Case& c : cases) {
    MemoryHost host;
    PutTemplates(host, Marks(17));
    RunSkeleton(host, c.argument);
    EXPECT_EQ(host.console().output(), c.output) << c.argument;
    if (*c.made != '\0') {
      EXPECT_TRUE(host.files().Has(c.made)) << c.argument;
    } else {
      // The host still holds just the five templates, so a refused name has created nothing.
      EXPECT_EQ(host.files().Names().size(), 5u) << c.argument;
    }
  }
}

TEST(SkeletonTest, AsksForTheNameWhenNoneIsGiven) {
  MemoryHost host;
  PutTemplates(host, Marks(17));
  // The typed name is treated like an argument: blanks go and letters become capitals. NEW and 14
  // blanks fill the 17 places.
  host.console().AddInput("  new ");
  RunSkeleton(host, "");
  EXPECT_EQ(host.console().output(), "Name of new game: ");
  EXPECT_EQ(host.files().Get("NEW.EXE"), "NEW" + std::string(14, ' '));

  MemoryHost empty;
  PutTemplates(empty, Marks(17));
  RunSkeleton(empty, "");  // end of input: an empty name ends the command
  EXPECT_EQ(empty.console().output(), "Name of new game: ");
  EXPECT_EQ(empty.files().Names().size(), 5u);
}

TEST(SkeletonTest, RefusingTheFifthOverwriteLeavesEveryFile) {
  MemoryHost host;
  PutTemplates(host, Marks(17));
  for (const char* suffix : kMade) host.files().Put(std::string("OLD") + suffix, "old");
  // One answer for each existing file. The first four all count as agreement, and the last
  // refuses.
  for (const char* answer : {"y", "yes", "Y", " y", "n"}) host.console().AddInput(answer);
  RunSkeleton(host, "OLD");
  for (const char* suffix : kMade) {
    // Even the files whose replacement was agreed to are untouched, so copying has to wait until
    // the last question is answered.
    EXPECT_EQ(host.files().Get(std::string("OLD") + suffix), "old") << suffix;
  }
  const std::string& out = host.console().output();
  EXPECT_NE(out.find("File OLD.EXE already exists - overwrite <NO> : "), std::string::npos);
  // No answer is left over, which proves that all five questions were asked.
  EXPECT_EQ(host.console().pendingInput(), 0u);
}

TEST(SkeletonTest, AgreedOverwritesReplaceTheFiles) {
  MemoryHost host;
  PutTemplates(host, Marks(17));
  host.files().Put("OLD.TXT", "old");
  // One answer is enough, because only OLD.TXT exists and new files are made without a question.
  host.console().AddInput("y");
  RunSkeleton(host, "OLD");
  EXPECT_EQ(host.files().Get("OLD.TXT"), "template TEXT.SRC");
  EXPECT_EQ(host.files().Get("OLD.EXE"), "OLD" + std::string(14, ' '));
}

TEST(SkeletonTest, MissingTemplateStopsTheCopies) {
  MemoryHost host;
  host.SetEnvironment({"PATH=/fenlo"});
  // FENLO1.SRC, the fourth template, is left out. The three copies before it stay, and the program
  // after it is not made.
  for (const char* name : {"FENLOFNS.SRC", "TEXT.SRC", "FENLO.SRC", "FENLOEXE.SRC"}) {
    host.files().Put(std::string("/fenlo/") + name, Marks(17));
  }
  RunSkeleton(host, "GAME");
  EXPECT_EQ(host.console().output(), "File does not exist - FENLO1.SRC\n");
  EXPECT_TRUE(host.files().Has("GAME.FNS"));
  EXPECT_TRUE(host.files().Has("GAME.TXT"));
  EXPECT_TRUE(host.files().Has("GAME.FNT"));
  EXPECT_FALSE(host.files().Has("GAME1.FNT"));
  EXPECT_FALSE(host.files().Has("GAME.EXE"));
}

TEST(SkeletonTest, CreateFailureStopsTheCopies) {
  MemoryHost host;
  PutTemplates(host, Marks(17));
  host.files().FailOpen("GAME.FNT");
  RunSkeleton(host, "GAME");
  // A failed creation is reported under the name of the new file, whereas a missing template is
  // reported under the template's name.
  EXPECT_EQ(host.console().output(), "Directory is full - GAME.FNT\n");
  EXPECT_TRUE(host.files().Has("GAME.TXT"));
  EXPECT_FALSE(host.files().Has("GAME1.FNT"));
}

TEST(SkeletonEndToEndTest, ShippedTemplatesMakeANewGame) {
  zyk::testing::TempDir dir;
  std::string share = (zyk::testing::SourceDir() / "share").string();
  auto run = zyk::testing::RunZyk(dir, {"M", "newgame"}, "", {"PATH=" + share});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  for (const char* suffix : kMade) {
    EXPECT_TRUE(dir.Exists(std::string("NEWGAME") + suffix)) << suffix;
  }
  std::string exe = dir.Read("NEWGAME.EXE");
  // Seven letters and ten blanks make up the 17 places of the name field.
  EXPECT_NE(exe.find("NEWGAME" + std::string(10, ' ')), std::string::npos);
  EXPECT_EQ(exe.find('~'), std::string::npos);
  EXPECT_EQ(dir.Read("NEWGAME.FNS"), ShippedFile("FENLOFNS.SRC"));
}

// What M makes is a small game linked through: it compiles clean, zykinfo finds nothing
// wrong, every room of its map has a title, and every text of the .ITEMS, .LONG and .SHORT
// groups is named by a node or an item.
TEST(SkeletonEndToEndTest, NewGameIsCleanTitledAndLinked) {
  zyk::testing::TempDir dir;
  std::string share = (zyk::testing::SourceDir() / "share").string();
  // Everything below works on the files made here, so the test stops at once if the command
  // printed a message.
  ASSERT_EQ(zyk::testing::RunZyk(dir, {"M", "QUEST"}, "", {"PATH=" + share}).output, "");
  std::string compile = zyk::testing::RunZyk(dir, {"C", "QUEST"}).output;
  EXPECT_NE(compile.find("Errors:     0\n"), std::string::npos) << compile;
  EXPECT_NE(compile.find("Warnings:   0\n"), std::string::npos) << compile;

  auto check = zyk::testing::RunZykInfo(dir, {"--check", "QUEST"});
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  EXPECT_EQ(check.output, "");

  ASSERT_EQ(zyk::testing::RunZykInfo(dir, {"--map", "QUEST.SVG", "QUEST"}).status, 0);
  zyk::testing::XmlTree map = zyk::testing::ParseXml(dir.Read("QUEST.SVG"));
  ASSERT_EQ(map.error, "");
  auto rooms = map.Find("g", "class", "room");
  EXPECT_GE(rooms.size(), 4u);
  for (const zyk::testing::XmlElement* room : rooms) {
    bool titled = false;
    for (const zyk::testing::XmlElement& element : map.elements) {
      // A title counts only when the room is its direct parent. The parent is an index into
      // `elements`, and a negative one is excluded before it is converted and used.
      if (element.Attribute("class") == "title" && element.parent >= 0 &&
          &map.elements[static_cast<size_t>(element.parent)] == room) {
        titled = !element.text.empty();
      }
    }
    EXPECT_TRUE(titled) << room->Attribute("id");
  }

  auto game = nlohmann::json::parse(zyk::testing::RunZykInfo(dir, {"--json", "QUEST"}).output);
  // Collects each message number that a node or an item refers to; the last loop looks for
  // messages missing from it.
  std::set<int> named;
  for (const auto& node : game["nodes"]) {
    if (node["default"]) continue;
    EXPECT_GE(node["attributes"]["MESSAGE(0)"].get<int>(), 0x6000) << node["number"];
    named.insert(node["attributes"]["MESSAGE(0)"].get<int>());
    named.insert(node["attributes"]["MESSAGE(1)"].get<int>());
  }
  for (const auto& item : game["items"]) {
    for (const auto& attribute : item["attributes"]) {
      std::string text = attribute;
      // The item gives a number counted within its group, and 0x2FFF turns it into the message
      // number: DESCRIPTION=5 refers to 0x3004. The 12 skips "DESCRIPTION=".
      if (text.starts_with("DESCRIPTION=")) named.insert(0x2FFF + std::stoi(text.substr(12)));
    }
  }
  for (const auto& message : game["messages"]) {
    int number = message["number"];
    // 0x3000 is the number of the first item text. Messages below it are outside this check.
    if (number >= 0x3000) {
      EXPECT_TRUE(named.count(number)) << "message " << number;
    }
  }
}

// The skeleton game is meant to compile clean as it is made.
TEST(SkeletonTest, SkeletonGameCompilesClean) {
  MemoryHost host;
  // The M command copies these two files unchanged, so compiling them directly stands for
  // compiling a newly made game.
  host.files().Put("GAME.FNS", ShippedFile("FENLOFNS.SRC"));
  host.files().Put("GAME.TXT", ShippedFile("TEXT.SRC"));
  // The two empty lines accept the defaults at the compiler's questions.
  host.console().AddInput("");
  host.console().AddInput("");
  RunCompile(host, "GAME");
  const std::string& out = host.console().output();
  EXPECT_NE(out.find("Errors:     0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Warnings:   0\n"), std::string::npos) << out;
  EXPECT_TRUE(host.files().Has("GAME.DAT"));
}

}  // namespace
}  // namespace zyk
