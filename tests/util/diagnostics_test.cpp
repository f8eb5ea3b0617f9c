#include "util/diagnostics.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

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
  f.diagnostics.Report("%Illegal word modifier", "FOO");
  f.diagnostics.Report("!Odd");
  EXPECT_EQ(f.out(),
            "?Illegal definition at line 12\n"
            "?Illegal word lexical value of -3 at line 12\n"
            "?Item #4 illegally references item #7 at line 12\n"
            "%Illegal word modifier at line 33 (3) - FOO\n"
            "!Odd at line 33 (3)\n");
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

}  // namespace
}  // namespace zyk
