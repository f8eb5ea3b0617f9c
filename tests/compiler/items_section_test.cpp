#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "compiler/vocabulary.h"
#include "items_fixture.h"

namespace zyk {
namespace {

using testing::ItemsCompile;
using Strings = std::vector<std::string>;

// The 56 words of a record as a vector, for whole-record comparisons.
std::vector<int> Words(ItemsCompile& c, int item) {
  std::vector<int> words;
  // Word() reports a missing record as a test failure and returns 0, so an undefined item gives 56
  // zeros here instead of a crash.
  for (int w = 0; w < 56; ++w) words.push_back(c.Word(item, w));
  return words;
}

// Comparing the whole record also catches a value stored in the wrong place, since each word not
// set in `expected` has to be 0.
TEST(ItemsSectionTest, ObjectRecordHoldsEveryWordAsStatedAndOnlyThose) {
  ItemsCompile c;
  c.AddNodes(3);
  c.CompileItems(
      "LAMP BRASS LAMP 12 ALIVE OPEN FRAGILE PLURAL WEIGHT = 5 LOCATION = 3\n"
      "  ADJECTIVE0 = 7 BLOCK = NE TAKE = -4 ATTRIBUTE10 = $7FFF COUNT = 2 ;\n");
  std::vector<int> expected(56, 0);
  // A flag sets the bit 1 << n in the word of its group, so bit 1 reads as 2. A value after "=" is
  // stored as a number: $7FFF becomes 32767.
  expected[0] = 7;       // ADJECTIVE0
  expected[1] = 1;       // ALIVE: group 4, bit 0
  expected[2] = 2;       // FRAGILE: group 5, bit 1
  expected[4] = 12;      // BACK_LINK: the item's own number
  expected[5] = 7;       // BLOCK = NE
  expected[15] = 1;      // OPEN: group 3, bit 0
  expected[16] = 2;      // PLURAL: group 6, bit 1
  expected[17] = 32767;  // ATTRIBUTE10
  expected[28] = -4;     // TAKE
  expected[38] = 2;      // COUNT
  expected[44] = 10;     // length of "BRASS LAMP"
  expected[45] = 3;      // LOCATION
  expected[51] = 0;      // position in the name area
  expected[55] = 5;      // WEIGHT
  EXPECT_EQ(Words(c, 12), expected);
  EXPECT_EQ(c.NameArea(), "BRASS LAMP");
  EXPECT_EQ(c.state->vocabulary.LookupWord("LAMP"), 12);
  EXPECT_EQ(c.errors(), 0);
  EXPECT_EQ(c.warnings(), 0);
  const ItemTable& items = c.state->items;
  EXPECT_EQ(items.status[12], item_status::kDefined);
  EXPECT_EQ(items.highestItemNumber, 12);
  EXPECT_EQ(items.highestItemDefined, 12);
  // Records exist only for numbers that a statement defines; the neighbours of item 12 get none.
  EXPECT_FALSE(c.Has(11));
  EXPECT_FALSE(c.Has(13));
}

// Two byte values are packed into one word, so storing one must leave the other half alone. Wider
// values lose their high byte: LEVEL = 300 is 0x012C and leaves 0x2C, which is 44, below the 6 of
// HEAD = OK.
TEST(ItemsSectionTest, CharacterBytesShareWordsWithTheItemNumber) {
  ItemsCompile c;
  // 300 is 0x012C: until R_LEG is given, word 4 holds both bytes of the number.
  c.CompileItems(
      "TROLL 300 HEAD = OK LEVEL = 300 R_LEG = CUT DISPOSITION = BAD\n"
      "  ATTACK_MODE = $1FF HUNGER = 9 DEAD HOLD = 1 NECK = BURNED NECK = NONE ;\n"
      "ELF 301 DISPOSITION = 600 L_FOOT = MISSING PLACE = ANY HOLD = 1 ;\n");
  EXPECT_EQ(static_cast<uint16_t>(c.Word(300, 1)), 0x062C);   // HEAD 6 high, LEVEL 44 low
  EXPECT_EQ(static_cast<uint16_t>(c.Word(300, 4)), 0x0102);   // L_FOOT keeps 0x01, R_LEG 2
  EXPECT_EQ(static_cast<uint16_t>(c.Word(300, 20)), 0x01FF);  // DISPOSITION 1, ATTACK_MODE
  // The second NECK replaces the byte of the first. States are codes, not bits, so they must not
  // be merged.
  EXPECT_EQ(static_cast<uint16_t>(c.Word(300, 2)), 0x0007);   // NECK: the last state given
  EXPECT_EQ(c.Word(300, 25), 9);
  EXPECT_EQ(c.Word(300, 14), 16);                             // DEAD: group 0, bit 4
  EXPECT_EQ(static_cast<uint16_t>(c.Word(301, 20)), 0x5800);  // 600 keeps its low byte 0x58
  EXPECT_EQ(static_cast<uint16_t>(c.Word(301, 4)), 0x052D);   // 301 = 0x012D, L_FOOT = 5
  EXPECT_EQ(c.Word(301, 28), 9);
  EXPECT_EQ(c.errors(), 0);
}

// A value may be a number or, where the attribute has names for its values, one of those names. A
// repeated value replaces the earlier one: WEIGHT = $FFFF followed by WEIGHT = 8 leaves 8.
TEST(ItemsSectionTest, ValueKindsAndRepeatedAttributes) {
  ItemsCompile c;
  // ADJECTIVE1 = RED is looked up in the vocabulary, so RED must be entered first. Being a noun as
  // well does not stop it from serving as an adjective.
  c.state->vocabulary.DefineWord("RED", 700, word_bits::kAdjective | word_bits::kNoun);
  c.CompileItems(
      "BOX 1 ADJECTIVE1 = RED ADJECTIVE0 = 3 BLOCK = 11 WEIGHT = $FFFF\n"
      "  WEIGHT = 8 OPEN OPEN HOLD = 2 ;\n"
      "GNOME 2 PLACE = 4 DISPOSITION = GOOD HOLD = 1 ;\n"
      "DWARF 3 DISPOSITION = NEUTRAL OPEN HOLD = 1 ;\n"
      "ROCK 4 ALIVE POSIONOUS HOLD = 1 ;\n");
  EXPECT_EQ(c.Word(1, 10), 700);
  EXPECT_EQ(c.Word(1, 0), 3);
  EXPECT_EQ(c.Word(1, 5), 11);
  EXPECT_EQ(c.Word(1, 55), 8);
  // The second OPEN sets the same bit again; adding it would give 2.
  EXPECT_EQ(c.Word(1, 15), 1);
  EXPECT_EQ(c.Word(2, 28), 4);
  EXPECT_EQ(static_cast<uint16_t>(c.Word(2, 20)), 0x0300);
  EXPECT_EQ(static_cast<uint16_t>(c.Word(3, 20)), 0x0200);
  EXPECT_EQ(c.Word(3, 15), 1);  // OPEN (group 3) is allowed on a character
  // On an object word 1 holds flags, here bits 0 and 3, while on a character the same word holds
  // HEAD and LEVEL.
  EXPECT_EQ(c.Word(4, 1), 1 | 8);
  EXPECT_EQ(c.errors(), 0);
}

// The name is made of the words between the noun and the item number, joined by single spaces
// whatever blanks or line ends separate them. Even "=" counts as a name word there. Without such
// words the noun itself is the name.
TEST(ItemsSectionTest, NameIsTheNameWordsOrTheNoun) {
  ItemsCompile c;
  c.CompileItems(
      "KEY 1 HOLD = 2 ;\n"
      "SWORD ELVISH   BLADE = OF OLD 2 HOLD = 1 ;\n"
      "ROPE\n" +
      std::string(200, 'X') + "\n" + std::string(100, 'Y') + "\n 3 HOLD = 1 ;\n");
  EXPECT_EQ(c.Name(1), "KEY");
  EXPECT_EQ(c.Name(2), "ELVISH BLADE = OF OLD");
  // 200 X, one space and 54 Y make 255, the longest name kept. The other 46 Y are dropped without
  // a message.
  EXPECT_EQ(c.Word(3, 44), 255);
  EXPECT_EQ(c.Name(3), std::string(200, 'X') + " " + std::string(54, 'Y'));
  EXPECT_EQ(c.errors(), 0);
}

TEST(ItemsSectionTest, NameFoundAnywhereInTheAreaIsNotStoredAgain) {
  ItemsCompile c;
  c.CompileItems(
      "LAMP BRASS LAMP 1 HOLD = 9 ;\n"
      "LAMP2 LAMP 2 HOLD = 9 ;\n"  // inside the first name
      "CD 3 HOLD = 9 ;\n"
      "MP MPC 4 HOLD = 9 ;\n"  // "MPC" across two names
      "BRASS 5 HOLD = 9 ;\n"
      "OTHER BRASS LAMPS 6 HOLD = 9 ;\n"  // longer than what is there
      "CDX LAMPC 7 HOLD = 9 ;\n");
  // Names are stored end to end with no separator: BRASS LAMP at 0 to 9, CD at 10 and 11, BRASS
  // LAMPS from 12. "MPC" is therefore found at 8, and a record needs its length in word 44 to know
  // where its name stops.
  EXPECT_EQ(c.NameArea(), "BRASS LAMPCDBRASS LAMPS");
  EXPECT_EQ(c.Word(2, 51), 6);
  EXPECT_EQ(c.Word(3, 51), 10);
  EXPECT_EQ(c.Word(4, 51), 8);
  EXPECT_EQ(c.Word(4, 44), 3);
  EXPECT_EQ(c.Word(5, 51), 0);
  EXPECT_EQ(c.Word(6, 51), 12);
  EXPECT_EQ(c.Word(7, 51), 6);
}

// Distinct names of `length` bytes that never occur inside one another or across two.
std::string UniqueName(int k, size_t length) {
  // The brackets keep <1> from matching the start of <12>. Since resize also cuts, `length` must
  // leave room for the digits and both brackets, or different numbers could give the same name.
  std::string name = "<" + std::to_string(k) + ">";
  name.resize(length, '-');
  return name;
}

// An item statement whose one name word fills a line of its own (lines hold 255 bytes).
std::string NamedItem(int k, const std::string& name) {
  return "N\n" + name + "\n" + std::to_string(k) + " HOLD = 1 ;\n";
}

// The length of the area before a name is added decides whether it is searched. At 32640 bytes
// item 129 still finds the name of item 1; at 32840 item 131 stores the same text a second time.
TEST(ItemsSectionTest, NameAreaIsSearchedOnlyBelow32768AndEndsAt65535) {
  ItemsCompile c;
  std::string source;
  // 128 names of 255 bytes fill 32640 bytes; "<1>---..." repeats item 1's name.
  for (int k = 1; k <= 128; ++k) source += NamedItem(k, UniqueName(k, 255));
  source += NamedItem(129, UniqueName(1, 255));    // found: the area holds 32640 bytes
  source += NamedItem(130, UniqueName(130, 200));  // the area reaches 32840
  source += NamedItem(131, UniqueName(1, 255));    // appended, no longer searched
  for (int k = 132; k <= 258; ++k) source += NamedItem(k, UniqueName(k, 255));
  c.CompileItems(source);
  EXPECT_EQ(c.Word(129, 51), 0);
  EXPECT_EQ(c.Word(130, 51), 32640);
  // Record words are signed 16-bit values, so a position above 32767 reads back negative: 32840
  // comes out as -32696. The cast restores it.
  EXPECT_EQ(static_cast<uint16_t>(c.Word(131, 51)), 32840);
  // 32840 + 255 * 128 = 65480: one more name of 255 bytes would pass 65535.
  EXPECT_EQ(c.state->items.names.length, 65480);
  EXPECT_EQ(c.errors(), 0);
  // Compiles into the same state, with 55 bytes left in the area. The name of item 300 does not
  // fit and the one of item 301 fills the rest.
  c.CompileItems(NamedItem(300, UniqueName(300, 255)) + NamedItem(301, UniqueName(301, 55)));
  // A name that does not fit still gets its position and length in the record, but the area does
  // not grow. Item 301 therefore starts at the same position.
  EXPECT_EQ(static_cast<uint16_t>(c.Word(300, 51)), 65480);
  EXPECT_EQ(c.Word(300, 44), 255);
  EXPECT_EQ(static_cast<uint16_t>(c.Word(301, 51)), 65480);
  EXPECT_EQ(c.Word(301, 44), 55);
  EXPECT_EQ(c.state->items.names.length, 65535);  // exactly full is allowed
  EXPECT_EQ(c.Messages().back(), "?Item name area exhausted");
  EXPECT_EQ(c.errors(), 1);
  // Name pages are obtained only as they are written.
  EXPECT_TRUE(c.state->items.names.HasPage(255));
  ItemsCompile small;
  small.CompileItems("A 1 HOLD = 2 ;\n");
  EXPECT_TRUE(small.state->items.names.HasPage(0));
  EXPECT_FALSE(small.state->items.names.HasPage(1));
}

// Item numbers run from 1 to 4096. Numbers are read as signed 16-bit values, so $FFFF is refused
// as -1, and a refused number does not raise highestItemNumber.
TEST(ItemsSectionTest, ItemNumbersAtAndPastTheLimits) {
  ItemsCompile c;
  c.CompileItems(
      "A 1 HOLD = 2 ;\nB 4096 HOLD = 1 ;\nC 0 ;\nD 4097 ;\nE -1 X Y ;\nF $FFFF ;\nG 32767 ;\n");
  EXPECT_TRUE(c.Has(1));
  EXPECT_TRUE(c.Has(4096));
  EXPECT_EQ(c.Messages(),
            (Strings{"?Illegal item lexical value of 0 at line 4",
                     "?Illegal item lexical value of 4097 at line 5",
                     "?Illegal item lexical value of -1 at line 6", "?Expected \";\" at line 6",
                     "?Expected \";\" at line 6", "?Illegal item lexical value of -1 at line 7",
                     "?Illegal item lexical value of 32767 at line 8"}));
  EXPECT_EQ(c.state->items.highestItemNumber, 4096);
}

struct FailureCase {
  const char* statements;  // after line 1 "DEFINE ITEMS;"
  // Complete and in order. Each of these messages is an error, not a warning, so their number is
  // also the expected error count.
  Strings messages;
};

TEST(ItemsSectionTest, EveryFailureIsReportedWithItsLine) {
  // The first attribute that belongs only to objects or only to characters settles the kind of the
  // item, and one of the other kind is then a type mismatch. DEAD makes item 1 a character, so the
  // object flag ALIVE is refused after it, and the X left before the semicolon brings a second
  // message.
  const FailureCase cases[] = {
      {"LAMP ;\n", {"?Missing item number at line 2"}},
      {"A 1 HOLD = 2 ;\nA 1 WEIGHT = 3 ;\n", {"?Multiply defined item #1 at line 3"}},
      {"A\n 1 DEAD ALIVE X ;\n", {"?Type mismatch at line 3 - ALIVE", "?Expected \";\" at line 3"}},
      {"A 1 ALIVE FRIEND ;\n", {"?Type mismatch at line 2 - FRIEND"}},
      {"A 1 COLOUR = 3 ;\n", {"?Illegal item attribute at line 2 - COLOUR"}},
      {"A 1 ATTACK = 1\n DOWN = 2 ;\n", {"?Type mismatch at line 3"}},
      {"A 1 ALIVE HEAD = OK ;\n", {"?Type mismatch at line 2"}},
      {"A 1 WEIGHT ;\n", {"?Missing specification at line 2"}},
      {"A 1 WEIGHT = ;\n", {"?Missing specification at line 2"}},
      {"A 1 WEIGHT 5 ;\n", {"?Expected \"=\" at line 2"}},
      {"A 1 HEAD = 3 ;\n", {"?Illegal body part state at line 2"}},
      {"A 1 WEIGHT = +5 ;\n", {"?Illegal specification at line 2 - +5"}},
      {"A 1 WEIGHT = 12A ;\n", {"?Illegal specification at line 2 - 12A"}},
      {"A 1 ADJECTIVE0 = BLUE ;\n", {"?Illegal adjective at line 2 - BLUE"}},
      {"A 1 ADJECTIVE1 = GET ;\n", {"?Non-adjective specified at line 2 - GET"}},
      {"A 1 BLOCK = EN ;\n", {"?Illegal direction at line 2 - EN"}},
      {"A 1 DISPOSITION = SO-SO ;\n", {"?Illegal disposition at line 2 - SO-SO"}},
      {"A 1 PLACE = MOON ;\n", {"?Illegal place value at line 2 - MOON"}},
      {"A 1 WEIGHT = 5", {"?Unxpected end of source file at line 2"}},
      {"A B C", {"?Unxpected end of source file at line 2"}},
  };
  for (const FailureCase& failure : cases) {
    // A new compile for each case, since nearly all of them define item 1 and would otherwise be
    // reported as multiply defined.
    ItemsCompile c;
    // GET is known but is only a verb, which gives another message than BLUE, a word not in the
    // vocabulary at all.
    c.state->vocabulary.DefineWord("GET", 5, word_bits::kVerb);
    c.CompileItems(failure.statements);
    EXPECT_EQ(c.Messages(), failure.messages) << failure.statements;
    EXPECT_EQ(c.errors(), static_cast<long>(failure.messages.size())) << failure.statements;
  }
}

// Attribute values go into the record as they are read, so those before the failure stay. The name
// and the noun are entered only for a statement without errors.
TEST(ItemsSectionTest, FailedStatementKeepsItsWordsButGetsNoNameNounOrLinks) {
  ItemsCompile c;
  c.AddNodes(2);
  c.CompileItems(
      "TORCH 5 WEIGHT = 7 LOCATION = 2 SIZE ;\n"
      "TORCH2 6 LOCATION = 2 WEIGHT = X LOCATION = 1 ;\n"
      "KEY 7 HOLD = 1 ;\n");
  EXPECT_EQ(c.Word(5, 55), 7);
  EXPECT_EQ(c.Word(5, 45), 2);
  EXPECT_EQ(c.Word(5, 44), 0);
  EXPECT_EQ(c.Word(5, 51), 0);
  // LOCATION = 1 comes after the bad WEIGHT and is not stored, so the 2 given before it remains.
  EXPECT_EQ(c.Word(6, 45), 2);
  EXPECT_EQ(c.state->vocabulary.LookupWord("TORCH"), -1);
  EXPECT_EQ(c.state->vocabulary.LookupWord("TORCH2"), -1);
  EXPECT_EQ(c.FirstItem(2), 0);
  // The number counts as used although its statement failed.
  EXPECT_EQ(c.state->items.status[5], item_status::kDefined);
  // The next statement is compiled normally.
  EXPECT_EQ(c.Name(7), "KEY");
  EXPECT_EQ(c.state->vocabulary.LookupWord("KEY"), 7);
  EXPECT_EQ(c.Messages(),
            (Strings{"?Missing specification at line 2", "?Illegal specification at line 3 - X"}));
}

// A noun enters the vocabulary with the number of its first item. LAMP stays 1 when item 2 uses it
// again, and GET keeps its verb entry, which leaves two words in all.
TEST(ItemsSectionTest, NounOfAnExistingWordIsNotEnteredAgain) {
  ItemsCompile c;
  c.state->vocabulary.DefineWord("GET", 5, word_bits::kVerb);
  c.CompileItems("GET 9 HOLD = 1 ;\nLAMP 1 HOLD = 9 ;\nLAMP OLD LAMP 2 HOLD = 9 ;\n");
  EXPECT_EQ(c.state->vocabulary.LookupWord("GET"), 5);
  EXPECT_EQ(c.state->vocabulary.LookupWord("LAMP"), 1);
  EXPECT_EQ(c.state->vocabulary.wordCount(), 2);
}

TEST(ItemsSectionTest, NoMemoryForARecordLeavesTheItemDefinedWithoutOne) {
  ItemsCompile c;
  // Allocations are counted from this call on, and only the chosen one fails, so item 2 still gets
  // its record.
  c.host.memory().FailAt(1);  // the first item record
  c.CompileItems("A 1 WEIGHT = 3 ;\nA 1 HOLD = 2 ;\nB 2 HOLD = 1 ;\n");
  EXPECT_FALSE(c.Has(1));
  EXPECT_TRUE(c.Has(2));
  EXPECT_EQ(c.state->items.status[1], item_status::kDefined);
  EXPECT_EQ(c.Messages(), (Strings{"?Not enough memory", "?Multiply defined item #1 at line 3"}));
  EXPECT_EQ(c.errors(), 2);
}

// Losing a record costs one item and the compile goes on, but losing a name page throws
// ProgramExit out of the compile. The error is reported and counted before that.
TEST(ItemsSectionTest, NoMemoryForANamePageEndsTheProgram) {
  ItemsCompile c;
  c.host.memory().FailAt(2);  // the record passes, the first name page fails
  EXPECT_THROW(c.CompileItems("A 1 WEIGHT = 3 ;\nB 2 ;\n"), ProgramExit);
  EXPECT_EQ(c.Messages(), (Strings{"?Not enough memory"}));
  EXPECT_EQ(c.errors(), 1);
}

}  // namespace
}  // namespace zyk
