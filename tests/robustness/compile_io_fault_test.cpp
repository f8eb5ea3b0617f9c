// The C command when its files fail: every file that cannot be opened gets its message, every
// failing write ends the program with the shell's fatal fault, and no input file is touched.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compiler_fixture.h"
#include "compiler/data_file_format.h"
#include "robustness/compile_game.h"
#include "robustness/write_fault_host.h"
#include "shell/shell.h"

namespace zyk {
namespace {

using testing::CompileGame;
using testing::GameFiles;
using testing::HeaderDescribedLength;
using testing::PrintedTotal;
using testing::PutGame;
using testing::WordAt;

bool EndsInWriteFault(const std::string& output) {
  return testing::EndsInFault(output, "Disk write error");
}

void ExpectInputsIntact(MemoryHost& host, const std::string& what) {
  for (const auto& [name, content] : GameFiles()) {
    EXPECT_EQ(host.files().Get(name), content) << what << name;
  }
}

// The data file of an earlier compile, which a compile that ends at a fault keeps.
constexpr const char* kPreviousData = "the data file of an earlier compile";

// After a fault: the previous data file as it was, and no temporary file left behind.
void ExpectPreviousDataFile(MemoryHost& host, const std::string& what) {
  EXPECT_EQ(host.files().Get("GAME.DAT"), kPreviousData) << what;
  EXPECT_FALSE(host.files().Has(std::string("GAME.DAT") + kReplacementSuffix)) << what;
}

void ExpectCompleteDataFile(MemoryHost& host) {
  std::string data = host.files().Get("GAME.DAT");
  EXPECT_EQ(PrintedTotal(host.console().output()), static_cast<long>(data.size()));
  EXPECT_EQ(HeaderDescribedLength(data), static_cast<long>(data.size()));
}

TEST(CompileIoFaultTest, FilesThatFailToOpen) {
  const std::string prompts = "Text source file <GAME.TXT> : Object file <GAME.DAT> : ";
  const struct {
    const char* file;
    std::string message;  // the whole output, or a line of it when the compile goes on
    bool compiles;
  } cases[] = {
      {"GAME.FNS", "File does not exist - while opening source file\n", false},
      {"GAME.TXT",
       "Text source file <GAME.TXT> : File does not exist - while opening text source\n", false},
      {"GAME.DAT", prompts + "Directory is full while opening data file\n", false},
      {"EXTRA.FNS", "File does not exist - EXTRA.FNS at line ", true},
      {"MORE.TXT", "File does not exist - MORE.TXT at line ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MemoryHost host;
    PutGame(host);
    host.files().FailOpen(c.file);
    CompileGame(host);
    const std::string& output = host.console().output();
    ExpectInputsIntact(host, "");
    if (!c.compiles) {
      EXPECT_EQ(output, c.message);
      EXPECT_EQ(host.files().Has("GAME.DAT"), false);
      continue;
    }
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_NE(output.find("\nErrors:     1\n"), std::string::npos) << output;
    ExpectCompleteDataFile(host);
  }
}

// A data file name that names the source or the text source would replace a file the
// compile is about to read: the compile refuses it and every file stays as it was.
TEST(CompileIoFaultTest, DataFileThatWouldReplaceAnInputIsRefused) {
  const struct {
    const char* argument;
    const char* textAnswer;
  } cases[] = {{"GAME.DAT", ""}, {"GAME", "game.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    MemoryHost host;
    PutGame(host);
    host.files().Put("GAME.DAT", GameFiles().at("GAME.TXT"));
    host.console().AddInput(c.textAnswer);
    host.console().AddInput("");
    RunShell(host, {"C", c.argument});
    const std::string& output = host.console().output();
    EXPECT_NE(output.find("Object file <GAME.DAT> : "
                          "?Data file is a source file, not replaced - GAME.DAT\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(host.files().Get("GAME.DAT"), GameFiles().at("GAME.TXT"));
    ExpectInputsIntact(host, "");
  }
}

// Every write of the compile, the in-place rewrites of node records and the final header
// included, is made to fail in turn; the previous data file survives each. A node
// statement's own record is the one write the compile handles itself: it reports the fault
// at the statement's line and goes on.
TEST(CompileIoFaultTest, EachWriteFailingEndsTheProgramWithTheFault) {
  MemoryHost clean;
  PutGame(clean);
  testing::WriteFaultHost counting(clean);
  CompileGame(clean, &counting);
  const long writes = counting.writes();
  const std::string cleanData = clean.files().Get("GAME.DAT");
  ASSERT_GT(writes, 10);
  long handled = 0;
  for (long n = 1; n <= writes; ++n) {
    const std::string what = "write " + std::to_string(n) + ": ";
    MemoryHost host;
    PutGame(host);
    host.files().Put("GAME.DAT", kPreviousData);
    testing::WriteFaultHost faulty(host);
    faulty.FailWrite(n);
    CompileGame(host, &faulty);
    const std::string& output = host.console().output();
    ExpectInputsIntact(host, what);
    if (PrintedTotal(output).has_value()) {
      ++handled;
      EXPECT_NE(output.find("Disk write error at line "), std::string::npos) << what << output;
      EXPECT_EQ(output.find("\nErrors:     0\n"), std::string::npos) << what;
      ExpectCompleteDataFile(host);
      continue;
    }
    EXPECT_TRUE(EndsInWriteFault(output)) << what << output;
    ExpectPreviousDataFile(host, what);
  }
  EXPECT_EQ(handled, 6);  // the six nodes of the map
}

// A full disk at byte limits within each part of the data file: the previous one survives.
TEST(CompileIoFaultTest, FullDiskEndsTheProgramWithTheFault) {
  MemoryHost clean;
  PutGame(clean);
  CompileGame(clean);
  const std::string data = clean.files().Get("GAME.DAT");
  const long size = static_cast<long>(data.size());
  const DataFileHeader header = DecodeDataFileHeader(data);
  const long nodesEnd = header.NodesEnd();
  const long textStart = size - header.indexSize - header.textSizeLow;
  const long indexStart = size - header.indexSize;
  const long limits[] = {0,
                         40,
                         kHeaderBytes + kNodeBytes * 2 + 10,
                         nodesEnd + 300,
                         textStart + 100,
                         indexStart - 1,
                         indexStart + 1000,
                         size - 1};
  for (long limit : limits) {
    const std::string what = "limit " + std::to_string(limit) + ": ";
    MemoryHost host;
    PutGame(host);
    host.files().Put("GAME.DAT", kPreviousData);
    host.files().SetDiskLimit(limit);
    CompileGame(host);
    EXPECT_TRUE(EndsInWriteFault(host.console().output())) << what << host.console().output();
    ExpectInputsIntact(host, what);
    ExpectPreviousDataFile(host, what);
  }
  MemoryHost exact;
  PutGame(exact);
  exact.files().SetDiskLimit(size);
  CompileGame(exact);
  ExpectCompleteDataFile(exact);
}

}  // namespace
}  // namespace zyk
