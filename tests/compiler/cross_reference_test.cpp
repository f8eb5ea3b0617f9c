/*
 * Checks the pass that runs after the items are read and turns references such as HOLD = 9 into
 * linked lists. Each test compiles a small item source, calls CrossReference, then compares item
 * words, messages or counts. A link word in the container names the first item of a list, and
 * kPointer in each item names the next, with 0 at the end. The later tests cover undefined items,
 * unreferenced nodes and lists that conflict or loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items_fixture.h"

namespace zyk {
namespace {

using testing::ItemsCompile;
using Strings = std::vector<std::string>;

// Word indexes within an item record, one list head for each kind of relation.
constexpr int kBehindLink = 34;
constexpr int kContainedLink = 37;
constexpr int kHoldLink = 41;
constexpr int kOnLink = 48;
using item_word::kPointer;
constexpr int kUnderLink = 54;

TEST(CrossReferenceTest, RelationListsHoldTheirItemsInAscendingOrder) {
  ItemsCompile c;
  c.CompileItems(
      "SHELF 9 HOLD = 1 ;\nMAN 1 DEAD LOCATION = -1 ;\n"
      "CUP 7 ON = 9 ;\nPLATE 5 ON = 9 ;\nBOWL 30 ON = 9 ;\n"
      "COIN 12 HOLD = 1 ;\nRING 11 HOLD = 1 ;\n"
      "DUST 3 BEHIND = 9 ;\nMOUSE 4 UNDER = 9 ;\nJAM 6 CONTAINED = 7 ;\n");
  c.CrossReference();
  // The source names 7, 5 and 30 in that order, yet the list runs 9 -> 5 -> 7 -> 30, so number and
  // not source order decides.
  EXPECT_EQ(c.Word(9, kOnLink), 5);
  EXPECT_EQ(c.Word(5, kPointer), 7);
  EXPECT_EQ(c.Word(7, kPointer), 30);
  EXPECT_EQ(c.Word(30, kPointer), 0);
  EXPECT_EQ(c.Word(1, kHoldLink), 9);
  EXPECT_EQ(c.Word(9, kPointer), 11);
  EXPECT_EQ(c.Word(11, kPointer), 12);
  EXPECT_EQ(c.Word(9, kBehindLink), 3);
  EXPECT_EQ(c.Word(9, kUnderLink), 4);
  EXPECT_EQ(c.Word(7, kContainedLink), 6);
  EXPECT_EQ(c.Word(9, kHoldLink), 0);
  EXPECT_EQ(c.errors() + c.warnings(), 0);
  // Only 1, 7 and 9 are named by another item's relation; being a member of a list does not set
  // the flag.
  for (int k : {1, 3, 4, 5, 6, 7, 9, 11, 12, 30}) {
    EXPECT_EQ(c.state->items.status[static_cast<size_t>(k)] & item_status::kReferenced,
              k == 1 || k == 7 || k == 9 ? item_status::kReferenced : 0)
        << k;
  }
}

TEST(CrossReferenceTest, ReferencesPastTheHighestItemAreReported) {
  ItemsCompile c;
  c.CompileItems(
      "A 5 HOLD = 200 NEXT_ITEM = 4000 ;\n"
      "B 150 ITEM_LINK = 160 HOLD = 5 ;\n"
      "C 6 HOLD = 100 ;\n"                       // below the highest: no message
      "D 7 PLAYER HOLD = 300 LOCATION = -1 ;\n"  // a player's references count not
      "E 8 NEXT_ITEM = 4097 HOLD = 5 ;\n");      // outside ItemStatus
  c.CrossReference();
  EXPECT_EQ(c.Messages(), (Strings{"?Item #160 referenced but not defined at line 6",
                                   "?Item #200 referenced but not defined at line 6",
                                   "?Item #4000 referenced but not defined at line 6"}));
  EXPECT_EQ(c.Word(5, kHoldLink), 8);  // 150 and 8 hold = 5, ascending
  EXPECT_EQ(c.Word(8, kPointer), 150);
  EXPECT_EQ(c.Word(150, kPointer), 0);
}

TEST(CrossReferenceTest, ParameterItemsRaiseTheBoundOfTheUndefinedTest) {
  ItemsCompile c;
  c.CompileItems("A 5 NEXT_ITEM = 3000 HOLD = 4000 ;\n");
  // Set after the items are read, so that 3000 is no longer above the bound and only 4000 is
  // reported; the highest defined item is just 5.
  c.state->items.highestItemNumber = 3000;  // as the parameter ITEMS sets it
  c.CrossReference();
  EXPECT_EQ(c.Messages(), (Strings{"?Item #4000 referenced but not defined at line 2"}));
}

TEST(CrossReferenceTest, UnreferencedNodesAreWarnings) {
  for (bool noWarnings : {false, true}) {
    ItemsCompile c;
    c.state->diagnostics.noWarnings = noWarnings;
    c.AddNodes(4);
    c.state->nodes.defined[3] = false;    // a gap record
    c.state->nodes.referenced[2] = true;  // named by an exit
    c.state->nodes.referenced[7] = true;  // named, never defined
    c.CompileItems("A 1 LOCATION = 1 ;\n");
    c.CrossReference();
    // Node 1 is reported although item 1 lies there: an item's LOCATION does not count as a
    // reference to the node.
    EXPECT_EQ(c.Messages(), noWarnings ? Strings{}
                                       : (Strings{"%Unreferenced node #1 at line 2",
                                                  "%Unreferenced node #4 at line 2"}));
    // Suppressed warnings are still counted, so the total is 2 in both runs.
    EXPECT_EQ(c.warnings(), 2);
  }
}

TEST(CrossReferenceTest, AnItemEntersOneRelationListOnly) {
  ItemsCompile c;
  c.CompileItems(
      "ROOT 1 HOLD = 2 ;\nX 2 HOLD = 1 ;\nSHELF 8 HOLD = 1 ;\nTABLE 9 HOLD = 1 ;\n"
      "CUP 5 HOLD = 9 ON = 8 ;\n"
      "PLATE 6 ON = 8 ;\n"
      "BOWL 13 HOLD = 9 ON = 8 ;\n");
  c.CrossReference();
  // Items 5 and 13 each name two containers. Both enter the HOLD list of 9, giving 9 -> 5 -> 13,
  // and are refused by the ON list of 8. The refusal names the record that would have held the
  // link: 8 itself for item 5, as the list is still empty, but 6 for item 13, as 6 is by then the
  // last entry.
  EXPECT_EQ(c.Messages(),
            (Strings{"?Item #5 multiply linked at line 6", "?Item #13 multiply linked at line 8",
                     "?Item #5 illegally references item #8 at line 8",
                     "?Item #13 illegally references item #6 at line 8"}));
  EXPECT_EQ(c.Word(9, kHoldLink), 5);
  EXPECT_EQ(c.Word(5, kPointer), 13);
  EXPECT_EQ(c.Word(8, kOnLink), 6);
  EXPECT_EQ(c.Word(6, kPointer), 0);
  EXPECT_EQ(c.Word(13, kPointer), 0);
}

TEST(CrossReferenceTest, ListsThatTheSourceMadeCircularEndTheWalk) {
  ItemsCompile c;
  c.CompileItems(
      "ROOT 1 HOLD = 2 ;\nX 2 HOLD = 1 ;\n"
      "BAG 9 HOLD = 1 HOLD_LINK = 5 ON_LINK = 40 ;\n"
      "APPLE 5 HOLD = 9 POINTER = 5 ;\n"  // heads the list already
      "PEAR 6 HOLD = 9 ;\n"               // 5 points to itself
      "PLUM 7 ON = 9 ;\n");               // the head 40 has no record: 7 heads it
  c.CrossReference();
  // Only item 6 fails: the walk from 5 comes back to 5 and finds no end to append to. Item 5 is
  // already the head and is accepted without a message.
  EXPECT_EQ(c.Messages(), (Strings{"?Item #6 linked into a circular chain at line 7"}));
  EXPECT_EQ(c.Word(9, kHoldLink), 5);
  EXPECT_EQ(c.Word(5, kPointer), 5);
  EXPECT_EQ(c.Word(6, kPointer), 0);
  EXPECT_EQ(c.Word(9, kOnLink), 7);
}

TEST(CrossReferenceTest, AnItemAlreadyOnTheListIsNotAppendedAgain) {
  ItemsCompile c;
  c.AddNodes(1);
  // 3 and 4 lie at node 1 and in 9's hand (an error already); when 4 is chained, the walk
  // from 3 reaches it through the node chain and must not append it behind itself.
  c.CompileItems(
      "ROOT 1 HOLD = 2 ;\nX 2 HOLD = 1 ;\nBAG 9 HOLD = 1 ;\n"
      "A 3 LOCATION = 1 HOLD = 9 ;\nB 4 LOCATION = 1 HOLD = 9 ;\n");
  c.CrossReference();
  EXPECT_EQ(c.Word(9, kHoldLink), 3);
  // The node's list and the HOLD list share the pointer word, so this link serves both.
  EXPECT_EQ(c.Word(3, kPointer), 4);
  EXPECT_EQ(c.Word(4, kPointer), 0);
  EXPECT_EQ(c.errors(), 2);  // the two "multiply linked"
}

}  // namespace
}  // namespace zyk
