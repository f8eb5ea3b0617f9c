// The Latin-1 to UTF-8 encoder: codes above 127 become two bytes, control codes are kept or
// replaced, and a format's escapes take the place of their codes.
#include "util/utf8_encoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zyk {
namespace {

struct EncodeCase {
  const char* name;
  std::string latin1;
  std::string plain;    // Utf8Encoder::Plain()
  std::string escaped;  // control codes replaced, '"' and '\n' escaped
};

// ctest and failure messages name the case, not its bytes.
void PrintTo(const EncodeCase& tested, std::ostream* out) { *out << tested.name; }

class Utf8EncoderTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8EncoderTest, Encodes) {
  static const Utf8Encoder escaping(Utf8Encoder::Controls::kReplaced,
                                    {{'"', "\\\""}, {'\n', "\\n"}});
  const EncodeCase& c = GetParam();
  EXPECT_EQ(Utf8Encoder::Plain().Encode(c.latin1), c.plain);
  std::string out = "x";
  escaping.Append(out, c.latin1);
  EXPECT_EQ(out, "x" + c.escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Utf8EncoderTest,
    ::testing::Values(
        EncodeCase{"Empty", "", "", ""},
        EncodeCase{"AsciiAsItStands", "A cave, 12 exits", "A cave, 12 exits", "A cave, 12 exits"},
        EncodeCase{"HighCodesInTwoBytes", "caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF",
                   "caf\xC3\xA9 \xC2\xA0\xC3\xBF"},
        EncodeCase{"ControlCodesKeptOrReplaced", std::string("a\x01\x7F\x9F\tb", 6),
                   std::string("a\x01\x7F\xC2\x9F\tb", 7),
                   "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\tb"},
        EncodeCase{"NulReplaced", std::string("\0z", 2), std::string("\0z", 2), "\xEF\xBF\xBDz"},
        EncodeCase{"EscapesAtBothEnds", "\"say\"\n", "\"say\"\n", "\\\"say\\\"\\n"}),
    [](const ::testing::TestParamInfo<EncodeCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace zyk
