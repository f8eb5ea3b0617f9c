// Input the program once cut or dropped without a word, through the real program: long
// lines, a comment still open at the end, names with directories, a POINTER that names a
// later item, words holding the record marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/data_file_format.h"
#include "support/run_zyk.h"

namespace zyk {
namespace {

using testing::RunZyk;
using testing::TempDir;

int WordAt(const std::string& data, long offset) {
  size_t at = static_cast<size_t>(offset);
  return static_cast<int16_t>(static_cast<unsigned char>(data.at(at)) |
                              (static_cast<unsigned char>(data.at(at + 1)) << 8));
}

// Word `word` of item record k in a data file.
int ItemWord(const std::string& data, int k, int word) {
  return WordAt(data,
                DecodeDataFileHeader(data).ItemsStart() + (k + 2) * long{kItemBytes} + 2 * word);
}

std::string Compile(const TempDir& dir, const std::string& source, const std::string& text,
                    std::string* output = nullptr) {
  dir.Write("GAME.FNS", source);
  dir.Write("GAME.TXT", text);
  testing::ZykRun run = RunZyk(dir, {"C", "GAME"}, "\n\n");
  if (output != nullptr) *output = run.output;
  return dir.Read("GAME.DAT");
}

// A MAP statement of some 330 characters on one line compiles as the same statement over lines.
TEST(NothingCutEndToEndTest, LongSourceLineIsReadWhole) {
  std::vector<std::string> parts = {"1"};
  const char* exits[] = {"N", "S", "E", "W", "U", "D", "NE", "NW", "SE", "SW"};
  for (int round = 0; round < 5; ++round) {
    for (const char* exit : exits)
      parts.push_back(std::string(exit) + " = " + std::to_string(2 + round));
  }
  parts.push_back("LIGHT ;");
  std::string oneLine, overLines;
  for (const std::string& part : parts) {
    oneLine += (oneLine.empty() ? "" : " ") + part;
    overLines += part + "\r\n";
  }
  ASSERT_GT(oneLine.size(), 300u);
  const std::string rest = "2 N = 1 ;\r\n3 ;\r\n4 ;\r\n5 N = 1 ;\r\n";
  TempDir longLine, split;
  std::string output;
  std::string data = Compile(longLine, "DEFINE MAP\r\n" + oneLine + "\r\n" + rest, "", &output);
  EXPECT_NE(output.find("\nErrors:     0\n"), std::string::npos) << output;
  EXPECT_EQ(data, Compile(split, "DEFINE MAP\r\n" + overLines + rest, ""));
}

// A message text line of 300 characters is not cut unseen: the compile warns that it
// truncates the text, and the squeezer keeps every character of a line of 392.
TEST(NothingCutEndToEndTest, LongTextLinesAreKeptOrReported) {
  std::string words;
  for (int i = 0; words.size() < 390; ++i)
    words += (words.empty() ? "" : " ") + std::string("word") + std::to_string(i);
  words.resize(392);
  TempDir dir;
  std::string output;
  Compile(dir, "DEFINE WORDS;\r\n", "1," + words.substr(0, 300) + "\r\n", &output);
  EXPECT_NE(output.find("%Truncating text at line 1"), std::string::npos) << output;

  dir.Write("STORY.TXT", "7," + words + "\r\n8,End.\r\n");
  testing::ZykRun run = RunZyk(dir, {"S", "STORY"}, "\n");
  EXPECT_NE(run.output.find("Errors: 0\n"), std::string::npos) << run.output;
  std::string squeezed = dir.Read("STORY.NEW");
  std::string joined;
  size_t at = 0;
  while (squeezed.compare(at, 2, "7,") == 0) {
    size_t end = squeezed.find("\r\n", at);
    std::string line = squeezed.substr(at + 2, end - at - 2);
    EXPECT_LE(line.size(), 79u);
    joined += (joined.empty() ? "" : " ") + line;
    at = end + 2;
  }
  EXPECT_EQ(joined, words);
  EXPECT_EQ(squeezed.substr(at), "8,End.\r\n");
}

// A comment still open at the end of the source is an error naming the line it began in.
TEST(NothingCutEndToEndTest, CommentOpenAtTheEndIsAnError) {
  TempDir dir;
  std::string output;
  Compile(dir, "DEFINE WORDS;\r\nLAMP 12 NOUN;\r\n@ a note\r\nGET 5 VERB;\r\nDROP 6 VERB;\r\n", "",
          &output);
  EXPECT_NE(output.find("?Comment begun at line 3 not closed at line 5\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("\nErrors:     1\n"), std::string::npos) << output;
}

// The extension and the base name of a name are those of its last component: a "." in a
// directory is no extension, and derived names keep the directory.
TEST(NothingCutEndToEndTest, NamesWithDirectories) {
  TempDir dir;
  const std::string source = "DEFINE WORDS;\r\nLAMP 12 NOUN;\r\n";
  dir.Write("castle.fns", source);
  dir.Write("castle.txt", "1,Hello.\r\n");
  testing::ZykRun run = RunZyk(dir, {"C", "./castle.fns"}, "\n\n");
  EXPECT_EQ(run.output.rfind("Text source file <./CASTLE.TXT> : Object file <./CASTLE.DAT> : ", 0),
            0u)
      << run.output;
  EXPECT_TRUE(dir.Exists("CASTLE.DAT"));
  EXPECT_FALSE(dir.Exists(".DAT"));

  dir.Write("game/castle.fns", source);
  dir.Write("game/castle.txt", "1,Hello.\r\n");
  dir.Write("work/.keep", "");
  run = RunZyk(dir, {"C", "work/../game/castle"}, "\n\n");
  EXPECT_NE(run.output.find("Object file <WORK/../GAME/CASTLE.DAT> : "), std::string::npos)
      << run.output;
  EXPECT_TRUE(dir.Exists("game/CASTLE.DAT"));

  dir.Write("story.txt", "1,Once\r\n1,upon a time.\r\n");
  RunZyk(dir, {"S", "./story.txt"}, "\n");
  EXPECT_EQ(dir.Read("STORY.NEW"), "1,Once upon a time.\r\n");
  EXPECT_FALSE(dir.Exists(".NEW"));

  RunZyk(dir, {"G", "./pic"}, "1\n256\n0\n0\nEXIT\n");
  EXPECT_EQ(dir.Read("PIC.IMG").size(), 256u);

  for (const char* tmpl : {"FENLOFNS.SRC", "TEXT.SRC", "FENLO.SRC", "FENLO1.SRC"}) {
    dir.Write(tmpl, tmpl);
  }
  dir.Write("FENLOEXE.SRC", std::string(17, '~'));
  dir.Write("new/.keep", "");
  run = RunZyk(dir, {"M", "./new/quest"}, "", {"PATH=" + dir.path().string()});
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(dir.Read("new/QUEST.EXE"), "QUEST            ");
  EXPECT_TRUE(dir.Exists("new/QUEST1.FNT"));

  dir.Write("parts.d/items.fns", "LAMP 12 NOUN;\r\n");
  dir.Write("parts.d/more.txt", "2,World.\r\n");
  std::string output;
  std::string data = Compile(dir, "DEFINE WORDS;\r\nINCLUDE parts.d/items\r\n",
                             "1,Hello.\r\n.INCLUDE parts.d/more\r\n", &output);
  EXPECT_NE(output.find("\nErrors:     0\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nWord count: 1\n"), std::string::npos) << output;
  EXPECT_NE(data.find(std::string("\x02\x00\x06World.", 9)), std::string::npos);
}

// Items whose POINTER names a later item or no item: each placed item is still in the
// chain of its node and of its relation list, after the last item the walk reached.
TEST(NothingCutEndToEndTest, PointerToALaterItemLeavesNoItemOutOfItsChain) {
  TempDir dir;
  std::string output;
  std::string data = Compile(dir,
                             "DEFINE MAP\r\n1 ;\r\nDEFINE ITEMS;\r\n"
                             "BOX 1 LOCATION = 1 POINTER = 3 ;\r\n"
                             "BAG 2 LOCATION = 1 ;\r\n"
                             "CUP 3 LOCATION = 1 ;\r\n"
                             "CHEST 5 LOCATION = 1 ;\r\n"
                             "COIN 6 HOLD = 5 POINTER = 40 ;\r\n"
                             "GEM 7 HOLD = 5 ;\r\n",
                             "", &output);
  ASSERT_NE(output.find("\nErrors:     0\n"), std::string::npos) << output;
  using item_word::kPointer;
  constexpr int kHoldLink = 41;
  EXPECT_EQ(WordAt(data, kNodeBytes * 1 + 2 * 13), 1);  // node 1's first item
  EXPECT_EQ(ItemWord(data, 1, kPointer), 2);
  EXPECT_EQ(ItemWord(data, 2, kPointer), 3);
  EXPECT_EQ(ItemWord(data, 3, kPointer), 5);
  EXPECT_EQ(ItemWord(data, 5, kHoldLink), 6);
  EXPECT_EQ(ItemWord(data, 6, kPointer), 7);
}

// A word holding the byte 254 or 255 is refused with an error naming it, in WORDS and as an
// item noun; the statement goes on and the Words segment holds only sound entries.
TEST(NothingCutEndToEndTest, WordWithARecordMarkIsRefused) {
  TempDir dir;
  std::string output;
  std::string data = Compile(dir,
                             "DEFINE MAP\r\n1 ;\r\nDEFINE WORDS;\r\nQUIT\xFE 99 VERB;\r\n"
                             "LAMP 12 NOUN;\r\nDEFINE ITEMS;\r\nRO\xFF"
                             "CK 1 LOCATION = 1 ;\r\n",
                             "", &output);
  EXPECT_NE(output.find("?Illegal character in word at line 4 - QUIT\xFE\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("?Illegal character in word at line 7 - RO\xFF"
                        "CK\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\nErrors:     2\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nWord count: 1\n"), std::string::npos) << output;
  DataFileHeader header = DecodeDataFileHeader(data);
  EXPECT_EQ(data.substr(static_cast<size_t>(header.WordsStart()), 16),
            std::string("\x0B\xFFLAMP\xFE\x0C\x00\x01\x00\xFF\0\0\0\0", 16));
  EXPECT_EQ(WordAt(data, kNodeBytes * 1 + 2 * 13), 1);  // the item is placed all the same
}

}  // namespace
}  // namespace zyk
