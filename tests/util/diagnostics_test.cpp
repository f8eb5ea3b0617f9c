/*
 * Checks how Diagnostics words, counts and routes messages. Each test moves the shared
 * SourcePosition, reports something and compares the console text, the error stream or the
 * counters. The first character of a message decides its kind: '%' makes a warning, while '?' and
 * '!' make errors.
 */
#include "util/diagnostics.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

// The order of the members matters: diagnostics is initialised from host and position, so it has
// to be declared after both.
struct DiagnosticsFixture {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics{host.console(), position};
  const std::string& out() { return host.console().output(); }
};

TEST(DiagnosticsTest, LineFormatsAndCounting) {
  DiagnosticsFixture f;
  f.position.lineNumber = 12;
  f.diagnostics.Report("?Illegal definition");
  f.diagnostics.ReportNumber("?Illegal word lexical value of ", -3, "");
  f.diagnostics.ReportNumbers("?Item #", 4, " illegally references item #", 7);
  f.position.lineNumber = 33;
  f.position.includeActive = true;
  f.position.includeLineNumber = 3;
  // The second argument goes behind the position, after a dash, and not into the message itself.
  f.diagnostics.Report("%Illegal word modifier", "FOO");
  f.diagnostics.Report("!Odd");
  EXPECT_EQ(f.out(),
            "?Illegal definition at line 12\n"
            "?Illegal word lexical value of -3 at line 12\n"
            "?Item #4 illegally references item #7 at line 12\n"
            "%Illegal word modifier at line 33 (3) - FOO\n"
            "!Odd at line 33 (3)\n");
  // Three '?' messages and the '!' one make 4 errors; the '%' one is the only warning.
  EXPECT_EQ(f.diagnostics.errorCount, 4);
  EXPECT_EQ(f.diagnostics.warningCount, 1);
}

TEST(DiagnosticsTest, NoWarningsCountsButHides) {
  DiagnosticsFixture f;
  f.diagnostics.noWarnings = true;
  f.diagnostics.Report("%Hidden", "X");
  f.diagnostics.Report("?Shown");
  EXPECT_EQ(f.out(), "?Shown at line 0\n");
  EXPECT_EQ(f.diagnostics.warningCount, 1);
  EXPECT_EQ(f.diagnostics.errorCount, 1);
}

TEST(DiagnosticsTest, MachineReadableLinesGiveFileAndOwnLine) {
  DiagnosticsFixture f;
  f.diagnostics.Report("?Before");  // not asked for yet: nothing on the error stream
  f.diagnostics.machineReadable = true;
  f.position.StartMain("game.fns");
  for (int i = 0; i < 4; ++i) f.position.CountLine();
  f.diagnostics.Report("?Illegal item attribute", "WIEGHT");
  f.position.StartInclude("rooms.fns");
  f.position.CountLine();
  f.position.CountLine();
  f.diagnostics.ReportNumber("%Multi-line message #", 4, " text not necessary");
  // This text has no leading mark, yet the error stream calls it an error, and its console line
  // leaves out the include's own line.
  f.diagnostics.ReportAtLine("File not found - X.FNS");
  f.position.EndInclude();
  f.position.CountLine();
  f.diagnostics.ReportNumbers("?Item #", 4, " illegally references item #", 7);
  f.diagnostics.ReportPlainError("?Not enough memory");
  f.diagnostics.noWarnings = true;
  // A hidden warning must be missing from the error stream as well as from the console.
  f.diagnostics.Report("%Hidden");
  EXPECT_EQ(f.position.lineNumber, 7);
  EXPECT_EQ(f.host.console().errors(),
            "game.fns:4: error: Illegal item attribute - WIEGHT\n"
            "rooms.fns:2: warning: Multi-line message #4 text not necessary\n"
            "rooms.fns:2: error: File not found - X.FNS\n"
            "game.fns:5: error: Item #4 illegally references item #7\n"
            "zyk: error: Not enough memory\n");
  EXPECT_EQ(f.out(),
            "?Before at line 0\n"
            "?Illegal item attribute at line 4 - WIEGHT\n"
            "%Multi-line message #4 text not necessary at line 6 (2)\n"
            "File not found - X.FNS at line 6\n"
            "?Item #4 illegally references item #7 at line 7\n"
            "?Not enough memory\n");
}

}  // namespace
}  // namespace zyk
