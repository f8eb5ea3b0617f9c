#include "host/posix_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_zyk.h"

namespace zyk {
namespace {

using zyk::testing::TempDir;

std::vector<std::string> ReadAllLines(TextInput& in) {
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  return lines;
}

// Also holds each view to its promise of a byte after it that may be read, a line end.
std::vector<std::string> ReadAllLineViews(TextInput& in) {
  std::vector<std::string> lines;
  std::string_view line;
  while (in.ReadLineView(line)) {
    lines.emplace_back(line);
    EXPECT_NE(std::string_view("\r\n\x1A", 4).find(line.data()[line.size()]),
              std::string_view::npos);
  }
  return lines;
}

TEST(PosixHostTest, TextLinesEndsAndCtrlZ) {
  TempDir dir;
  PosixHost host;
  std::string big(70000, 'x');
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"\x1A", {}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"ab\x1A"
       "cd\nef",
       {"ab"}},
      {std::string("n\0l\n", 4), {std::string("n\0l", 3)}},
      {std::string(300, 'L') + "\r\nnext", {std::string(300, 'L'), "next"}},
      {big + "\nend", {big, "end"}},
      // A CR not followed by LF ends a line too, also where the LF of a CR LF or the byte
      // after a lone CR comes with the next block read.
      {"a\rb\r\rc\r", {"a", "b", "", "c"}},
      {"a\r\x1A"
       "b",
       {"a"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string(65535, 'x') + "\r\nb", {std::string(65535, 'x'), "b"}},
      {std::string(65535, 'x') + "\rb", {std::string(65535, 'x'), "b"}},
      {std::string(65535, 'x') + "\r", {std::string(65535, 'x')}},
      {std::string(65530, 'x') + "\n0123456789\r\nz", {std::string(65530, 'x'), "0123456789", "z"}},
      // A byte-order mark is skipped at the start of the file only.
      {"\xEF\xBB\xBF"
       "a\r\nb",
       {"a", "b"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\x1A"
       "a",
       {}},
      {"a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"\xEF\xBB"
       "a",
       {"\xEF\xBB"
        "a"}},
  };
  for (const auto& [content, expected] : cases) {
    dir.Write("t.txt", content);
    int error = -1;
    auto in = host.files().OpenText(dir.path().string() + "/t.txt", error);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadAllLines(*in), expected);
    EXPECT_TRUE(in->AtEnd());
    // The same lines as views, where they lie in the block read or gathered over two.
    in = host.files().OpenText(dir.path().string() + "/t.txt", error);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadAllLineViews(*in), expected);
  }
}

TEST(PosixHostTest, OpensIgnoringCaseAndBackslashes) {
  TempDir dir;
  dir.Write("Sub/mygame.fns", "x");
  PosixHost host;
  int error = -1;
  std::string base = dir.path().string();
  EXPECT_NE(host.files().OpenText(base + "/SUB/MYGAME.FNS", error), nullptr);
  EXPECT_NE(host.files().OpenText(base + "\\sub\\MyGame.Fns", error), nullptr);
  EXPECT_EQ(host.files().OpenText(base + "/SUB/OTHER.FNS", error), nullptr);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(host.files().OpenText(base + "/SUB", error), nullptr);
  EXPECT_EQ(error, 1);
}

TEST(PosixHostTest, CreateReplacesNameDifferingInCase) {
  TempDir dir;
  dir.Write("game.dat", "old contents");
  PosixHost host;
  int error = -1;
  auto file = host.files().CreateBinary(dir.path().string() + "/GAME.DAT", error);
  ASSERT_NE(file, nullptr);
  file->Write(0, "new");
  file->Close();
  EXPECT_EQ(dir.Read("game.dat"), "new");
  EXPECT_FALSE(dir.Exists("GAME.DAT"));
  auto fresh = host.files().CreateText(dir.path().string() + "/NEW.TXT", error);
  ASSERT_NE(fresh, nullptr);
  fresh->WriteLine("one");
  fresh->Close();
  EXPECT_EQ(dir.Read("NEW.TXT"), "one\r\n");
  EXPECT_EQ(host.files().CreateText(dir.path().string() + "/no/such/dir/X.TXT", error), nullptr);
  EXPECT_EQ(error, 241);
}

TEST(PosixHostTest, BinaryRecordsReadAndWriteAtOffsets) {
  TempDir dir;
  PosixHost host;
  int error = -1;
  auto file = host.files().CreateBinary(dir.path().string() + "/R.IMG", error);
  ASSERT_NE(file, nullptr);
  file->Write(256, "B");
  EXPECT_EQ(file->Size(), 257);
  std::string out;
  file->Read(250, 100, out);
  EXPECT_EQ(out, std::string(6, '\0') + "B");
  file->Read(1000, 10, out);
  EXPECT_TRUE(out.empty());
  file->Close();
  EXPECT_TRUE(
      host.files().SameFile(dir.path().string() + "/r.img", dir.path().string() + "/R.IMG"));
}

