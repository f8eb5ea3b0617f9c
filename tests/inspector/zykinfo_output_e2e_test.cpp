// zykinfo's output files through the real binary: it replaces only its own output of the same
// kind, "-" is standard output, and every output that cannot be created or written (a missing
// directory, a full device, the file size limit, a pipe nobody reads) ends with one line
// naming it and the system's reason, status 2 and no part of the file left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::ExampleDataFile;
using testing::RunZykInfo;
using testing::TempDir;

class ZykInfoOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("CAVE.DAT", ExampleDataFile());
    dir.Write("CAVE.FNS", testing::ReadExample("CAVE.FNS"));
  }
  TempDir dir;
};

TEST_F(ZykInfoOutputTest, AnyOtherExistingFileIsLeftByteForByte) {
  struct Case {
    const char* option;
    const char* name;
    std::string content;
    const char* kind;
  };
  const Case cases[] = {
      {"--dot", "CAVE.FNS", testing::ReadExample("CAVE.FNS"), "a Graphviz map"},
      {"--map", "inc/MAP.FNS", "DEFINE MAP\r\n1 N = 2 ;\r\n", "an SVG map"},
      {"--html", "notes.html", "<!DOCTYPE html>\n<html><body>My notes</body></html>\n",
       "an HTML page"},
      {"--proof", "story.html", "<html><body>My story</body></html>\n", "an HTML page"},
      {"--map", "drawing.svg",
       "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "an SVG map"},
      {"--dot", "other.dot", "digraph other { a -> b }\n", "a Graphviz map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(c.name, c.content);
    testing::ZykRun run = RunZykInfo(dir, {c.option, c.name, "CAVE"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, std::string("zykinfo: ") + c.name + " is not " + c.kind +
                              " written by zykinfo; it is left alone\n");
    EXPECT_EQ(dir.Read(c.name), c.content);
    EXPECT_FALSE(dir.HasTemporaryOf(c.name));
  }
  // Nothing is written when one of the outputs may not be.
  testing::ZykRun run = RunZykInfo(dir, {"--map", "new.svg", "--dot", "CAVE.FNS", "CAVE"});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(dir.Exists("new.svg"));
}

// Its own output is replaced, also by one of another part of the map; so are an empty file
// and a device.
TEST_F(ZykInfoOutputTest, ItsOwnOutputIsReplaced) {
  dir.Write("empty.svg", "");
  const std::vector<std::vector<std::string>> runs = {
      {"--map", "a.svg", "--dot", "a.dot", "--html", "a.html", "CAVE"},
      {"--map", "a.svg", "--dot", "a.dot", "--html", "a.html", "--around", "5", "CAVE"},
      {"--map", "empty.svg", "--dot", "/dev/null", "CAVE"},
  };
  for (const auto& args : runs) {
    testing::ZykRun run = RunZykInfo(dir, args);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
  }
  EXPECT_NE(dir.Read("a.svg"), dir.Read("empty.svg"));  // the second is the whole map
  EXPECT_EQ(dir.Read("a.svg").find("id=\"room-1\""), std::string::npos);
  EXPECT_NE(dir.Read("empty.svg").find("id=\"room-1\""), std::string::npos);
}

TEST_F(ZykInfoOutputTest, DashIsStandardOutput) {
  for (const char* option : {"--map", "--dot", "--html"}) {
    SCOPED_TRACE(option);
    const std::string file = std::string("file") + option;
    ASSERT_EQ(RunZykInfo(dir, {option, file, "CAVE"}).status, 0);
    testing::ZykRun run = RunZykInfo(dir, {option, "-", "CAVE"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.output == dir.Read(file));
    EXPECT_FALSE(dir.Exists("-"));
  }
}

struct Failure {
  const char* name;
  std::vector<std::string> args;
  const char* line;     // the one line on standard error
  const char* written;  // the output named, to be left nowhere ("" for none)
  enum Output { kFile, kFullDevice, kClosedPipe } output = kFile;
  rlim_t sizeLimit = RLIM_INFINITY;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class ZykInfoWriteFailureTest : public ::testing::TestWithParam<Failure> {};

// Runs the case: zykinfo's status and what it wrote on standard error.
std::pair<int, std::string> RunFailure(const TempDir& dir, const Failure& c) {
  testing::ChildSetup setup;
  if (c.output == Failure::kFullDevice) setup.output = ::open("/dev/full", O_WRONLY);
  int pipe[2] = {-1, -1};
  if (c.output == Failure::kClosedPipe && ::pipe(pipe) == 0) {
    ::close(pipe[0]);
    setup.output = pipe[1];
  }
  const std::filesystem::path errors = dir.path() / "errors.txt";
  setup.errors = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const rlim_t limit = c.sizeLimit;
  setup.beforeExec = [limit] {
    rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
  };
  pid_t pid = testing::StartZykInfo(dir, c.args, setup);
  for (int fd : {setup.output, setup.errors}) {
    if (fd >= 0) ::close(fd);
  }
  int status = testing::WaitForZyk(pid);
  return {status, dir.Read("errors.txt")};
}

TEST_P(ZykInfoWriteFailureTest, OneLineWithTheSystemsReasonAndStatusTwo) {
  const Failure& c = GetParam();
  TempDir dir;
  dir.Write("CAVE.DAT", ExampleDataFile());
  auto [status, errors] = RunFailure(dir, c);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors, std::string(c.line) + "\n");
  if (*c.written != '\0') {
    EXPECT_FALSE(dir.Exists(c.written));
    EXPECT_FALSE(dir.HasTemporaryOf(c.written));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ZykInfoWriteFailureTest,
    ::testing::Values(
        Failure{"MissingDirectory",
                {"--map", "nowhere/CAVE.svg", "CAVE"},
                "zykinfo: cannot write nowhere/CAVE.svg: No such file or directory",
                ""},
        Failure{"Directory", {"--dot", ".", "CAVE"}, "zykinfo: cannot write .: Is a directory", ""},
        Failure{"FullDevice",
                {"--html", "/dev/full", "CAVE"},
                "zykinfo: cannot write /dev/full: No space left on device",
                ""},
        Failure{"FileSizeLimit",
                {"--html", "CAVE.html", "CAVE"},
                "zykinfo: cannot write CAVE.html: File too large",
                "CAVE.html",
                Failure::kFile,
                4096},
        Failure{"JsonToAFullDevice",
                {"--json", "CAVE"},
                "zykinfo: cannot write standard output: No space left on device",
                "",
                Failure::kFullDevice},
        Failure{"DashToAPipeNobodyReads",
                {"--map", "-", "CAVE"},
                "zykinfo: cannot write standard output: Broken pipe",
                "",
                Failure::kClosedPipe},
        Failure{"DevStdoutToAPipeNobodyReads",
                {"--map", "/dev/stdout", "CAVE"},
                "zykinfo: cannot write /dev/stdout: Broken pipe",
                "",
                Failure::kClosedPipe}),
    [](const ::testing::TestParamInfo<Failure>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace zyk
