// LinkChecker: parses every page of a written index (expat) and finds each link whose target
// file or element does not exist, and each link that leads out of the index.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zyk::testing {

struct LinkReport {
  std::vector<std::string> pages;   // the files parsed, relative to the main page's folder
  std::vector<std::string> broken;  // "PAGE: href" of each broken link; parse faults too
  size_t links = 0;                 // the links followed
};

// Checks `mainPage` and, with it, the .html and .svg files of its folder and of the folders
// below it: every href and src must name a file among them (or the page itself) and, after a
// "#", an id in that file.
LinkReport CheckLinks(const std::filesystem::path& mainPage);

}  // namespace zyk::testing
