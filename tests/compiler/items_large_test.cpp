#include <gtest/gtest.h>

#include <string>

#include "items_fixture.h"

namespace zyk {
namespace {

using testing::ItemsCompile;

using item_word::kPointer;
constexpr int kNextItem = 46;
constexpr int kHoldLink = 41;
constexpr int kDistinctNames = 136;  // 136 names of about 234 bytes: just below 32768

std::string LongName(int k) { return std::string(230, 'A') + "B" + std::to_string(k); }

// Every third item names the next one as its part.
bool IsPart(int k) { return k > 1 && (k - 1) % 3 == 0; }

// 4096 items answering to one noun, with long names made of runs of one letter (a plain
// search would compare long prefixes at every position of the area): the first ones fill
// the area almost to 32768 bytes, the others repeat them and are found near its end. Half
// of the items lie at one node, half are held by item 1.
std::string LargeSource() {
  std::string source = "DEFINE ITEMS;\n";
  for (int k = 1; k <= 4096; ++k) {
    source += "THING\n" + LongName((k - 1) % kDistinctNames + 1) + "\n";
    source += std::to_string(k);
    source += k % 2 == 0 ? " LOCATION = 1" : " HOLD = 1";
    if (k % 3 == 0 && k < 4096) source += " ITEM_LINK = " + std::to_string(k + 1);
    source += " ;\n";
  }
  return source;
}

// The time this takes is measured by bench/long_names.
TEST(ItemsLargeTest, FourThousandItemsWithLongNames) {
  ItemsCompile c;
  c.AddNodes(1);
  c.state->nodes.referenced[1] = true;
  c.CompileRaw(LargeSource());
  c.CrossReference();

  EXPECT_EQ(c.errors() + c.warnings(), 0);
  EXPECT_LT(c.state->items.names.length, 32768);
  EXPECT_EQ(c.Word(4096, 51), c.Word((4096 - 1) % kDistinctNames + 1, 51));
  // The node chain and the list of the items held, both in ascending order.
  EXPECT_EQ(c.FirstItem(1), 2);
  for (int k = 2; k + 2 <= 4096; k += 2) ASSERT_EQ(c.Word(k, kPointer), k + 2) << k;
  EXPECT_EQ(c.Word(4096, kPointer), 0);
  EXPECT_EQ(c.Word(1, kHoldLink), 1);
  for (int k = 1; k + 2 <= 4095; k += 2) ASSERT_EQ(c.Word(k, kPointer), k + 2) << k;
  // The noun chain holds every item that is no part, in source order.
  int next = 0;
  for (int k = 4096; k >= 1; --k) {
    if (IsPart(k)) continue;
    ASSERT_EQ(c.Word(k, kNextItem), next) << k;
    next = k;
  }
}

}  // namespace
}  // namespace zyk
