// The JSON view's string escaping, held against the JSON library: every 8-bit code read as
// Latin-1 is written as the library writes it and reads back as the same text.
#include "inspector/json_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "util/utf8_encoder.h"

namespace zyk::inspector {
namespace {

TEST(JsonViewTest, EveryLatin1CodeIsQuotedAsTheJsonLibraryQuotesIt) {
  std::string everyCode;
  for (int code = 0; code < 256; ++code) everyCode += static_cast<char>(code);
  std::string text = Utf8Encoder::Plain().Encode(everyCode);
  std::string quoted = JsonQuoted(text);
  EXPECT_EQ(quoted, nlohmann::json(text).dump());
  EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), text);
  EXPECT_EQ(JsonQuoted(""), "\"\"");
}

}  // namespace
}  // namespace zyk::inspector