TEST(PosixHostTest, GatheredWritesReadBackAndLandInOrder) {
  TempDir dir;
  PosixHost host;
  int error = -1;
  auto file = host.files().CreateBinary(dir.path().string() + "/G.DAT", error);
  ASSERT_NE(file, nullptr);
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    std::string record(84, static_cast<char>('A' + i % 26));
    file->Write(static_cast<int64_t>(expected.size()), record);
    expected += record;
  }
  EXPECT_EQ(file->Size(), static_cast<int64_t>(expected.size()));
  file->Write(84, "xyz");  // inside what is gathered or written
  expected.replace(84, 3, "xyz");
  std::string out;
  file->Read(80, 10, out);
  EXPECT_EQ(out, expected.substr(80, 10));
  file->Write(10, "early");  // before it: what was gathered goes first
  expected.replace(10, 5, "early");
  file->Write(static_cast<int64_t>(expected.size()) + 6, "gap");
  expected += std::string(6, '\0') + "gap";
  file->Read(static_cast<int64_t>(expected.size()) - 9, 20, out);
  EXPECT_EQ(out, expected.substr(expected.size() - 9));
  file->Close();
  EXPECT_EQ(dir.Read("G.DAT"), expected);
}

// Appends of every size, rewrites and reads anywhere, first gathered whole, then (after
// FlushBeforeAppends) in blocks handed over as they fill or written straight out: the reads
// and the file always agree with the bytes written.
TEST(PosixHostTest, WritesBeforeAndAfterFlushBeforeAppendsLandWhereWritten) {
  TempDir dir;
  PosixHost host;
  int error = -1;
  auto file = host.files().CreateBinary(dir.path().string() + "/S.DAT", error);
  ASSERT_NE(file, nullptr);
  std::string expected;
  unsigned seed = 12345;
  auto next = [&seed](unsigned bound) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % bound;
  };
  std::string out;
  for (int round = 0; round < 400; ++round) {
    if (round == 200) file->FlushBeforeAppends();
    unsigned choice = next(10);
    // Mostly records, now and then a block larger than any gathered one.
    size_t size = choice == 0 ? 70000 + next(200000) : 1 + next(5000);
    std::string bytes(size, static_cast<char>('A' + round % 26));
    auto at = static_cast<int64_t>(expected.size());
    if (choice >= 7 && !expected.empty()) {
      at = next(static_cast<unsigned>(expected.size()));
      bytes.resize(std::min<size_t>(size, 300));
    }
    file->Write(at, bytes);
    if (static_cast<size_t>(at) + bytes.size() > expected.size()) {
      expected.resize(static_cast<size_t>(at) + bytes.size());
    }
    expected.replace(static_cast<size_t>(at), bytes.size(), bytes);
    ASSERT_EQ(file->Size(), static_cast<int64_t>(expected.size()));
    auto from = next(static_cast<unsigned>(expected.size()));
    file->Read(from, 400, out);
    ASSERT_EQ(out, expected.substr(from, 400)) << "round " << round;
  }
  file->Close();
  EXPECT_EQ(dir.Read("S.DAT"), expected);
}

// A pipe takes the bytes in order: a header rewritten after FlushBeforeAppends still reaches
// it first, as long as everything fits what is gathered.
TEST(PosixHostTest, PipeGetsRewrittenBytesInOrderAfterFlushBeforeAppends) {
  TempDir dir;
  const std::string pipe = dir.path().string() + "/P.DAT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PosixHost host;
  int error = -1;
  auto file = host.files().CreateBinary(pipe, error);
  ASSERT_NE(file, nullptr);
  file->Write(0, std::string(84, '\0'));
  file->Write(84, std::string(5000, 'n'));
  file->FlushBeforeAppends();
  file->Write(5084, std::string(9000, 't'));
  file->Write(0, std::string(84, 'h'));
  file->Close();
  std::string received(20000, '\0');
  ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  ASSERT_GT(n, 0);
  received.resize(static_cast<size_t>(n));
  EXPECT_EQ(received, std::string(84, 'h') + std::string(5000, 'n') + std::string(9000, 't'));
}

TEST(PosixHostTest, VersionAndClockAreSane) {
  PosixHost host;
  SystemVersion v = host.OsVersion();
  EXPECT_GT(v.major, 0);
  DateTime now = host.Now();
  EXPECT_GE(now.year, 2000);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

TEST(PosixHostTest, WritingAFileOpenedForReadingFailsAtOnce) {
  zyk::testing::TempDir dir;
  dir.Write("R.DAT", "keep");
  PosixHost host;
  int error = -1;
  auto file = host.files().OpenBinary(dir.path().string() + "/R.DAT", false, error);
  ASSERT_NE(file, nullptr);
  EXPECT_THROW(file->Write(0, "x"), IoFault);
  file.reset();
  EXPECT_EQ(dir.Read("R.DAT"), "keep");
}

// A file opened for reading maps whole and stays mapped after Close; a file opened for
// writing, and an empty one, are not mapped (they are read).
TEST(PosixHostTest, FileOpenedForReadingMapsWholeUntilDestroyed) {
  zyk::testing::TempDir dir;
  std::string bytes(70000, 'x');
  bytes[0] = '\0';
  bytes.back() = 'z';
  dir.Write("R.DAT", bytes);
  dir.Write("E.DAT", "");
  PosixHost host;
  int error = -1;
  auto file = host.files().OpenBinary(dir.path().string() + "/R.DAT", false, error);
  ASSERT_NE(file, nullptr);
  std::string_view mapped = file->MapWhole();
  file->Close();
  EXPECT_EQ(mapped, bytes);
  EXPECT_EQ(file->MapWhole().data(), mapped.data());
  auto writable = host.files().OpenBinary(dir.path().string() + "/R.DAT", true, error);
  ASSERT_NE(writable, nullptr);
  EXPECT_TRUE(writable->MapWhole().empty());
  auto empty = host.files().OpenBinary(dir.path().string() + "/E.DAT", false, error);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->MapWhole().empty());
}

}  // namespace
}  // namespace zyk

