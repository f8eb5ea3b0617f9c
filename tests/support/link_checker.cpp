/*
 * Checks the links among the pages below the main page's folder in two passes. The first parses
 * each .html and .svg file and gathers its ids; the second resolves each link against them. The
 * ids must be complete before the second pass, since a link may point to a page parsed later.
 */
#include "support/link_checker.h"

#include <map>
#include <set>

#include "support/run_zyk.h"
#include "support/xml_tree.h"

namespace zyk::testing {
namespace {

namespace fs = std::filesystem;

bool IsPage(const fs::path& path) {
  return path.extension() == ".html" || path.extension() == ".svg";
}

}  // namespace

LinkReport CheckLinks(const fs::path& mainPage) {
  LinkReport report;
  fs::path root = fs::absolute(mainPage).parent_path();
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && IsPage(entry.path())) files.push_back(entry.path());
  }
  std::map<fs::path, std::set<std::string>> ids;
  std::map<fs::path, XmlTree> trees;
  for (const fs::path& file : files) {
    // Normalized paths serve as map keys, so that a link written with ".." compares equal to the
    // file it names.
    fs::path key = file.lexically_normal();
    report.pages.push_back(fs::relative(file, root).string());
    trees[key] = ParseXml(ReadFile(file));
    if (!trees[key].error.empty()) {
      report.broken.push_back(report.pages.back() + ": not well-formed: " + trees[key].error);
    }
    for (const XmlElement& element : trees[key].elements) {
      if (element.Has("id")) ids[key].insert(element.Attribute("id"));
    }
  }
  for (const auto& [file, tree] : trees) {
    for (const XmlElement& element : tree.elements) {
      for (const char* attribute : {"href", "src", "xlink:href"}) {
        if (!element.Has(attribute)) continue;
        std::string link = element.Attribute(attribute);
        ++report.links;
        size_t hash = link.find('#');
        // In sub/b.html, "../a.html#x" splits into the path "../a.html" and the fragment "x", and
        // the target becomes a.html in the root. A bare "#x" has an empty path and so targets the
        // page itself.
        std::string path = link.substr(0, hash);
        std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
        fs::path target = path.empty() ? file : (file.parent_path() / path).lexically_normal();
        std::string where = fs::relative(file, root).string() + ": " + link;
        // A colon is taken as the mark of a scheme, as in "https:", so such a link is reported
        // without a lookup.
        if (link.find(':') != std::string::npos || ids.count(target) == 0) {
          report.broken.push_back(where);
        } else if (!fragment.empty() && ids[target].count(fragment) == 0) {
          report.broken.push_back(where);
        }
      }
    }
  }
  return report;
}

}  // namespace zyk::testing
