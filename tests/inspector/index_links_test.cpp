// Every link of the index leads to its target: each page written is parsed (expat), and each
// href and src must name a page of the index and an id on it. The example game's index is one
// page; a generated game's is split into the folder beside the main page, written the same
// way on every run.
#include <gtest/gtest.h>

#include <filesystem>

#include "inspector_fixture.h"
#include "support/link_checker.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t k = 0; k < lines.size() && k < 20; ++k) text += lines[k] + "\n";
  return text;
}

TEST(IndexLinksTest, TheExampleGameIsOnePageWhoseLinksAllLead) {
  testing::TempDir dir;
  dir.Write("cave.dat", testing::ExampleDataFile());
  testing::ZykRun run = testing::RunZykInfo(dir, {"--html", "cave.html", "cave"});
  ASSERT_EQ(run.status, 0) << run.errors;
  testing::LinkReport report = testing::CheckLinks(dir.path() / "cave.html");
  EXPECT_EQ(report.pages, std::vector<std::string>{"cave.html"});
  EXPECT_GT(report.links, 50u);
  EXPECT_EQ(Joined(report.broken), "");
}

TEST(IndexLinksTest, AGeneratedGameIsSplitIntoPagesWhoseLinksAllLead) {
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  testing::TempDir dir;
  testing::CompileGeneratedGame(dir, 0.125);
  fs::create_directories(dir.path() / "out");
  testing::ZykRun run = testing::RunZykInfo(dir, {"--html", "out/index.html", "BENCH"});
  ASSERT_EQ(run.status, 0) << run.errors;
  testing::LinkReport report = testing::CheckLinks(dir.path() / "out" / "index.html");
  EXPECT_EQ(Joined(report.broken), "");
  for (const char* page :
       {"index.html", "index_files/map.svg", "index_files/rooms-1.html", "index_files/rooms-3.html",
        "index_files/things-3.html", "index_files/messages-2.html", "index_files/problems.html"}) {
    EXPECT_NE(std::find(report.pages.begin(), report.pages.end(), page), report.pages.end())
        << page;
  }
  EXPECT_GT(report.links, 5000u);
  // The main page is small whatever the game's size: the summary, an overview, the contents.
  EXPECT_LT(fs::file_size(dir.path() / "out" / "index.html"), 200000u);

  // A file where the folder goes: the index is not written, and says why.
  dir.Write("blocked_files", "mine");
  run = testing::RunZykInfo(dir, {"--html", "blocked.html", "BENCH"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("zykinfo: cannot make the folder blocked_files: File exists"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(dir.Read("blocked_files"), "mine");
  EXPECT_FALSE(dir.Exists("blocked.html"));

  // Written again, every file is the same.
  fs::create_directories(dir.path() / "again");
  run = testing::RunZykInfo(dir, {"--html", "again/index.html", "BENCH"});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const std::string& page : report.pages) {
    EXPECT_EQ(dir.Read("again/" + page), dir.Read("out/" + page)) << page;
  }
}

}  // namespace
}  // namespace zyk
