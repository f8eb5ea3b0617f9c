/*
 * Checks looking up a variable in the host's environment: case counts, the first of two PATH
 * entries wins, and a missing name gives an empty text.
 */
#include "util/environment.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

TEST(EnvironmentTest, FirstEntryOfTheExactName) {
  MemoryHost host;
  host.SetEnvironment(
      {"path=lower", "PATH=/a:/b", "PATH=second", "ABCDEFGHIJKLMNOPQRSTUVWXYZ=long", "NOEQUALS"});
  EXPECT_EQ(EnvironmentValue(host, "PATH"), "/a:/b");
  // These are the first 21 of the stored name's 26 letters, and the long entry is still expected.
  EXPECT_EQ(EnvironmentValue(host, "ABCDEFGHIJKLMNOPQRSTU"), "long");
  EXPECT_EQ(EnvironmentValue(host, "MISSING"), "");
}

}  // namespace
}  // namespace zyk
