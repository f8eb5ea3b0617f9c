/*
 * Runs the help viewer over help files given as text and compares the screen output, the waits for
 * a key and the answers left unread. Browse builds a new in-memory host for each run, so no state
 * passes between runs. In these files a "*" line starts a topic, "*|" one that is not listed, "@"
 * inside a topic continues in another file, and a form feed forces a pause. End of input leaves
 * the levels one after the other, which is why expected outputs end in a row of shorter prompts.
 * The last cases use the help files shipped with the program.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "help/help_command.h"
#include "host/memory_host.h"
#include "shell/shell.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

// After the key the line is overwritten with blanks and the cursor returns to its start, so the
// next text line begins in the same place.
const char* const kPause = "Press any key to continue...\r                            \r";
const char* const kListHead = "\nFurther help is available on:\n\n";

struct HelpRun {
  std::string output;
  int keyWaits = 0;
  // Answers not consumed when help ended; above 0 means it stopped early.
  size_t unread = 0;
};

// The answers are queued before RunHelp starts, since it returns only when the session is over.
// With no answers, the first prompt meets end of input.
HelpRun Browse(const std::map<std::string, std::string>& files,
               const std::vector<std::string>& answers, const std::string& argument = "",
               const std::vector<std::string>& environment = {}) {
  MemoryHost host;
  host.SetEnvironment(environment);
  for (const auto& [name, content] : files) host.files().Put(name, content);
  for (const auto& answer : answers) host.console().AddInput(answer);
  RunHelp(host, argument);
  return {host.console().output(), host.console().keyWaits(), host.console().pendingInput()};
}

TEST(HelpViewerTest, MissingHelpFile) { EXPECT_EQ(Browse({}, {}).output, "Help not available\n"); }

// Here the "@" line is shown as plain text, because it stands in the introduction of the starting
// file. No topics means no list before the prompt, and CR LF line ends come out as LF.
TEST(HelpViewerTest, FileWithoutHeadersIsAllIntroduction) {
  HelpRun run = Browse({{"ZYK.HLP", "First line\r\n\r\n@CHAINED\r\nLast\r\n"}}, {"x"});
  EXPECT_EQ(run.output,
            "First line\n\n@CHAINED\nLast\n"
            "Topic? Sorry, no help for X found at this level.\n"
            "Topic? ");
}

// The topics cover a hidden one behind a listed one, a name in small letters with trailing blanks,
// and a last topic with no header after it.
const char* const kTopics =
    "Intro\n"
    "*ALPHA\n"
    "alpha text\n"
    "*|SECRET\n"
    "secret text\n"
    "*gamma  \n"
    "gamma text\n"
    "*BETA\n"
    "beta text\n";

// Answers match without regard to case or outer blanks. The text of ALPHA runs on through the
// hidden topic, which can also be asked for by name. "?" repeats the introduction and the list.
TEST(HelpViewerTest, ListedAndHiddenTopics) {
  HelpRun run = Browse({{"ZYK.HLP", kTopics}}, {"alpha", "  Secret ", "GAMMA", "?", "beta"});
  const std::string list = std::string(kListHead) + "ALPHA   " + "gamma   " + "BETA \n";
  EXPECT_EQ(run.output,
            "Intro\n" + list + "Topic? " + "ALPHA\n\nalpha text\nsecret text\n" + "Topic? " +
                "SECRET\n\nsecret text\n" + "Topic? " + "GAMMA\n\ngamma text\n" + "Topic? " +
                "Intro\n" + list + "Topic? " +
                // the last topic of the file ends at the end of the file: its own prompt
                "BETA\n\nbeta text\n" + list + "BETA Topic? " + "Topic? ");
}

// A name is followed by a blank and filled up to the next multiple of 8: 8 letters take 16
// columns, 30 letters take 32. A row ends when the next stop is column 80, so five short names
// fit, or one short and two wide. The bare "*" is listed as an empty name, and equal names are not
// merged.
TEST(HelpViewerTest, ListLayout) {
  std::string file = "Intro\n";
  for (int i = 1; i <= 6; ++i) file += "*NAME000" + std::to_string(i) + "\n";
  std::string wide(30, 'W');
  for (int i = 0; i < 3; ++i) file += "*" + wide + "\n";
  file += "*|HIDDEN\n*\n";
  HelpRun run = Browse({{"ZYK.HLP", file}}, {});
  std::string gap(7, ' ');
  EXPECT_EQ(run.output, "Intro\n" + std::string(kListHead) + "NAME0001 " + gap + "NAME0002 " + gap +
                            "NAME0003 " + gap + "NAME0004 " + gap + "NAME0005 \n" + "NAME0006 " +
                            gap + wide + " " + " " + wide + " \n" + wide + " " + " " + " \n" +
                            "Topic? ");
}

// SRC.HLP lies in /lib, so it is found only through PATH. The chain lines cover a name without
// extension, a missing file with text after it, and a name with a directory.
const std::map<std::string, std::string> kChained = {
    {"ZYK.HLP",
     "Main intro\n"
     "*SOURCE\n"
     "Source text\n"
     "@SRC\n"
     "*MISSING\n"
     "Before\n"
     "@NONE\n"
     "After\n"
     "*PATHED\n"
     "@DIR\\NONE.HLP\n"
     "*LAST\n"},
    {"/lib/SRC.HLP",
     "Source intro\n"
     "*WORDS\n"
     "words text\n"
     "\n"
     "*ITEMS\n"
     "items text\n"},
};

// SOURCE continues in SRC.HLP and opens its topics as a level. WORDS ends at a header and returns
// to the same prompt, while ITEMS, last in its file, opens a level of its own that the empty
// answer leaves. A chain to a missing file ends the topic, so "After" is not shown.
TEST(HelpViewerTest, ChainLinesOpenALevelOfSubtopics) {
  HelpRun run = Browse(kChained, {"source", "items", "", "words", "", "missing", "pathed"}, "",
                       {"PATH=/lib"});
  const std::string subList = std::string(kListHead) + "WORDS   ITEMS \n";
  const std::string mainList = std::string(kListHead) + "SOURCE  MISSING PATHED  LAST \n";
  EXPECT_EQ(run.output, "Main intro\n" + mainList + "Topic? " +
                            "SOURCE\n\nSource text\nSource intro\n" + subList + "SOURCE Topic? " +
                            "SOURCE\n\n  ITEMS\n\n  items text\n" + subList +
                            "SOURCE ITEMS Topic? " + "SOURCE Topic? " +
                            "SOURCE\n\n  WORDS\n\n  words text\n\n" + "SOURCE Topic? " + "Topic? " +
                            "MISSING\n\nBefore\nFile does not exist - NONE.HLP\n" + "Topic? " +
                            "PATHED\n\nFile does not exist - DIR\\NONE.HLP\n" + "Topic? ");
}

// "?" opens the chained file a second time, so its full path must have been kept. Help started
// with a topic ends when that topic's level is left, without the plain "Topic? " prompt.
TEST(HelpViewerTest, LongFileNamesCanBeReadAgain) {
  const std::string dir = "/a/directory/name/of/more/than/thirty/two/characters";
  std::map<std::string, std::string> files = {
      {"ZYK.HLP", "*SOURCE\n@SRC\n"},
      {dir + "/SRC.HLP", "src intro\n*WORDS\nwords text\n*ITEMS\n"},
  };
  HelpRun run = Browse(files, {"words", "?"}, "source", {"PATH=" + dir});
  const std::string list = std::string(kListHead) + "WORDS   ITEMS \n";
  EXPECT_EQ(run.output, "SOURCE\n\nsrc intro\n" + list + "SOURCE Topic? " +
                            "SOURCE\n\n  WORDS\n\n  words text\n" + "SOURCE Topic? " +
                            "src intro\n" + list + "SOURCE Topic? ");
}

// Each level indents by two more blanks, but empty lines stay empty. The introductions passed on
// the way down are not shown. On the way up, a level whose list has not been seen prints it before
// its prompt.
TEST(HelpViewerTest, InitialPathWalksDownAndIndents) {
  std::map<std::string, std::string> files = {
      {"ZYK.HLP", "Intro\n*SOURCE\n@SRC\n*OTHER\n"},
      {"SRC.HLP", "src intro\n*WORDS\n@W\n*ITEMS\n"},
      {"W.HLP", "w intro\n*FORMS\nforms text\n\nmore\n"},
  };
  HelpRun run = Browse(files, {}, "source  words forms");
  EXPECT_EQ(run.output, "SOURCE\n\n  WORDS\n\n    FORMS\n\n    forms text\n\n    more\n" +
                            std::string(kListHead) + "FORMS \n" + "SOURCE WORDS FORMS Topic? " +
                            std::string(kListHead) + "FORMS \n" + "SOURCE WORDS Topic? " +
                            std::string(kListHead) + "WORDS   ITEMS \n" + "SOURCE Topic? ");
  // A path that names a missing topic stops there.
  EXPECT_EQ(Browse(files, {}, "SOURCE NONE").output,
            "SOURCE\n\nSorry, no help for NONE found at this level.\n");
  // The command word never becomes a topic: "/H COMPILE" starts at COMPILE.
  MemoryHost host;
  host.files().Put("ZYK.HLP", "Intro\n*COMPILE\nHow to compile\n*OTHER\n");
  RunShell(host, {"/H", "compile"});
  EXPECT_EQ(host.console().output(), "COMPILE\n\nHow to compile\n");
}

// A page holds 23 lines, so 30 lines need one pause.
TEST(HelpViewerTest, PagePauses) {
  std::string file;
  for (int i = 1; i <= 30; ++i) file += "line " + std::to_string(i) + "\n";
  HelpRun run = Browse({{"ZYK.HLP", file}}, {});
  EXPECT_EQ(run.keyWaits, 1);
  size_t pause = run.output.find(kPause);
  ASSERT_NE(pause, std::string::npos);
  EXPECT_EQ(run.output.substr(pause - 8, 8), "line 23\n");
  EXPECT_EQ(run.output.substr(pause + std::string(kPause).size(), 8), "line 24\n");

  // A form feed pauses at once, and the rest of its line is dropped.
  run = Browse({{"ZYK.HLP", "one\n\f\ntwo\n\fignored text\nthree\n"}}, {});
  EXPECT_EQ(run.output, std::string("one\n") + kPause + "two\n" + kPause + "three\nTopic? ");
  EXPECT_EQ(run.keyWaits, 2);

  // The prompt restarts the count: 14 lines before it and 22 after it give no pause.
  std::string intro(10, '\n');
  // Before the prompt come 10 empty lines, 3 of list heading and 1 of names; after it the topic
  // name, an empty line and these 20. Counted together, the 36 lines would pause.
  std::string body(20, '\n');
  run = Browse({{"ZYK.HLP", intro + "*A\n" + body + "*B\n"}}, {"A"});
  EXPECT_EQ(run.keyWaits, 0);
}

// B chains to a file with topics of its own but is not the last topic, so a dump has to come back
// from SUB.HLP to reach C.
const std::map<std::string, std::string> kDumpFiles = {
    {"ZYK.HLP",
     "Intro\n"
     "*A\n"
     "a text\n"
     "*|H\n"
     "h text\n"
     "*B\n"
     "b text\n"
     "@SUB\n"
     "*C\n"
     "c text\n"},
    {"SUB.HLP",
     "sub intro\n"
     "*X\n"
     "x text\n"
     "*Y\n"},
};

// The dump shows the introduction and list of the chained file but neither prompts there nor
// enters X and Y. Hidden text appears as part of the topic before it.
TEST(HelpViewerTest, DumpShowsEveryTopic) {
  HelpRun run = Browse(kDumpFiles, {"*", "b"});
  const std::string mainList = std::string(kListHead) + "A       B       C \n";
  const std::string subList = std::string(kListHead) + "X       Y \n";
  EXPECT_EQ(run.output, "Intro\n" + mainList + "Topic? " +
                            "A\n\na text\nh text\n\n\nB\n\nb text\nsub intro\n" + subList + "\n" +
                            "\n\nC\n\nc text\n" + "Topic? " +
                            // the dump has ended: the prompt below the topic appears again
                            "B\n\nb text\nsub intro\n" + subList + "B Topic? " + "Topic? ");
}

// A chained file without topics has no list, and the dump goes on with B. Given as the argument,
// "*" ends help without a prompt.
TEST(HelpViewerTest, DumpOfAChainedFileEndingAtItsEnd) {
  std::map<std::string, std::string> files = {
      {"ZYK.HLP", "*A\n@SUB\n*B\nb text\n"},
      {"SUB.HLP", "only intro\n"},
  };
  EXPECT_EQ(Browse(files, {}, "*").output, "A\n\nonly intro\nB\n\nb text\n");
}

TEST(HelpViewerTest, NestingLimit) {
  // Each topic A descends again into the same file.
  std::string path;
  // 45 names go five beyond the limit, so the walk has to be stopped.
  for (int i = 0; i < 45; ++i) path += "A ";
  HelpRun run = Browse({{"ZYK.HLP", "*A\ntext\n"}}, {"x"}, path);
  EXPECT_NE(run.output.find("%Nesting exceeds 40 levels\n"), std::string::npos);
  // The prompt repeats the names of the open levels, so 40 of them show how deep help got.
  std::string deepest;
  for (int i = 0; i < 40; ++i) deepest += "A ";
  EXPECT_NE(run.output.find(deepest + "Topic? %Nesting exceeds 40 levels\n"), std::string::npos);
  // A prompt with 41 names would mean that a level past the limit was opened.
  EXPECT_EQ(run.output.find(deepest + "A Topic? "), std::string::npos);

  // A chain line at level 40 is refused too.
  run = Browse({{"ZYK.HLP", "intro\n*A\n@ZYK\n"}}, {}, path);
  EXPECT_NE(run.output.find("%Nesting exceeds 40 levels\n"), std::string::npos);
  EXPECT_EQ(run.output.find(deepest + "A Topic? "), std::string::npos);
}

// The trace is A to B.HLP, to C.HLP and to B.HLP again; the next step to C.HLP is refused. This is
// why "b line" appears twice and the message names C.HLP.
TEST(HelpViewerTest, ChainCyclesEnd) {
  std::map<std::string, std::string> files = {
      {"ZYK.HLP", "*A\n@B\n*C\n"},
      {"B.HLP", "b line\n@C\n"},
      {"C.HLP", "c line\n@B\n"},
  };
  HelpRun run = Browse(files, {}, "A");
  EXPECT_EQ(run.output, "A\n\nb line\nc line\nb line\n%Chained help files loop back to C.HLP\n");
  run = Browse(files, {}, "*");
  EXPECT_NE(run.output.find("%Chained help files loop back to"), std::string::npos);
}

// The main check is that each of the 300 rounds returns at all; the size limit catches output that
// keeps growing.
TEST(HelpViewerTest, ArbitraryBytesAndAnswersEnd) {
  // A fixed seed gives the same files and answers each time, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // A list of characters gets no terminating zero, so sizeof is exactly the number of choices,
  // with the '\0' in it meant as input.
  const char alphabet[] = {'*', '|', '@',  '\n', '\f',   ' ',  'A',   'B',
                           'Z', '.', '\\', '\0', '\x1a', '\r', '\xff'};
  for (int round = 0; round < 300; ++round) {
    std::map<std::string, std::string> files;
    // A.HLP and B.HLP exist so that random "@A" and "@B" lines can reach real files and form
    // cycles.
    for (const char* name : {"ZYK.HLP", "A.HLP", "B.HLP"}) {
      std::string content;
      size_t size = next() % 200;
      for (size_t i = 0; i < size; ++i) content += alphabet[next() % sizeof(alphabet)];
      files[name] = content;
    }
    std::vector<std::string> answers;
    const char* words[] = {"A", "B", "*", "?", "", "Z", "A B", "@A"};
    for (int i = next() % 12; i > 0; --i) answers.push_back(words[next() % 8]);
    HelpRun run = Browse(files, answers, next() % 3 == 0 ? "A *" : "");
    EXPECT_LE(run.output.size(), 2000000u);
  }
}

// Stores the files under a directory that tests must name in PATH. Binary mode keeps any CR, and a
// file that cannot be opened yields empty text here.
std::map<std::string, std::string> ShippedHelpFiles() {
  std::map<std::string, std::string> files;
  for (const char* name : {"ZYK.HLP", "ZYKSRC.HLP", "ZYKTXT.HLP"}) {
    std::ifstream in(zyk::testing::SourceDir() / "share" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    files[std::string("/opt/zyk/") + name] = s.str();
  }
  return files;
}

TEST(HelpViewerTest, ShippedHelpFile) {
  const std::vector<std::string> path = {"PATH=/opt/zyk"};
  auto files = ShippedHelpFiles();
  HelpRun run = Browse(files, {}, "", path);
  EXPECT_NE(run.output.find("Further help is available on:"), std::string::npos);
  for (const char* topic :
       {"COMPILE", "SQUEEZE", "GRAPHICS", "MAKE", "HELP", "EXIT", "COMMANDS", "SOURCE", "TEXT"}) {
    EXPECT_NE(run.output.find(topic), std::string::npos) << topic;
  }
  // Each list is one session. Single letters rely on topics being found by their first letter, and
  // the longer ones go through a chained file.
  const std::vector<std::string> walks[] = {
      {"c"},
      {"s"},
      {"g"},
      {"m"},
      {"h"},
      {"e"},
      {"commands"},
      {"source", "words", "items", "map", "parameters", "menu", "include", "?"},
      {"text", "directives", "?"},
      {"*"},
      {"source", "*"},
  };
  for (const auto& walk : walks) {
    run = Browse(files, walk, "", path);
    // No answer may miss its topic and no shipped chain may lead to a missing file.
    EXPECT_EQ(run.output.find(" found at this level.\n"), std::string::npos) << walk[0];
    EXPECT_EQ(run.output.find("File does not exist - ZYK"), std::string::npos) << walk[0];
    EXPECT_EQ(run.unread, 0u);
  }
  // Every line fits the screen at the level it is shown.
  for (const auto& [name, content] : files) {
    std::istringstream lines(content);
    std::string line;
    // Two columns fewer for the chained files, whose topics are shown indented by two. The search
    // does not match ZYKSRC.HLP or ZYKTXT.HLP.
    size_t limit = name.find("ZYK.HLP") != std::string::npos ? 79 : 77;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), limit) << name << ": " << line;
    }
  }
}

// The working directory has no help file, so PATH alone decides whether help is found, and the
// last run, with PATH set to that empty directory, finds none.
TEST(HelpEndToEndTest, ShippedHelpOnTheSearchPath) {
  zyk::testing::TempDir dir;
  std::string share = (zyk::testing::SourceDir() / "share").string();
  auto run = zyk::testing::RunZyk(dir, {"H"}, "compile\n\n", {"PATH=" + share});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Further help is available on:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Topic? COMPILE\n"), std::string::npos) << run.output;
  run = zyk::testing::RunZyk(dir, {"/H", "SOURCE", "MAP"}, "", {"PATH=" + share});
  // rfind with position 0 checks that the output begins with the topic, with no introduction
  // before it.
  EXPECT_EQ(run.output.rfind("SOURCE\n\n", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("  MAP\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("SOURCE Topic? "), std::string::npos) << run.output;
  run = zyk::testing::RunZyk(dir, {"H"}, "", {"PATH=" + dir.path().string()});
  EXPECT_EQ(run.output, "Help not available\n");
}

}  // namespace
}  // namespace zyk
