/*
 * Checks the compile command at three depths. DriverRun runs the command dialogue on an in-memory
 * host and compares console text and files; CompilerFixture compiles a source string and lets the
 * tests look into the compiler state; RunZyk runs the program on real files in a temporary
 * directory. Many expected texts are exact, progress numbers included, so a change to a prompt, a
 * message or the progress format shows up here.
 */
#include "compiler/compile_command.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"
#include "host/memory_host.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::CompilerFixture;
using testing::WithoutProgress;
using Messages = std::vector<std::string>;

// The host outlives the run, so a test can put files in before and inspect files and console
// after. Output gathers over several runs until it is cleared.
struct DriverRun {
  MemoryHost host;
  std::string Run(const std::string& argument, const std::vector<std::string>& answers) {
    // The answers must be queued before RunCompile, which asks for them while it runs.
    for (const std::string& answer : answers) host.console().AddInput(answer);
    RunCompile(host, argument);
    return host.console().output();
  }
};

bool StartsWith(const std::string& text, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, so the rest of the text is
  // not scanned.
  return text.rfind(prefix, 0) == 0;
}

TEST(CompileCommandTest, HelpAndEndSwitch) {
  DriverRun help;
  EXPECT_EQ(help.Run("?", {}),
            "Enter the name of the source file.  Valid switches:\n"
            "/N = Do not display warning messages\n");
  DriverRun end;
  // The queued "X" would answer a source prompt; the empty output shows that "/E" ends the command
  // before one appears.
  EXPECT_EQ(end.Run("/E", {"X"}), "");
  DriverRun asked;
  // As an answer the switch also works in lower case, after a blank and with text behind it.
  EXPECT_EQ(asked.Run("", {" /e anything"}), "Source file <FENLO.FNS> : ");
}

TEST(CompileCommandTest, DialogueWithDefaults) {
  DriverRun d;
  d.host.files().Put("FENLO.FNS", "DEFINE WORDS;\r\nLAMP 1 BRIGHT;\r\n");
  d.host.files().Put("FENLO.TXT", "");
  // Three empty answers accept the three default names.
  std::string out = d.Run("", {"", "", ""});
  // Each progress number is a carriage return, a prefix blank and the number in 6 places. It has
  // no line feed, so the warning follows "2" directly.
  EXPECT_TRUE(StartsWith(out,
                         "Source file <FENLO.FNS> : Text source file <FENLO.TXT> : "
                         "Object file <FENLO.DAT> : \r      1\r      2"
                         "%Illegal word modifier at line 2 - BRIGHT\n"
                         " lines\n"))
      << out;
  std::string data = d.host.files().Get("FENLO.DAT");
  EXPECT_EQ(data.substr(0, 36), std::string(36, '\0'));
  // The file is filled up to whole units of kIndexBytes.
  EXPECT_EQ(data.size() % kIndexBytes, 0u);
}

TEST(CompileCommandTest, NoWarningsSwitchAnywhereInTheName) {
  // "/N" alone leaves no name, and the default source is taken without a question. In the last
  // case the blank inside the name disappears, and the letters after "/N" do not matter.
  const std::pair<const char*, const char*> cases[] = {
      {"/N", "FENLO"}, {"mygame /n", "MYGAME"}, {"my game/Nonsense", "MYGAME"}};
  for (const auto& [argument, base] : cases) {
    SCOPED_TRACE(argument);
    DriverRun d;
    d.host.files().Put(std::string(base) + ".FNS", "DEFINE WORDS;\nLAMP 1 BRIGHT;\n");
    d.host.files().Put(std::string(base) + ".TXT", "");
    // Two answers suffice, since the argument has already settled the source name.
    std::string out = d.Run(argument, {"", ""});
    EXPECT_TRUE(StartsWith(out, std::string("Text source file <") + base + ".TXT> : Object file <" +
                                    base + ".DAT> : \r      1\r      2 lines\n"))
        << out;
    EXPECT_TRUE(d.host.files().Has(std::string(base) + ".DAT"));
  }
}

