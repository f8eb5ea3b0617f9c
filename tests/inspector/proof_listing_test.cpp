// zykinfo --proof: the example game's listing as the committed docs/cave-proof.txt, the
// parts a small game shows only at its edges, the HTML page parsed by expat and rendered in
// headless Chromium, and the index page's section of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "inspector_fixture.h"
#include "support/headless_browser.h"
#include "support/run_zyk.h"
#include "support/xml_tree.h"

namespace zyk {
namespace {

using testing::ReadFile;
using testing::RunZykInfo;
using testing::TempDir;
using testing::ZykRun;

// Compares the whole listing byte for byte, so a change to the wording, the line breaks or the
// example game fails here until the committed text is written anew.
TEST(ProofListingTest, TheExampleGameReadsAsTheCommittedText) {
  TempDir dir;
  dir.Write("CAVE.DAT", testing::ExampleDataFile());
  ZykRun run = RunZykInfo(dir, {"--proof", "CAVE"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // Regenerate with: zykinfo --proof CAVE > docs/cave-proof.txt (in a folder with CAVE.DAT).
  EXPECT_EQ(run.output, ReadFile(testing::SourceDir() / "docs" / "cave-proof.txt"));
}

TEST(ProofListingTest, ExitsInWordsItemsElsewhereAndTextsNoOneNames) {
  TempDir dir;
  // E = 9 names a node that the source does not define, PW = 1 leads back to its own node, U = *2
  // carries the star, BOX has no LOCATION, and no node or item names message 7. Message 3 has two
  // text lines, which must come out as two lines under one heading.
  dir.Write("GAME.DAT",
            testing::CompileDataFile("DEFINE MAP\n"
                                     "1 MESSAGE(0) = 1 N = 2 E = 9 PW = 1 U = *2 ;\n"
                                     "2 MESSAGE(0) = 2 MESSAGE(1) = 3 S = 1 ;\n"
                                     "DEFINE ITEMS ;\n"
                                     "ME YOURSELF 1 PLAYER LOCATION = 2 ;\n"
                                     "BOX SMALL BOX 2 DESCRIPTION = 1 ;\n",
                                     "1,Hall.\n2,Yard.\n3,It is raining\n3,in the yard.\n"
                                     "7,Never named.\n.ITEMS\n1,A small box.\n"));
  ZykRun run = RunZykInfo(dir, {"--proof", "GAME"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The parts are looked for one by one, indentation and line ends included, so their order among
  // themselves is not checked here.
  for (const char* part :
       {"Node 2: Yard.\n  MESSAGE(0), message 2:\n    Yard.\n"
        "  MESSAGE(1), message 3:\n    It is raining\n    in the yard.\n",
        "    North: 2, Yard.\n    East: 9 (no such node)\n    Up (conditional): 2, Yard.\n"
        "    P-West: 1, Hall.\n",
        "Items elsewhere:\n  #2 SMALL BOX\n    A small box.\n",
        "(the game's own logic may still show them):\n  Message 7:\n    Never named.\n"}) {
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n---\n" << run.output;
  }
  // Map order: the player's starting node first.
  EXPECT_LT(run.output.find("Node 2:"), run.output.find("Node 1:"));
}

TEST(ProofListingTest, TheIndexPageHoldsItAndLinksToIt) {
  TempDir dir;
  dir.Write("CAVE.DAT", testing::ExampleDataFile());
  ZykRun run = RunZykInfo(dir, {"--html", "cave.html", "CAVE"});
  ASSERT_EQ(run.status, 0) << run.errors;
  testing::XmlTree tree = testing::ParseXml(dir.Read("cave.html"));
  ASSERT_EQ(tree.error, "");
  EXPECT_EQ(tree.Find("a", "href", "#proof").size(), 1u);
  ASSERT_EQ(tree.Find("section", "id", "proof").size(), 1u);
  // Its ids are apart from the index's own, and its links lead within it.
  EXPECT_EQ(tree.Find("section", "id", "proof-node-6").size(), 1u);
  EXPECT_EQ(tree.Find("a", "href", "#proof-node-6").size(), 1u);
}

TEST(ProofListingTest, ThePageIsWellFormedLinkedAndRendersInABrowser) {
  TempDir dir;
  dir.Write("CAVE.DAT", testing::ExampleDataFile());
  ZykRun run = RunZykInfo(dir, {"--proof", "cave-proof.html", "CAVE"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  std::string page = dir.Read("cave-proof.html");
  testing::XmlTree tree = testing::ParseXml(page);
  ASSERT_EQ(tree.error, "");
  EXPECT_TRUE(tree.Find("script").empty());
  // The letters are barred anywhere in the page, so even a namespace declaration or a game text
  // that mentions a web address would fail this.
  EXPECT_EQ(page.find("http"), std::string::npos);  // nothing fetched
  std::vector<std::string> sections;
  for (const testing::XmlElement* section : tree.Find("section")) {
    sections.push_back(section->Attribute("id"));
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"node-1", "node-2", "node-3", "node-4", "node-5",
                                                "node-6", "unreferenced"}));
  // substr(1) drops the leading #, so #node-2 is looked up as the id node-2. A count of 0 is a
  // dead link and a count of 2 a repeated id; both fail.
  for (const testing::XmlElement* link : tree.Find("a")) {
    std::string target = link->Attribute("href").substr(1);
    EXPECT_EQ(tree.Find("", "id", target).size(), 1u) << target;
  }
  // at(0) throws when the item is absent, which fails the test instead of reading past the end.
  // The element's text is joined without a separator, hence COIN directly followed by A.
  EXPECT_EQ(tree.Find("li", "id", "item-5").at(0)->within,
            "In it: #5 GOLD COIN"
            "A gold coin, stamped with the face of a forgotten king.");

  // The skip returns from the test here, after the checks of the parsed page have run. Checks that
  // need no browser belong above this line.
  if (testing::FindChromium().empty()) GTEST_SKIP() << testing::kNoBrowser;
  std::filesystem::path output = std::filesystem::path(ZYK_TEST_OUTPUT_DIR) / "proof_page";
  std::filesystem::create_directories(output);
  // The copy from an earlier run may still be in the output folder; without overwrite_existing,
  // copy_file would then throw.
  std::filesystem::copy_file(dir.path() / "cave-proof.html", output / "cave-proof.html",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::path screenshot = output / "cave-proof.png";
  // A picture left by an earlier run would pass the size check below even if the browser wrote
  // none. Removing a file that is not there is no error.
  std::filesystem::remove(screenshot);
  // The width of an A4 page at 96 dots an inch, the narrower of A4 and Letter.
  testing::BrowserRun browser =
      testing::LoadInBrowser(output / "cave-proof.html", screenshot, 794, 1600);
  ASSERT_TRUE(browser.available) << browser.reason;
  ASSERT_EQ(browser.status, 0) << browser.log;
  for (const char* part : {"<section id=\"node-6\">", "Down (conditional): ", "In it: "}) {
    EXPECT_NE(browser.dom.find(part), std::string::npos) << part;
  }
  // Chromium marks console messages in its log with :CONSOLE, so a complaint the page causes there
  // fails the test.
  EXPECT_EQ(browser.log.find(":CONSOLE"), std::string::npos) << browser.log;
  std::string png = ReadFile(screenshot);
  ASSERT_GT(png.size(), 10000u) << "the screenshot is missing or blank: " << screenshot;
  std::cout << "screenshot: " << screenshot.string() << "\n";
}

}  // namespace
}  // namespace zyk