namespace zyk {
namespace {

// A created file is written beside its target, under a name of this process's own, and takes
// the target's place only when closed: until then, and for good when it is given up, the target
// is as it was. The target's permissions and a link leading to it are kept.
TEST(PosixHostTest, CreatedFileReplacesItsTargetOnlyWhenClosed) {
  zyk::testing::TempDir dir;
  const std::string base = dir.path().string() + "/";
  const std::string suffix = std::string(kReplacementSuffix) + "." + std::to_string(::getpid());
  dir.Write("GAME.DAT", "previous");
  std::filesystem::permissions(dir.path() / "GAME.DAT", std::filesystem::perms(0600));
  PosixHost host;
  int error = -1;
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "given up");
    auto file = host.files().CreateBinary(base + "GAME.DAT", error);
    ASSERT_NE(file, nullptr);
    file->Write(0, "complete");
    file->Flush();
    EXPECT_EQ(dir.Read("GAME.DAT"), "previous");
    EXPECT_EQ(dir.Read("GAME.DAT" + suffix), "complete");
    if (closed) file->Close();
    file.reset();
    EXPECT_EQ(dir.Read("GAME.DAT"), closed ? "complete" : "previous");
    EXPECT_FALSE(dir.HasTemporaryOf("GAME.DAT"));
  }
  EXPECT_EQ(std::filesystem::status(dir.path() / "GAME.DAT").permissions(),
            std::filesystem::perms(0600));
  // A file under this process's own name, left by an earlier process of the same number.
  dir.Write("GAME.DAT" + suffix, "left by an earlier run");
  auto again = host.files().CreateBinary(base + "GAME.DAT", error);
  ASSERT_NE(again, nullptr);
  again->Write(0, "again");
  again->Close();
  EXPECT_EQ(dir.Read("GAME.DAT"), "again");
  EXPECT_FALSE(dir.HasTemporaryOf("GAME.DAT"));

  dir.Write("real/STORY.NEW", "previous");
  std::filesystem::create_symlink("real/STORY.NEW", dir.path() / "STORY.NEW");
  auto text = host.files().CreateText(base + "STORY.NEW", error);
  ASSERT_NE(text, nullptr);
  text->WriteLine("complete");
  text->Close();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "STORY.NEW"));
  EXPECT_EQ(dir.Read("real/STORY.NEW"), "complete\r\n");
  EXPECT_FALSE(dir.HasTemporaryOf("real/STORY.NEW"));
}

// A process number that no live process has: a child's, once it has ended.
pid_t EndedProcess() {
  pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Writing a target removes the temporary files that ended runs left beside it, and only those:
// a live process's stays, as does another target's; a second file of this process for the same
// target gets a name of its own.
TEST(PosixHostTest, CreatingRemovesTheLeftoversOfEndedRunsOnly) {
  zyk::testing::TempDir dir;
  const std::string base = dir.path().string() + "/";
  const std::string prefix = std::string("GAME.DAT") + kReplacementSuffix;
  const std::string dead = prefix + "." + std::to_string(EndedProcess());
  const std::string live = prefix + "." + std::to_string(::getppid());
  const std::string other = std::string("OTHER.DAT") + kReplacementSuffix + ".1";
  for (const std::string& name : {prefix, dead, dead + "-2", live, other, prefix + ".x"}) {
    dir.Write(name, "left");
  }
  PosixHost host;
  int error = -1;
  auto first = host.files().CreateBinary(base + "GAME.DAT", error);
  auto second = host.files().CreateBinary(base + "GAME.DAT", error);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (const std::string& gone : {prefix, dead, dead + "-2"}) EXPECT_FALSE(dir.Exists(gone));
  for (const std::string& kept : {live, other, prefix + ".x"}) EXPECT_TRUE(dir.Exists(kept));
  first->Write(0, "first");
  second->Write(0, "second");
  first->Close();
  EXPECT_EQ(dir.Read("GAME.DAT"), "first");
  second->Close();
  EXPECT_EQ(dir.Read("GAME.DAT"), "second");
  std::filesystem::remove(dir.path() / live);
  std::filesystem::remove(dir.path() / (prefix + ".x"));
  EXPECT_FALSE(dir.HasTemporaryOf("GAME.DAT"));
}

}  // namespace
}  // namespace zyk
