/*
 * Checks that the search for a semicolon reports each token it has to pass, and the end of input
 * as well, as one error each.
 */
#include "compiler/statement.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"

namespace zyk {
namespace {

using testing::CompilerFixture;

TEST(StatementTest, ExpectSemicolonReportsEachExtraToken) {
  CompilerFixture f;
  f.Start("B C;\nD");
  Diagnostics& diagnostics = f.state->diagnostics;
  ExpectSemicolon(*f.state);
  EXPECT_EQ(diagnostics.errorCount, 2);
  ExpectSemicolon(*f.state);  // D, then the end of input
  EXPECT_EQ(diagnostics.errorCount, 4);
  std::string out = f.host.console().output();
  // The first message follows the progress count directly, with no line break between them.
  EXPECT_NE(out.find("     1?Expected \";\" at line 1\n?Expected \";\" at line 1\n"),
            std::string::npos);
  EXPECT_NE(out.find("?Expected \";\" at line 2\n?Expected \";\" at line 2\n"), std::string::npos);
}

}  // namespace
}  // namespace zyk