TEST(CompileCommandTest, FileNamesFromTheAnswers) {
  DriverRun d;
  // The "." of the directory is no extension: the source gets ".FNS" and the base name keeps
  // the directory.
  d.host.files().Put("dir.x/game.fns", "");
  d.host.files().Put("story.txt", "");
  std::string out = d.Run("dir.x\\game", {"story", "out.bin"});
  EXPECT_TRUE(StartsWith(
      out, "Text source file <DIR.X\\GAME.TXT> : Object file <DIR.X\\GAME.DAT> :  lines\n"))
      << out;
  // The extension typed in "out.bin" gives way to ".DAT".
  EXPECT_TRUE(d.host.files().Has("OUT.DAT"));
  EXPECT_EQ(d.host.files().Get("OUT.DAT").size() % kIndexBytes, 0u);
}

TEST(CompileCommandTest, FilesThatCannotBeOpened) {
  DriverRun noSource;
  // The source is opened before the other names are asked for, so no prompt comes before the
  // message.
  EXPECT_EQ(noSource.Run("GAME", {}), "File does not exist - while opening source file\n");
  DriverRun noText;
  noText.host.files().Put("GAME.FNS", "");
  // Likewise the text source is opened before the object file question.
  EXPECT_EQ(noText.Run("GAME.FNS", {"NOTES"}),
            "Text source file <GAME.TXT> : File does not exist - while opening text source\n");
  DriverRun noData;
  noData.host.files().Put("GAME.FNS", "");
  noData.host.files().Put("GAME.TXT", "");
  noData.host.files().FailOpen("GAME.DAT");
  EXPECT_EQ(noData.Run("GAME", {"", ""}),
            "Text source file <GAME.TXT> : Object file <GAME.DAT> : "
            "Directory is full while opening data file\n");
  // A failed open must leave no data file behind.
  EXPECT_FALSE(noData.host.files().Has("GAME.DAT"));
}

TEST(CompileCommandTest, NoMemoryAtTheStartEndsTheProgram) {
  DriverRun d;
  d.host.files().Put("GAME.FNS", "");
  d.host.files().Put("GAME.TXT", "");
  d.host.memory().FailAt(1);
  // The program's end arrives as an exception, so Run returns nothing and the output is read from
  // the host below.
  EXPECT_THROW(d.Run("GAME", {"", ""}), ProgramExit);
  EXPECT_EQ(d.host.console().output(),
            "Text source file <GAME.TXT> : Object file <GAME.DAT> : ?Not enough memory\n");
}

TEST(CompileCommandTest, TwoCompilesInOneProcessShareNothing) {
  DriverRun d;
  d.host.files().Put("A.FNS", "DEFINE MAP\n3;\n");
  d.host.files().Put("A.TXT", "");
  d.host.files().Put("B.FNS", "DEFINE MAP\n1;\nX\n");
  d.host.files().Put("B.TXT", "");
  d.Run("A", {"", ""});
  // Without this the output of the first compile would stand before that of the second.
  d.host.console().ClearOutput();
  std::string out = d.Run("B", {"", ""});
  EXPECT_TRUE(StartsWith(out, "Text source file <B.TXT> : Object file <B.DAT> : \r      1"));
  Messages messages = WithoutProgress(out);
  // Cuts off the lines that follow these three. If there were fewer, empty texts would be added
  // and the comparison would fail cleanly.
  messages.resize(3);
  EXPECT_EQ(messages, (Messages{"?Illegal node number at line 3",
                                "?Unxpected end of source file at line 3", " lines"}));
  // NodesSizeLow of the header: each file holds only its own nodes.
  auto nodesEnd = [&](const char* name) {
    std::string data = d.host.files().Get(name);
    return static_cast<unsigned char>(data[50]) | static_cast<unsigned char>(data[51]) << 8;
  };
  // At 84 bytes a node, nodes 0 and 1 of B take 168 bytes and end at 256; nodes 0 to 3 of A take
  // 336 and end at 512. A node 3 left over from A would push B to 512 as well.
  EXPECT_EQ(nodesEnd("B.DAT"), 256);
  EXPECT_EQ(nodesEnd("A.DAT"), 512);
}

