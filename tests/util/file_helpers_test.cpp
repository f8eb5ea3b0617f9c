/*
 * Checks the file helpers against a MemoryHost that each test fills with environment entries,
 * files and console answers. Covered are the texts of I/O errors, the order in which FindOnPath
 * searches, copying, the question before overwriting, and the handling of extensions. CopyFile
 * finds its source the way FindOnPath does and reports failures with the texts of IoErrorText, so
 * a change to either shows up in its test too.
 */
#include "util/file_helpers.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

TEST(FileHelpersTest, IoErrorTexts) {
  const std::pair<int, const char*> cases[] = {
      {1, "File does not exist"},         {2, "File not open for input"},
      {3, "File not open for output"},    {4, "File not open"},
      {16, "Error in numeric format"},    {32, "Operation not allowed on a logical device"},
      {33, "Not allowed in direct mode"}, {34, "Assign to std files not allowed"},
      {144, "Record length mismatch"},    {145, "Seek beyond end of file"},
      {153, "Unexpected end of file"},    {240, "Disk write error"},
      {241, "Directory is full"},         {242, "File size overflow"},
      {243, "Too many open files"},       {255, "File disappeared"},
      {0, "Unused error number 0"},       {99, "Unused error number 99"},
  };
  // Codes without a text of their own, such as 0 and 99 here, give the unused-number message.
  for (const auto& [code, text] : cases) EXPECT_EQ(IoErrorText(code), text);
}

// Files are added from the last place searched to the first, so each new one must win over those
// before it: the name as given, then the root, then the PATH directories in order. A name found
// nowhere comes back unchanged.
TEST(FileHelpersTest, FindOnPathOrder) {
  MemoryHost host;
  host.SetEnvironment({"PATH=/p1:/p2/"});
  host.files().Put("/p2/T.SRC", "p2");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/p2/T.SRC");
  host.files().Put("/p1/T.SRC", "p1");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/p1/T.SRC");
  host.files().Put("/T.SRC", "root");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/T.SRC");
  host.files().Put("T.SRC", "here");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "T.SRC");
  EXPECT_EQ(FindOnPath(host, "NONE.SRC"), "NONE.SRC");
  // The root is searched even when no PATH is set.
  MemoryHost bare;
  bare.files().Put("/R.SRC", "root");
  EXPECT_EQ(FindOnPath(bare, "R.SRC"), "/R.SRC");
}

// The installed data directories come last, after every PATH directory; ZYK_DATA_DIR names
// the one to use instead of the host's.
TEST(FileHelpersTest, FindOnPathEndsWithTheDataDirectories) {
  MemoryHost host;
  host.SetEnvironment({"PATH=/p1"});
  host.SetDataDirectories({"/data/a", "/data/b/"});
  host.files().Put("/data/b/T.SRC", "b");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/data/b/T.SRC");
  host.files().Put("/data/a/T.SRC", "a");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/data/a/T.SRC");
  host.files().Put("/p1/T.SRC", "p1");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/p1/T.SRC");
  host.files().Put("/own/U.SRC", "own");
  host.files().Put("/data/a/U.SRC", "a");
  // ZYK_DATA_DIR takes the place of the host's directories, so /own wins over /data/a for U.SRC,
  // while T.SRC still comes from PATH, which is searched earlier.
  host.SetEnvironment({"PATH=/p1", "ZYK_DATA_DIR=/own"});
  EXPECT_EQ(FindOnPath(host, "U.SRC"), "/own/U.SRC");
  EXPECT_EQ(FindOnPath(host, "T.SRC"), "/p1/T.SRC");
  // An empty ZYK_DATA_DIR counts as not set, and the host's directories are used again.
  host.SetEnvironment({"ZYK_DATA_DIR="});
  EXPECT_EQ(FindOnPath(host, "U.SRC"), "/data/a/U.SRC");
}

TEST(FileHelpersTest, CopyFileCopiesEveryByte) {
  MemoryHost host;
  std::string content;
  // 300 bytes run through all 256 values and then 0 to 43 again, so NUL, line ends and bytes with
  // bit 7 set must survive the copy.
  for (int i = 0; i < 300; ++i) content.push_back(static_cast<char>(i));
  host.SetEnvironment({"PATH=/lib"});
  host.files().Put("/lib/T.SRC", content);
  EXPECT_EQ(CopyFile(host, "T.SRC", "OUT.FNS"), CopyResult::Copied);
  EXPECT_EQ(host.files().Get("OUT.FNS"), content);
  EXPECT_EQ(CopyFile(host, "NONE.SRC", "X.FNS"), CopyResult::Failed);
  EXPECT_EQ(host.console().output(), "File does not exist - NONE.SRC\n");
  host.files().FailOpen("BAD.FNS");
  // Cleared so that the next comparison sees only the message about the target.
  host.console().ClearOutput();
  EXPECT_EQ(CopyFile(host, "T.SRC", "BAD.FNS"), CopyResult::Failed);
  EXPECT_EQ(host.console().output(), "Directory is full - BAD.FNS\n");
}

TEST(FileHelpersTest, ConfirmOverwrite) {
  MemoryHost host;
  // With no file of that name there is nothing to ask, so the console stays empty.
  EXPECT_EQ(ConfirmOverwrite(host, "NEW.FNS"), Overwrite::Allowed);
  EXPECT_EQ(host.console().output(), "");
  host.files().Put("OLD.FNS", "x");
  // Only an answer that starts with y in either case, after any blanks, allows the overwrite; the
  // empty answer takes the default NO.
  const std::pair<const char*, Overwrite> answers[] = {
      {"", Overwrite::Refused},    {"n", Overwrite::Refused},  {"y", Overwrite::Allowed},
      {"Yes", Overwrite::Allowed}, {" y", Overwrite::Allowed}, {"ok", Overwrite::Refused}};
  for (const auto& [answer, expected] : answers) {
    host.console().AddInput(answer);
    EXPECT_EQ(ConfirmOverwrite(host, "OLD.FNS"), expected) << answer;
  }
  EXPECT_NE(host.console().output().find("File OLD.FNS already exists - overwrite <NO> : "),
            std::string::npos);
  // End of input is an empty answer.
  EXPECT_EQ(ConfirmOverwrite(host, "OLD.FNS"), Overwrite::Refused);
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// The extension and base name of a name are those of its last component.
TEST(FileHelpersTest, ExtensionsAndBaseNamesOfTheLastComponent) {
  // Both slash and backslash end a component, so the dot in DIR.X\GAME is no extension. The base
  // name is cut at the first dot of the last component: GAME.X.Y gives GAME. An empty last
  // component, as in DIR/, still gets the default extension.
  const struct {
    const char* name;
    bool extension;
    const char* withDefault;
    const char* base;
  } cases[] = {
      {"GAME", false, "GAME.FNS", "GAME"},
      {"GAME.X.Y", true, "GAME.X.Y", "GAME"},
      {"./CASTLE.FNS", true, "./CASTLE.FNS", "./CASTLE"},
      {"../GAME/CASTLE", false, "../GAME/CASTLE.FNS", "../GAME/CASTLE"},
      {"DIR.X\\GAME", false, "DIR.X\\GAME.FNS", "DIR.X\\GAME"},
      {"A/B.C/D.E", true, "A/B.C/D.E", "A/B.C/D"},
      {"DIR/", false, "DIR/.FNS", "DIR/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HasExtension(c.name), c.extension);
    EXPECT_EQ(WithDefaultExtension(c.name, ".FNS"), c.withDefault);
    EXPECT_EQ(BaseName(c.name), c.base);
  }
}

}  // namespace
}  // namespace zyk
