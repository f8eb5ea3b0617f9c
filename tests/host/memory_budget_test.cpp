#include "host/memory_budget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zyk {
namespace {

TEST(MemoryBudgetTest, CountsCheckPointsAndPassesThemByDefault) {
  MemoryBudget budget;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(budget.Obtain(112));
  EXPECT_TRUE(budget.Obtain(0));
  EXPECT_EQ(budget.checks(), 6);
  budget.ResetCount();
  EXPECT_EQ(budget.checks(), 0);
}

// FailAt counts from the check points already passed: the n-th one from now fails alone.
TEST(MemoryBudgetTest, FailAtFailsOneCheckPoint) {
  MemoryBudget budget;
  EXPECT_TRUE(budget.Obtain(1));
  budget.FailAt(2);
  EXPECT_TRUE(budget.Obtain(1));
  EXPECT_FALSE(budget.Obtain(1));
  EXPECT_TRUE(budget.Obtain(1));
  budget.FailAt(1);
  budget.FailAt(0);  // off again
  EXPECT_TRUE(budget.Obtain(1));
}

TEST(MemoryBudgetTest, FailFromFailsEveryLaterCheckPoint) {
  MemoryBudget budget;
  budget.FailFrom(2);
  EXPECT_TRUE(budget.Obtain(1));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(budget.Obtain(1));
  budget.FailAt(1);  // a single failure replaces the onward one
  EXPECT_FALSE(budget.Obtain(1));
  EXPECT_TRUE(budget.Obtain(1));
}

// The address sanitizer ends the program on an allocation it cannot make instead of letting it
// fail, so a block that cannot be had cannot be asked for under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationsMayFail = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAllocationsMayFail = false;
#else
constexpr bool kAllocationsMayFail = true;
#endif
#else
constexpr bool kAllocationsMayFail = true;
#endif

// A block that cannot be had is refused, however much room the small blocks before it were
// shown to have, and the small blocks after it are still given.
TEST(MemoryBudgetTest, RefusesABlockThatCannotBeHad) {
  if (!kAllocationsMayFail) GTEST_SKIP() << "the address sanitizer ends a failed allocation";
  MemoryBudget budget;
  EXPECT_TRUE(budget.Obtain(112));
  EXPECT_FALSE(budget.Obtain(SIZE_MAX / 2));
  for (size_t i = 0; i < 3 * MemoryBudget::kProbeSpan / 256; ++i) {
    ASSERT_TRUE(budget.Obtain(256)) << i;
  }
  EXPECT_TRUE(budget.Obtain(MemoryBudget::kProbeSpan));
  EXPECT_FALSE(budget.Obtain(SIZE_MAX / 2));
  EXPECT_EQ(budget.checks(), 3 + 3 * MemoryBudget::kProbeSpan / 256 + 1);
}

}  // namespace
}  // namespace zyk
