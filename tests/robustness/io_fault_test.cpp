// Input/output faults: a full disk and files that cannot be opened, for the S command through
// the shell and for the message text compiler. Nothing may crash, and no input is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "compiler/message_text.h"
#include "host/memory_host.h"
#include "shell/shell.h"
#include "support/run_zyk.h"
#include "util/file_helpers.h"

namespace zyk {
namespace {

const std::string kMessageText =
    "1,The quick brown fox\r\n1,jumps over the lazy dog.\r\n.ITEMS\r\n2,x\r\n2, paragraph\r\n";

// The session "S GAME", the default output name, then "?": a fatal fault must end it before
// the "?" is read.
struct SqueezeSession {
  MemoryHost host;
  int status = -1;

  void Run() {
    host.files().Put("GAME.TXT", kMessageText);
    host.console().AddInput("S GAME");
    host.console().AddInput("");
    host.console().AddInput("?");
    status = RunShell(host, {});
  }
  const std::string& out() { return host.console().output(); }
};

long SqueezedSize() {
  SqueezeSession full;
  full.Run();
  return static_cast<long>(full.host.files().Get("GAME.NEW").size());
}

TEST(IoFaultTest, SqueezeOnAFullDiskEndsWithTheFatalFault) {
  long size = SqueezedSize();
  ASSERT_GT(size, 0);
  const std::regex fault("\nDisk write error at address [0-9A-F]{4}:[0-9A-F]{4}\n$");
  for (long limit = 0; limit < size; ++limit) {
    SCOPED_TRACE(limit);
    SqueezeSession s;
    s.host.files().SetDiskLimit(limit);
    s.Run();
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(std::regex_search(s.out(), fault)) << s.out();
    EXPECT_EQ(s.out().find("Errors:"), std::string::npos);
    EXPECT_EQ(s.host.console().pendingInput(), 1u);  // the program ended at the fault
    EXPECT_EQ(s.host.files().Get("GAME.TXT"), kMessageText);
  }
  SqueezeSession enough;
  enough.host.files().SetDiskLimit(size);
  enough.Run();
  EXPECT_EQ(enough.out().find(" at address "), std::string::npos);
  EXPECT_EQ(enough.host.files().Get("GAME.NEW").size(), static_cast<size_t>(size));
}

// The same on a real disk: the output file is the device that is always full.
TEST(IoFaultEndToEndTest, SqueezeOntoAFullDevice) {
  // A plain file of that name (left by a run on a machine without the device) is no device.
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no full device";
  testing::TempDir dir;
  dir.Write("GAME.TXT", kMessageText);
  std::filesystem::create_symlink("/dev/full", dir.path() / "GAME.NEW");
  testing::ZykRun run = testing::RunZyk(dir, {"S", "GAME"}, "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::regex_search(
      run.output, std::regex("\nDisk write error at address [0-9A-F]{4}:[0-9A-F]{4}\n$")))
      << run.output;
  EXPECT_EQ(dir.Read("GAME.TXT"), kMessageText);
}

TEST(IoFaultTest, SqueezeFilesThatCannotBeOpenedEndOnlyTheCommand) {
  struct Case {
    const char* locked;
    const char* message;
  };
  for (const Case& c : {Case{"GAME.TXT", "File does not exist - while opening text source\n"},
                        Case{"GAME.NEW", "Directory is full - while opening text output file\n"}}) {
    SCOPED_TRACE(c.locked);
    SqueezeSession s;
    s.host.files().FailOpen(c.locked);
    s.Run();
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.out().find(c.message), std::string::npos) << s.out();
    EXPECT_EQ(s.out().find("Errors:"), std::string::npos);
    EXPECT_FALSE(s.host.files().Has("GAME.NEW"));
    EXPECT_EQ(s.host.files().Get("GAME.TXT"), kMessageText);
    // The session goes on: the "?" (or, without an output prompt, the empty answer) is
    // read at the next prompt.
    EXPECT_EQ(s.host.console().pendingInput(), 0u);
  }
}

// The message text compiled onto a data file of 100 bytes on a disk of `limit` bytes;
// `fault` is set when the compile ended with an I/O fault.
struct LimitedCompile {
  MemoryHost host;
  bool faulted = false;
  int code = 0;

  void Run(long limit, bool writable = true) {
    host.files().Put("GAME.TXT", kMessageText + ".INCLUDE MORE\r\n");
    host.files().Put("MORE.TXT", "3,more\r\n");
    host.files().Put("GAME.DAT", std::string(100, 'x'));
    host.files().SetDiskLimit(limit);
    SourcePosition position;
    Diagnostics diagnostics(host.console(), position);
    int error = 0;
    auto data = host.files().OpenBinary("GAME.DAT", writable, error);
    try {
      CompileMessageText(host, diagnostics, position, host.files().OpenText("GAME.TXT", error),
                         "GAME.TXT", *data, 0);
    } catch (const IoFault& fault) {
      faulted = true;
      code = fault.code;
    }
  }
};

TEST(IoFaultTest, MessageTextCompileOnAFullDiskIsAWriteFault) {
  LimitedCompile full;
  full.Run(-1);
  ASSERT_FALSE(full.faulted);
  long growth = static_cast<long>(full.host.files().Get("GAME.DAT").size()) - 100;
  for (long limit = 0; limit < growth; ++limit) {
    SCOPED_TRACE(limit);
    LimitedCompile c;
    c.Run(limit);
    EXPECT_TRUE(c.faulted);
    EXPECT_EQ(c.code, io::kWriteError);
    EXPECT_EQ(IoErrorText(c.code), "Disk write error");
    EXPECT_EQ(c.host.files().Get("GAME.TXT"), kMessageText + ".INCLUDE MORE\r\n");
    EXPECT_EQ(c.host.files().Get("MORE.TXT"), "3,more\r\n");
    EXPECT_LE(static_cast<long>(c.host.files().Get("GAME.DAT").size()), 100 + limit);
  }
  LimitedCompile enough;
  enough.Run(growth);
  EXPECT_FALSE(enough.faulted);

  LimitedCompile readOnly;  // a data file that cannot be written at all
  readOnly.Run(-1, false);
  EXPECT_TRUE(readOnly.faulted);
  EXPECT_EQ(readOnly.code, io::kWriteError);
}

}  // namespace
}  // namespace zyk