TEST(StatementLoopTest, DefineStatesAndStatementsOutsideSections) {
  CompilerFixture f;
  f.Compile(
      "LAMP 1 NOUN;\n"
      "DEFINE PLACES;\n"
      "DEFINE MAP 1;\n"
      "DEFINE WORDS LAMP 1;\n"
      "DEFINE WORDS; LAMP 2;\n"
      "DEFINE MENU;;DEFINE PARAMETERS;VERBOSE;DEFINE ITEMS ;\n");
  EXPECT_EQ(f.Messages(),
            (Messages{"?Not within definition at line 1", "?Illegal definition at line 2",
                      "?Expected \";\" at line 4", "?Expected \";\" at line 4"}));
  EXPECT_TRUE(f.state->nodes.defined[1]);
  EXPECT_EQ(f.state->vocabulary.LookupWord("LAMP"), 2);
  // VERBOSE alone sets bit 3 of the switches word.
  EXPECT_EQ(f.state->items.gameParameters().Word(0), 8);
  // The blank before the last ";" does not keep the section from being entered.
  EXPECT_EQ(f.state->definitionState(), DefinitionState::Items);
}

TEST(StatementLoopTest, IncludeFiles) {
  CompilerFixture f;
  f.host.files().Put("ROOMS.FNS", "1;\nINCLUDE MORE\n2 N =");
  // Found only if "a:" is opened without an added extension; otherwise a fourth error would
  // appear.
  f.host.files().Put("A:", "");
  f.Compile(
      "DEFINE MAP\n"
      "INCLUDE rooms\n"
      " 3 ;\n"
      "INCLUDE rooms @ the map @\n"
      "INCLUDE a:\n");
  // In the last message the comment has become part of the file name, because INCLUDE takes the
  // rest of its line whole, and blanks are removed from it.
  EXPECT_EQ(f.Messages(), (Messages{"?Nested include files not allowed at line 4 (2)",
                                    "?Illegal node number at line 4 (2)",
                                    "File does not exist - ROOMS@THEMAP@.FNS at line 7"}));
  // "2 N =" at the end of the include file continues with "3 ;" of the main file.
  EXPECT_TRUE(f.state->nodes.defined[1]);
  // The statement that starts with the bad node number is skipped up to the next ";", which stands
  // in the main file. That swallows both "2 N =" and "3", so neither node is defined.
  EXPECT_FALSE(f.state->nodes.defined[2]);
  EXPECT_FALSE(f.state->nodes.defined[3]);
  EXPECT_EQ(f.state->diagnostics.errorCount, 3);
  EXPECT_FALSE(f.state->position.includeActive);
}

TEST(StatementLoopTest, SkipStatementAndUnexpectedEnd) {
  CompilerFixture f;
  // Skipping a bad statement crosses the line end to its ";", and node 4 after it is still read.
  // The last statement has no ";", so skipping it meets the end of the source and adds the third
  // message.
  f.Compile("DEFINE MAP\n0 N = 1\n S = 2 ; 4 ;\n0 N = 1");
  EXPECT_EQ(f.Messages(),
            (Messages{"?Illegal node number at line 2", "?Illegal node number at line 4",
                      "?Unxpected end of source file at line 4"}));
  EXPECT_TRUE(f.state->nodes.defined[4]);
  EXPECT_EQ(f.state->diagnostics.errorCount, 3);
}

TEST(StatementLoopTest, BadInputNeverStopsTheCompile) {
  std::string binary;
  // 37 has no common factor with 256, so the bytes run through all 256 values, quotes, comment
  // marks and zeros among them, and are the same in every run.
  for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  // The cases cover an open comment, open and overlong literals, a word of 400 letters, numbers
  // out of range and raw bytes in each section. The last one gives its length, since a plain
  // literal would end at the first zero byte.
  const std::string sources[] = {
      "DEFINE MAP\n1 @ never closed\n2;\n",
      "DEFINE PARAMETERS\nPROMPT = 'never closed\n\n",
      "DEFINE PARAMETERS\nPROMPT = 'x" + std::string(200, 'y') + "\nmore\n;\n",
      "DEFINE WORDS;\n" + std::string(400, 'Q') + " 1;\n",
      "DEFINE MENU\n99999 $10000 -32769 ;\n",
      "DEFINE WORDS;\n" + binary,
      "DEFINE MAP\n" + binary,
      "DEFINE PARAMETERS\n" + binary,
      "DEFINE MENU\n" + binary,
      "DEFINE ITEMS;\n" + binary,
      std::string("\0\0\0;\n", 5),
  };
  for (const std::string& source : sources) {
    CompilerFixture f;
    f.Compile(source);
    // Any number of errors will do; what counts is that Compile returns and the reader is then at
    // its end.
    EXPECT_GE(f.state->diagnostics.errorCount, 0);
    EXPECT_EQ(f.state->reader.NextToken(), "");
  }
}

