// The index page of the example game in a real browser (headless Chromium): it renders, its
// rooms and map are in the rendered DOM, nothing on it complains, and a screenshot is kept
// in the test output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "inspector_fixture.h"
#include "support/headless_browser.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(IndexPageInBrowserTest, ExampleGameRendersWithoutErrors) {
  if (testing::FindChromium().empty()) {
    GTEST_SKIP() << "no headless browser: Debian's chromium is not installed "
                    "(apt-get install -y chromium; .ci/run installs it)";
  }
  testing::TempDir dir;
  dir.Write("cave.dat", testing::ExampleDataFile());
  testing::ZykRun run = testing::RunZykInfo(dir, {"--html", "cave.html", "cave"});
  ASSERT_EQ(run.status, 0) << run.errors;

  std::filesystem::path output = std::filesystem::path(ZYK_TEST_OUTPUT_DIR) / "index_page";
  std::filesystem::create_directories(output);
  std::filesystem::copy_file(dir.path() / "cave.html", output / "cave.html",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::path screenshot = output / "cave-index.png";
  std::filesystem::remove(screenshot);
  testing::BrowserRun browser =
      testing::LoadInBrowser(output / "cave.html", screenshot, 1280, 2400);
  ASSERT_TRUE(browser.available) << browser.reason;
  ASSERT_EQ(browser.status, 0) << browser.log;

  for (const char* part : {"<tr id=\"node-1\">", "<tr id=\"node-6\">", "id=\"room-1\"",
                           "class=\"exit\"", "id=\"problems\"", "No problems found."}) {
    EXPECT_NE(browser.dom.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(browser.log.find(":CONSOLE"), std::string::npos) << browser.log;
  std::string png = ReadFile(screenshot);
  ASSERT_GT(png.size(), 10000u) << "the screenshot is missing or blank: " << screenshot;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  std::cout << "screenshot: " << screenshot.string() << "\n";
}

}  // namespace
}  // namespace zyk
