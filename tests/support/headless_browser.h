// HeadlessBrowser: loads a page in the system's headless Chromium, as a test's real browser,
// and gives back the rendered DOM and a screenshot; says why when no browser can be had.
#pragma once

#include <filesystem>
#include <string>

namespace zyk::testing {

struct BrowserRun {
  bool available = false;  // false: no browser; `reason` says why
  std::string reason;
  int status = -1;  // exit status of the browser
  std::string dom;  // the page's DOM after loading (--dump-dom)
  std::string log;  // what the browser wrote on standard error
};

// The Chromium executable on this machine, or "" when there is none. The tests that need it
// skip without it:  if (FindChromium().empty()) GTEST_SKIP() << kNoBrowser;
std::filesystem::path FindChromium();
inline constexpr const char* kNoBrowser =
    "no headless browser: Debian's chromium is not installed "
    "(apt-get install -y chromium; .ci/run installs it)";

// Loads `page` (a local file) with the given window width and height, writes a screenshot
// to `screenshot` and dumps the DOM; gives up after `timeoutSeconds`.
BrowserRun LoadInBrowser(const std::filesystem::path& page, const std::filesystem::path& screenshot,
                         int width, int height, int timeoutSeconds = 120);

}  // namespace zyk::testing
