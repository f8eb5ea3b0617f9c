// The H command when its files fail to open: the help file itself, and a chained file in the
// middle of a topic, after which browsing goes on.
#include <gtest/gtest.h>

#include <string>

#include "host/memory_host.h"
#include "shell/shell.h"

namespace zyk {
namespace {

const char* const kMainFile =
    "Main intro\n"
    "*SOURCE\n"
    "Source text\n"
    "@SRC\n"
    "*LAST\n"
    "last text\n";

TEST(HelpIoFaultTest, HelpFileThatFailsToOpen) {
  MemoryHost host;
  host.files().Put("ZYK.HLP", kMainFile);
  host.files().FailOpen("ZYK.HLP");
  host.console().AddInput("H");
  RunShell(host, {});
  const std::string& output = host.console().output();
  EXPECT_NE(output.find("ZYK> Help not available\nZYK> "), std::string::npos) << output;
}

TEST(HelpIoFaultTest, ChainedFileThatFailsToOpen) {
  MemoryHost host;
  host.files().Put("ZYK.HLP", kMainFile);
  host.files().Put("SRC.HLP", "Source intro\n*WORDS\nwords text\n");
  host.files().FailOpen("SRC.HLP");
  host.console().AddInput("source");
  host.console().AddInput("last");
  RunShell(host, {"H"});
  const std::string& output = host.console().output();
  EXPECT_NE(output.find("SOURCE\n\nSource text\nFile does not exist - SRC.HLP\nTopic? "),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("LAST\n\nlast text\n"), std::string::npos) << output;
  EXPECT_EQ(host.files().Get("SRC.HLP"), "Source intro\n*WORDS\nwords text\n");
}

}  // namespace
}  // namespace zyk
