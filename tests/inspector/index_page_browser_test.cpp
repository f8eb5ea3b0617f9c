// The index of the example game and of a generated game in a real browser (headless
// Chromium): they render, their rooms and maps are in the rendered DOM, nothing on them
// complains, and screenshots are kept in the test output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "inspector_fixture.h"
#include "support/headless_browser.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::kNoBrowser;
using testing::ReadFile;

// Loads `page` at 1280 by 2400 pixels, screenshot to `screenshot`; the page rendered with no
// complaint on the browser's console, and a screenshot that is not blank.
testing::BrowserRun ExpectRendered(const std::filesystem::path& page,
                                   const std::filesystem::path& screenshot) {
  std::filesystem::remove(screenshot);
  testing::BrowserRun browser = testing::LoadInBrowser(page, screenshot, 1280, 2400);
  EXPECT_TRUE(browser.available) << browser.reason;
  EXPECT_EQ(browser.status, 0) << browser.log;
  EXPECT_EQ(browser.log.find(":CONSOLE"), std::string::npos) << browser.log;
  std::string png = ReadFile(screenshot);
  EXPECT_GT(png.size(), 10000u) << "the screenshot is missing or blank: " << screenshot;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  std::cout << "screenshot: " << screenshot.string() << "\n";
  return browser;
}

TEST(IndexPageInBrowserTest, ExampleGameRendersWithoutErrors) {
  if (testing::FindChromium().empty()) GTEST_SKIP() << kNoBrowser;
  testing::TempDir dir;
  dir.Write("cave.dat", testing::ExampleDataFile());
  testing::ZykRun run = testing::RunZykInfo(dir, {"--html", "cave.html", "cave"});
  ASSERT_EQ(run.status, 0) << run.errors;

  std::filesystem::path output = std::filesystem::path(ZYK_TEST_OUTPUT_DIR) / "index_page";
  std::filesystem::create_directories(output);
  std::filesystem::copy_file(dir.path() / "cave.html", output / "cave.html",
                             std::filesystem::copy_options::overwrite_existing);
  testing::BrowserRun browser = ExpectRendered(output / "cave.html", output / "cave-index.png");
  for (const char* part : {"<tr id=\"node-1\">", "<tr id=\"node-6\">", "id=\"room-1\"",
                           "class=\"exit\"", "id=\"problems\"", "No problems found."}) {
    EXPECT_NE(browser.dom.find(part), std::string::npos) << part;
  }
}

// A generated game large enough for an index of pages: the main page shows the summary, the
// map overview and the contents; a page of rooms shows its rows.
TEST(IndexPageInBrowserTest, GeneratedGameIndexOfPagesRenders) {
  if (testing::FindChromium().empty()) GTEST_SKIP() << kNoBrowser;
  if (!testing::HavePython()) GTEST_SKIP() << testing::kNoPython;
  testing::TempDir dir;
  testing::CompileGeneratedGame(dir, 0.125);
  // A folder of its own: the browser keeps its profile beside the screenshot, and the tests
  // may run at once.
  std::filesystem::path output =
      std::filesystem::path(ZYK_TEST_OUTPUT_DIR) / "index_page_generated";
  std::filesystem::create_directories(output);
  std::filesystem::remove_all(output / "generated_files");
  testing::ZykRun run =
      testing::RunZykInfo(dir, {"--html", (output / "generated.html").string(), "BENCH"});
  ASSERT_EQ(run.status, 0) << run.errors;

  testing::BrowserRun main =
      ExpectRendered(output / "generated.html", output / "generated-index.png");
  for (const char* part : {"id=\"summary\"", "class=\"overview\"", "id=\"contents\"",
                           "href=\"generated_files/rooms-2.html\""}) {
    EXPECT_NE(main.dom.find(part), std::string::npos) << part;
  }
  testing::BrowserRun rooms =
      ExpectRendered(output / "generated_files" / "rooms-2.html", output / "generated-rooms-2.png");
  for (const char* part :
       {"<tr id=\"node-501\">", "<tr id=\"node-1000\">", "href=\"../generated.html#summary\""}) {
    EXPECT_NE(rooms.dom.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace zyk