TEST(CompileEndToEndTest, CompilesThroughTheProgram) {
  testing::TempDir dir;
  dir.Write("game.fns",
            "DEFINE WORDS;\r\nLAMP 12 NOUN;\r\nFOO 7 BLUE;\r\n"
            "DEFINE MAP\r\n2 N = 1 LIGHT;\r\nDEFINE PARAMETERS\r\nPROMPT = 'Well? ';\r\n"
            "DEFINE MENU\r\nLAMP 0 0 0 0 0 0 1 0 0 NO_EXIT;\r\n");
  dir.Write("GAME.TXT", "");
  // The two line feeds accept the default text and object names.
  auto run = testing::RunZyk(dir, {"C", "game"}, "\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(StartsWith(run.output,
                         "Text source file <GAME.TXT> : Object file <GAME.DAT> : "
                         "\r      1\r      2\r      3%Illegal word modifier at line 3 - BLUE\n"
                         "\r      4\r      5\r      6\r      7\r      8\r      9 lines\n"))
      << run.output;
  ASSERT_TRUE(dir.Exists("GAME.DAT"));
  std::string data = dir.Read("GAME.DAT");
  // Three node records of 84 bytes, 0 to 2, so the words read below lie inside the data.
  ASSERT_GE(data.size(), 252u);
  // Node 2 starts at byte 168; exit 1 is word 18 of the record, hence byte 36.
  EXPECT_EQ(testing::WordAt(data, kNodeBytes * 2 + 36), 1);  // node 2, exit N
  EXPECT_EQ(testing::WordAt(data, kNodeBytes * 2 + 4), 1);   // LIGHT
  EXPECT_EQ(testing::WordAt(data, 84 + 0), 70);              // node 1 is a default record
}

TEST(CompileEndToEndTest, DialogueAtThePrompt) {
  testing::TempDir dir;
  // "NOSUCH" answers the source question of the bare "C"; the last "E" leaves the program.
  auto run = testing::RunZyk(dir, {}, "C\nNOSUCH\nC ?\nC /E\nE\n");
  // Drops what is printed before the first prompt, so the comparison does not depend on it.
  std::string rest = run.output.substr(run.output.find("ZYK> "));
  EXPECT_EQ(rest,
            "ZYK> Source file <FENLO.FNS> : File does not exist - while opening source file\n"
            "ZYK> Enter the name of the source file.  Valid switches:\n"
            "/N = Do not display warning messages\n"
            "ZYK> ZYK> ");
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// A data file named like an include file of the compile, source or text: the include is read
// whole, and at the end the data file is refused with a counted error, the include kept.
TEST(CompileEndToEndTest, DataFileNamedLikeAnIncludeIsNotReplaced) {
  const struct {
    const char* name;
    const char* source;
    const char* text;
    std::string include;
  } cases[] = {
      {"source include", "DEFINE WORDS;\r\nINCLUDE PARTS.DAT\r\n", "1,Hello.\r\n",
       "LAMP 12 NOUN;\r\n"},
      {"text include", "DEFINE WORDS;\r\nLAMP 12 NOUN;\r\n", "1,Hello.\r\n.INCLUDE PARTS.DAT\r\n",
       "2,World.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& include = c.include;
    testing::TempDir dir;
    dir.Write("GAME.FNS", c.source);
    dir.Write("GAME.TXT", c.text);
    dir.Write("PARTS.DAT", include);
    // The empty line accepts GAME.TXT, and "PARTS" becomes PARTS.DAT, the very file the compile
    // has included.
    auto run = testing::RunZyk(dir, {"C", "GAME"}, "\nPARTS\n");
    EXPECT_NE(run.output.find("\n?Data file is a source file, not replaced - PARTS.DAT\n"),
              std::string::npos)
        << run.output;
    // Exactly one error: the include itself was read without complaint.
    EXPECT_NE(run.output.find("\nErrors:     1\n"), std::string::npos) << run.output;
    EXPECT_EQ(dir.Read("PARTS.DAT"), include);
    // No temporary file may stay behind after the refusal either.
    EXPECT_FALSE(dir.HasTemporaryOf("PARTS.DAT"));
  }
}

}  // namespace
}  // namespace zyk
