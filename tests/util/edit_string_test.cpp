#include "util/edit_string.h"

#include <gtest/gtest.h>

namespace zyk {
namespace {

struct EditCase {
  const char* input;
  uint16_t options;
  const char* expected;
};

class EditStringTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditStringTest, Edits) {
  const EditCase& c = GetParam();
  EXPECT_EQ(EditString(c.input, c.options), c.expected) << "input [" << c.input << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditStringTest,
    ::testing::Values(
        EditCase{"", 0xFFFF, ""},
        EditCase{"", 0x0000, ""},
        EditCase{"  load\t  fox", 0x01BC, "LOAD FOX"},
        EditCase{"say \"Hi  there\"", 0x01BC, "SAY \"Hi  there\""},
        EditCase{"say \"open  end  ", 0x01BC, "SAY \"open  end  "},
        EditCase{"x \"it's  fine\" y", 0x01BC, "X \"it's  fine\" Y"},
        EditCase{"a  \r", 0x0084, "a  "},
        EditCase{"a  \r", 0x0094, "a "},
        EditCase{"a   ", 0x0080, "a"},
        EditCase{"my (game).fns", 0x7FFE, "MY[GAME].FNS"},
        EditCase{"{x}", 0x7FFE, "(X)"},
        EditCase{"[a](b)", 0x0840, "(a)[b]"},
        EditCase{"[a]", 0x0440, "(a)"},
        EditCase{"[a]", 0x0400, "{a}"},
        EditCase{"{a}", 0x4000, "[a]"},
        EditCase{"{a}", 0x6000, "(a)"},
        EditCase{"(a)", 0x1800, "[a]"},
        EditCase{"(a)", 0x1000, "{a}"},
        EditCase{"AbC", 0x0220, "ABC"},
        EditCase{"AbC", 0x0200, "abc"},
        EditCase{"\xC1\xE2", 0x0001, "Ab"},
        EditCase{"\xE1", 0x0020, "\xE1"},
        EditCase{"b\nc\x0C" "d\re\x7F", 0x0004, "bcde"},
        EditCase{" \t a b ", 0x0002, "ab"},
        EditCase{" \t a b ", 0x0008, "a b "},
        EditCase{"a \t b", 0x0010, "a b"},
        EditCase{"'a  b' c  d", 0x0110, "'a  b' c d"},
        EditCase{"'a  b' c  d", 0x0010, "'a b' c d"},
        EditCase{" \x01 x", 0x00BC, "\x01 X"},
        EditCase{" y e s ", 0xFFFF, "YES"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::to_string(info.index); });

TEST(EditStringTest, NulBytesAreOrdinaryCharactersUnlessDropped) {
  std::string text("a\0b", 3);
  EXPECT_EQ(EditString(text, 0x0020), std::string("A\0B", 3));
  EXPECT_EQ(EditString(text, 0x0004), "ab");
}

}  // namespace
}  // namespace zyk
