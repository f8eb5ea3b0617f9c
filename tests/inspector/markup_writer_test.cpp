// The markup writer: elements nest and close in order, empty elements end in "/>", and every
// text and attribute value is escaped and in UTF-8.
#include "inspector/markup_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/xml_tree.h"

namespace zyk::inspector {
namespace {

TEST(MarkupWriterTest, NestsEscapesAndCloses) {
  std::string out;
  MarkupWriter w(out);
  w.Open("p").Attribute("class", "a \"b\" & <c>").RawAttribute("id", "node-", 12);
  w.Text("Caf\xE9 <'&'>").OpenEmpty("br").Close().Number(-7);
  w.Open("td").Close().Element("b", "x").Raw("<i>raw</i>");
  EXPECT_EQ(w.Depth(), 1u);
  w.Close();
  EXPECT_EQ(w.Depth(), 0u);
  w.Flush();
  EXPECT_EQ(out,
            "<p class=\"a &quot;b&quot; &amp; &lt;c&gt;\" id=\"node-12\">Caf\xC3\xA9 "
            "&lt;&#39;&amp;&#39;&gt;<br/>-7<td></td><b>x</b><i>raw</i></p>");
  EXPECT_EQ(testing::ParseXml(out).error, "");
}

TEST(MarkupWriterTest, ControlCodesBecomeReplacementCharacters) {
  std::string out;
  MarkupWriter(out).Open("a").Attribute("title", std::string("\x01", 1)).Text("\x7F\t").Close();
  EXPECT_EQ(out, "<a title=\"\xEF\xBF\xBD\">\xEF\xBF\xBD\t</a>");
  EXPECT_EQ(testing::ParseXml(out).error, "");
}

TEST(MarkupWriterTest, NumbersAreWrittenInDecimalAtEveryLength) {
  const int64_t values[] = {0,      7,      10,   42,     99,         100,       305,
                            999,    1000,   4096, 9999,   10000,      54321,     99999,
                            100000, 123456, -1,   -32768, 2147483648, INT64_MIN, INT64_MAX};
  for (int64_t value : values) {
    std::string out;
    MarkupWriter(out).Number(value);
    EXPECT_EQ(out, std::to_string(value));
  }
}

// A text longer than the writer's block is encoded in parts; the parts join up, to a string or
// to a sink that takes the markup a block at a time.
TEST(MarkupWriterTest, LongTextsAreWrittenWholeToAStringAndToASink) {
  std::string text, expected;
  for (int k = 0; k < 5000; ++k) {
    text += "a&\xE9<";
    expected += "a&amp;\xC3\xA9&lt;";
  }
  std::string toString;
  MarkupWriter(toString).Raw("[").Text(text).Raw("]");
  EXPECT_EQ(toString, "[" + expected + "]");

  struct CountingSink : TextSink {
    std::string text;
    int writes = 0;
    void Write(std::string_view part) override {
      text += part;
      ++writes;
    }
  } sink;
  MarkupWriter(sink).Raw("[").Text(text).Raw("]");
  EXPECT_EQ(sink.text, "[" + expected + "]");
  EXPECT_GT(sink.writes, 2);
}

}  // namespace
}  // namespace zyk::inspector
