#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/vocabulary.h"
#include "items_fixture.h"

namespace zyk {
namespace {

using testing::ItemsCompile;
using Strings = std::vector<std::string>;

constexpr int kBackLink = 4;
constexpr int kPartialWord = 15;
constexpr int kItemLink = 19;
constexpr int kNextPlayer = 27;
constexpr int kNextItem = 46;
using item_word::kPointer;

TEST(ItemLinksTest, ItemsOfOneNounChainInSourceOrder) {
  ItemsCompile c;
  c.CompileItems(
      "LAMP BRASS LAMP 7 HOLD = 1 ;\n"
      "LAMP OIL LAMP 3 HOLD = 1 ;\n"
      "LAMP BROKEN LAMP 9 HOLD = 1 ;\n"
      "LAMP 5 NEXT_ITEM = 3 HOLD = 1 ;\n"  // explicit: stays out
      "LAMP 6 HOLD = 1 ;\n");
  EXPECT_EQ(c.state->vocabulary.LookupWord("LAMP"), 7);
  EXPECT_EQ(c.Word(7, kNextItem), 3);
  EXPECT_EQ(c.Word(3, kNextItem), 9);
  EXPECT_EQ(c.Word(9, kNextItem), 6);
  EXPECT_EQ(c.Word(5, kNextItem), 3);
  EXPECT_EQ(c.Word(6, kNextItem), 0);
  EXPECT_EQ(c.errors(), 0);
}

TEST(ItemLinksTest, PartsAndSetBackLinksStayOutOfTheNounChain) {
  ItemsCompile c;
  c.CompileItems(
      "DOOR 1 ITEM_LINK = 2 HOLD = 9 ;\n"
      "DOOR HANDLE 2 HOLD = 9 ;\n"  // part named by item 1
      "DOOR OLD DOOR 3 BACK_LINK = 1 HOLD = 9 ;\n"
      "DOOR GIANT 4 L_FOOT = OK HOLD = 9 ;\n"  // a character's byte in word 4
      "DOOR NEW DOOR 5 HOLD = 9 ;\n"
      "ME 6 PLAYER LOCATION = -1 ITEM_LINK = 7 ;\n"
      "DOOR TRAPDOOR 7 HOLD = 9 ;\n");  // named by a player only
  EXPECT_EQ(c.Word(1, kNextItem), 5);
  EXPECT_EQ(c.Word(5, kNextItem), 7);
  for (int k : {2, 3, 4, 7}) EXPECT_EQ(c.Word(k, kNextItem), 0) << k;
}

TEST(ItemLinksTest, PlayersJoinTheirNounChainAndTheChainOfPlayers) {
  ItemsCompile c;
  c.AddNodes(4);
  c.CompileItems(
      "HERO 10 PLAYER LOCATION = 4 HOLD = 1 ;\n"   // two placements: no error
      "HERO SIDEKICK 11 PLAYER BACK_LINK = 3 ;\n"  // no placement: a warning
      "THIEF 12 PLAYER LOCATION = 2 HOLD = 4097 ;\n");
  EXPECT_EQ(c.Word(10, kNextItem), 11);
  EXPECT_EQ(c.Word(10, kNextPlayer), 11);
  EXPECT_EQ(c.Word(11, kNextPlayer), 12);
  EXPECT_EQ(c.Word(12, kNextPlayer), 0);
  EXPECT_EQ(c.state->items.lastPlayer, 12);
  EXPECT_EQ(c.FirstItem(4), 10);
  EXPECT_EQ(c.Messages(), (Strings{"%Item #11 not linked at line 3"}));
  EXPECT_EQ(c.errors(), 0);
}

TEST(ItemLinksTest, ThreeItemsAtOneNodeChainThroughPointer) {
  ItemsCompile c;
  c.AddNodes(6);
  c.CompileItems(
      "A 20 LOCATION = 5 ;\nB 8 LOCATION = 5 ;\nC 30 LOCATION = 5 ;\nD 9 LOCATION = 6 ;\n");
  EXPECT_EQ(c.FirstItem(5), 20);
  EXPECT_EQ(c.Word(20, kPointer), 8);
  EXPECT_EQ(c.Word(8, kPointer), 30);
  EXPECT_EQ(c.Word(30, kPointer), 0);
  EXPECT_EQ(c.FirstItem(6), 9);
  EXPECT_EQ(c.FirstItem(4), 0);
  // The rest of the node record is untouched.
  NodeRecord expected = NodeRecord::Default(1);
  expected.SetWord(node_word::kFirstItem, 20);
  EXPECT_EQ(ReadNodeRecord(*c.state->dataFile, 5).Bytes(), expected.Bytes());
  EXPECT_EQ(c.errors() + c.warnings(), 0);
}

TEST(ItemLinksTest, PartsDefinedBeforeAndAfterTheWhole) {
  ItemsCompile c;
  c.CompileItems(
      "CHEST 10 ITEM_LINK = 11 HOLD = 99 ;\n"  // whole first
      "LID 11 ITEM_LINK = 12 HOLD = 99 ;\n"
      "HINGE 12 HOLD = 99 ;\n"
      "KNOB 20 HOLD = 99 ;\n"  // part first
      "DRAWER 21 ITEM_LINK = 20 HOLD = 99 ;\n"
      "DESK 22 ITEM_LINK = 21 HOLD = 99 ;\n"
      "CUPBOARD 23 ITEM_LINK = 20 HOLD = 99 ;\n");
  EXPECT_EQ(c.Word(10, kBackLink), 10);
  EXPECT_EQ(c.Word(11, kBackLink), 10);
  EXPECT_EQ(c.Word(12, kBackLink), 10);
  EXPECT_EQ(c.Word(11, kPartialWord), 1024);
  EXPECT_EQ(c.Word(12, kPartialWord), 1024);
  EXPECT_EQ(c.Word(10, kPartialWord), 0);
  // 20 took 21's number; when 22 later names 21, item 20, already a component, is not revisited.
  EXPECT_EQ(c.Word(20, kBackLink), 21);
  EXPECT_EQ(c.Word(20, kPartialWord), 0);
  EXPECT_EQ(c.Word(21, kBackLink), 22);
  EXPECT_EQ(c.Word(21, kPartialWord), 0);
  EXPECT_EQ(c.Word(22, kBackLink), 22);
  EXPECT_EQ(c.Messages(), (Strings{"?Item #23 illegally references item #20 at line 8"}));
  // An error ends the processing of the item: 23 is not counted as placed.
  EXPECT_EQ(c.warnings(), 0);
}

TEST(ItemLinksTest, PlacementCountsAndTheirMessages) {
  ItemsCompile c;
  c.AddNodes(3);
  c.CompileItems(
      "A 1 LOCATION = 7 ;\n"     // 2: not defined yet, still placed
      "B 2 LOCATION = 9000 ;\n"  // two errors
      "C 3 LOCATION = -4 ;\n"    // placed, not tested
      "D 4 NEXT_ITEM = 4 HOLD = 1 ;\n"
      "E 5 LOCATION = 1 HOLD = 1 ;\n"
      "F 6 HOLD = 4096 ;\n"
      "G 7 UNDER = 4097 ;\n"
      "H 8 WEIGHT = 1 ;\n"
      "I 9 HOLD = -1 BEHIND = 3 ;\n"
      "J 10 ON = 1 ;\n");
  EXPECT_EQ(c.Messages(),
            (Strings{"?Node for item #1 not defined yet at line 2",
                     "?Node for item #2 not defined yet at line 3",
                     "?Item #2 illegally linked at line 3", "?Item #4 linked to itself at line 5",
                     "?Item #5 multiply linked at line 6", "?Item #7 illegally linked at line 8",
                     "%Item #8 not linked at line 9", "?Item #9 multiply linked at line 10"}));
  EXPECT_EQ(c.FirstItem(1), 5);  // chained before the placement test failed
}

TEST(ItemLinksTest, WarningsAreCountedButNotShownWithNoWarnings) {
  ItemsCompile c;
  c.state->diagnostics.noWarnings = true;
  c.CompileItems("H 8 WEIGHT = 1 ;\nI 9 HOLD = 2 HOLD_LINK = 3 ON = 1 ;\n");
  EXPECT_EQ(c.Messages(), (Strings{"?Item #9 multiply linked at line 3"}));
  EXPECT_EQ(c.warnings(), 1);
}

TEST(ItemLinksTest, CircularLinkWordsEndTheWalkWithAnError) {
  ItemsCompile c;
  c.AddNodes(2);
  c.CompileItems(
      "ROCK 1 LOCATION = 1 POINTER = 1 ;\n"  // the node chain points to itself
      "SAND 2 LOCATION = 1 ;\n"
      "DUST 3 LOCATION = 1 ;\n"
      "LAMP 4 NEXT_ITEM = 5 HOLD = 1 ;\n"
      "KEY 5 NEXT_ITEM = 4 HOLD = 1 ;\n"
      "LAMP 6 HOLD = 1 ;\n"                 // LAMP: 4, 5, 4, ...
      "BOX 7 LOCATION = 2 POINTER = 8 ;\n"  // 8 is defined later at node 2
      "BAG 8 LOCATION = 2 ;\n"
      "CUP 9 LOCATION = 2 POINTER = 40 ;\n"  // 40: a number without a record
      "MUG 10 LOCATION = 2 ;\n");
  EXPECT_EQ(c.Messages(), (Strings{"?Item #2 linked into a circular chain at line 3",
                                   "?Item #3 linked into a circular chain at line 4",
                                   "?Item #6 linked into a circular chain at line 7"}));
  EXPECT_EQ(c.Word(1, kPointer), 1);
  EXPECT_EQ(c.Word(2, kPointer), 0);
  EXPECT_EQ(c.Word(5, kNextItem), 4);
  EXPECT_EQ(c.Word(6, kNextItem), 0);
  // 8 was reached as the next item after 7: it is on the chain already, not linked again.
  EXPECT_EQ(c.FirstItem(2), 7);
  EXPECT_EQ(c.Word(7, kPointer), 8);
  EXPECT_EQ(c.Word(8, kPointer), 9);
  // The walk stops at 40 and MUG goes after CUP, the last item reached: it is in the chain.
  EXPECT_EQ(c.Word(9, kPointer), 10);
  EXPECT_EQ(c.Word(10, kPointer), 0);
}

TEST(ItemLinksTest, AfterAnErrorTheNextStatementCompilesNormally) {
  ItemsCompile c;
  c.AddNodes(1);
  c.CompileItems("A 1 LOCATION = 9000 ;\nB 2 LOCATION = 1 ;\n");
  EXPECT_EQ(c.FirstItem(1), 2);
  EXPECT_EQ(c.Name(2), "B");
  EXPECT_EQ(c.errors(), 2);
}

}  // namespace
}  // namespace zyk
