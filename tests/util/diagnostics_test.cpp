/*
 * Drives Diagnostics::Report over a MemoryHost console and compares whole output streams. A report
 * joins a Message, a place such as kAtReader, and optional numbers and argument; the current line
 * comes from the SourcePosition that the test moves between reports. The console output gets the
 * readable line, and the error stream gets a file:line form once machineReadable is set. The
 * counters go up whether or not the line is shown.
 */
#include "util/diagnostics.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

// The {} marks are filled from the report's numbers in order: {4, 7} gives "Item #4 illegally
// references item #7".
constexpr Message kDefinition{Severity::Error, "Illegal definition"};
constexpr Message kLexical{Severity::Error, "Illegal word lexical value of {}"};
constexpr Message kReferences{Severity::Error, "Item #{} illegally references item #{}"};
constexpr Message kModifier{Severity::Warning, "Illegal word modifier"};
constexpr Message kMultiLine{Severity::Warning, "Multi-line message #{} text not necessary"};
// The third part takes the place of the usual " at line ", and the fourth follows the line number
// with its own {} filled. The machine-readable form drops the third and keeps the fourth.
constexpr Message kNotAscending{Severity::Error, "Messages not in ascending numerical order",
                                " at text line ", " ({} to {})"};

// Members are initialized in declaration order, so host and position must stand before
// diagnostics, which is built from them. Later changes to position are seen by the next report,
// which the tests depend on.
struct DiagnosticsFixture {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics{host.console(), position};
  const std::string& out() { return host.console().output(); }
};

// Severity sets the lead character: '?' for an error, '%' for a warning, none for a failure. The
// failure still counts as an error, which makes seven errors beside the one warning.
TEST(DiagnosticsTest, LineFormatsAndCounting) {
  DiagnosticsFixture f;
  f.position.lineNumber = 12;
  f.diagnostics.Report(kDefinition, kAtReader);
  f.diagnostics.Report(kLexical, kAtReader, {.numbers = {-3}});
  f.diagnostics.Report(kReferences, kAtReader, {.numbers = {4, 7}});
  f.position.lineNumber = 33;
  f.position.includeActive = true;
  f.position.includeLineNumber = 3;
  f.diagnostics.Report(kModifier, kAtReader, {.argument = "FOO"});
  f.diagnostics.Report({Severity::Failure, "File does not exist - X.FNS"}, kAtReaderLine);
  f.diagnostics.Report(kNotAscending, kAtReaderLine, {.numbers = {5, 2}});
  f.diagnostics.Report({Severity::Error, "Not enough memory"}, kNowhere);
  f.diagnostics.Report({Severity::Error, "Quoted literal is too long"}, kReaderUnshown);
  EXPECT_EQ(f.out(),
            "?Illegal definition at line 12\n"
            "?Illegal word lexical value of -3 at line 12\n"
            "?Item #4 illegally references item #7 at line 12\n"
            "%Illegal word modifier at line 33 (3) - FOO\n"
            "File does not exist - X.FNS at line 33\n"
            "?Messages not in ascending numerical order at text line 33 (5 to 2)\n"
            "?Not enough memory\n"
            "?Quoted literal is too long\n");
  EXPECT_EQ(f.diagnostics.errorCount, 7);
  EXPECT_EQ(f.diagnostics.warningCount, 1);
}

// The warning reaches neither stream but still raises warningCount. No source has been started, so
// the line is 0 and the error stream has "zyk" where a file name would stand.
TEST(DiagnosticsTest, NoWarningsCountsButHides) {
  DiagnosticsFixture f;
  f.diagnostics.noWarnings = true;
  f.diagnostics.machineReadable = true;
  f.diagnostics.Report(kModifier, kAtReader, {.argument = "X"});
  f.diagnostics.Report(kDefinition, kAtReader);
  EXPECT_EQ(f.out(), "?Illegal definition at line 0\n");
  EXPECT_EQ(f.host.console().errors(), "zyk: error: Illegal definition\n");
  EXPECT_EQ(f.diagnostics.warningCount, 1);
  EXPECT_EQ(f.diagnostics.errorCount, 1);
}

// Two line counts run side by side: lineNumber goes on through the include, while the error stream
// uses the line within the current file. Four main lines, two include lines and one more main line
// end at lineNumber 7 but at game.fns:5.
TEST(DiagnosticsTest, MachineReadableLinesGiveFileAndOwnLine) {
  DiagnosticsFixture f;
  f.diagnostics.Report(kDefinition, kAtReader);  // not asked for yet: nothing on the error stream
  f.diagnostics.machineReadable = true;
  f.position.StartMain("game.fns");
  for (int i = 0; i < 4; ++i) f.position.CountLine();
  f.diagnostics.Report({Severity::Error, "Illegal item attribute"}, kAtReader,
                       {.argument = "WIEGHT"});
  f.position.StartInclude("rooms.fns");
  f.position.CountLine();
  f.position.CountLine();
  f.diagnostics.Report(kMultiLine, kAtReader, {.numbers = {4}});
  f.diagnostics.Report({Severity::Failure, "File does not exist - X.FNS"}, kAtReaderLine);
  f.diagnostics.Report(kNotAscending, kAtReaderLine, {.numbers = {5, 2}});
  // A place made by BegunAt points the error stream at the stored file and line, here game.fns:2,
  // though the reader is still in rooms.fns. The console line keeps the reader's position, 6 (2).
  FileLine begun{"game.fns", 2};
  f.diagnostics.Report({Severity::Error, "Unxpected end of source file"}, BegunAt(begun));
  // Going back to the main file must restore its name and its count of 4, so that the next line is
  // game.fns:5.
  f.position.EndInclude();
  f.position.CountLine();
  f.diagnostics.Report(kReferences, kAtReader, {.numbers = {4, 7}});
  f.diagnostics.Report({Severity::Error, "Not enough memory"}, kNowhere);
  // On the console this looks like kNowhere, with no place at all. The error stream tells them
  // apart: kReaderUnshown still gives game.fns:5, kNowhere gives "zyk".
  f.diagnostics.Report({Severity::Error, "Quoted literal is too long"}, kReaderUnshown);
  EXPECT_EQ(f.position.lineNumber, 7);
  EXPECT_EQ(f.host.console().errors(),
            "game.fns:4: error: Illegal item attribute - WIEGHT\n"
            "rooms.fns:2: warning: Multi-line message #4 text not necessary\n"
            "rooms.fns:2: error: File does not exist - X.FNS\n"
            "rooms.fns:2: error: Messages not in ascending numerical order (5 to 2)\n"
            "game.fns:2: error: Unxpected end of source file\n"
            "game.fns:5: error: Item #4 illegally references item #7\n"
            "zyk: error: Not enough memory\n"
            "game.fns:5: error: Quoted literal is too long\n");
  EXPECT_EQ(f.out(),
            "?Illegal definition at line 0\n"
            "?Illegal item attribute at line 4 - WIEGHT\n"
            "%Multi-line message #4 text not necessary at line 6 (2)\n"
            "File does not exist - X.FNS at line 6\n"
            "?Messages not in ascending numerical order at text line 6 (5 to 2)\n"
            "?Unxpected end of source file at line 6 (2)\n"
            "?Item #4 illegally references item #7 at line 7\n"
            "?Not enough memory\n"
            "?Quoted literal is too long\n");
}

}  // namespace
}  // namespace zyk
