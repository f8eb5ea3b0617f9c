/*
 * Compiles MAP statements and checks the node records in the data file, the defined and referenced
 * marks, the highest node number and the messages. The record of node n lies at byte 84 * n, so
 * the file starts with 84 bytes that belong to no node. Compile runs a source in one step. Tests
 * that need a failing disk call Start, wrap the data file and only then call CompileSource,
 * because Start has to create the file first.
 */
#include "compiler/map_section.h"

#include <gtest/gtest.h>

#include "compiler/compiler_fixture.h"
#include "compiler/node_record.h"

namespace zyk {
namespace {

using testing::CompilerFixture;
using Messages = std::vector<std::string>;

// The default node record with NODE_POINTS 1, as the data file holds it.
std::string DefaultRecordBytes(int16_t points = 1) {
  // 84 bytes are 42 words, and those not set below stay 0. The bytes are built without NodeRecord,
  // so a mistake in its defaults cannot hide itself.
  std::string bytes(84, '\0');
  auto put = [&](int word, int16_t value) {
    // Words are stored low byte first: -112 is 0xFF90 and is written as 90 FF.
    bytes[static_cast<size_t>(2 * word)] = static_cast<char>(value & 0xFF);
    bytes[static_cast<size_t>(2 * word + 1)] = static_cast<char>((value >> 8) & 0xFF);
  };
  put(0, 70);
  put(4, 1);
  put(14, points);
  // Fills words 22 to 27; the two words after them have defaults of their own.
  for (int d = 5; d <= 10; ++d) put(17 + d, -112);
  put(28, -133);
  put(29, -134);
  return bytes;
}

std::string Record(CompilerFixture& f, int n) {
  // If the file ends just before this record the result is empty and the comparison fails; if it
  // ends earlier, substr throws std::out_of_range.
  return f.DataFile().substr(kNodeBytes * n, kNodeBytes);
}

TEST(MapSectionTest, PlainNodeGetsTheDefaultRecord) {
  CompilerFixture f;
  f.Compile("DEFINE MAP\n1 ;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  // Two records of 84 bytes: the unused one for number 0, which stays zero, and node 1.
  EXPECT_EQ(f.DataFile().size(), 168u);
  EXPECT_EQ(Record(f, 1), DefaultRecordBytes());
  EXPECT_EQ(f.DataFile().substr(0, 84), std::string(84, '\0'));
  EXPECT_TRUE(f.state->nodes.defined[1]);
  EXPECT_EQ(f.state->nodes.highestNodeNumber, 1);
}

// Defining node 5 first writes default records for 1 to 4, so the file has no holes. Node 3 is
// later rewritten in place and the size stays at six records. A gap record does not make its node
// defined.
TEST(MapSectionTest, GapsAreFilledWithDefaultsAndCanBeDefinedLater) {
  CompilerFixture f;
  f.Compile("DEFINE MAP\n5 ;\n3 LIGHT;\n");
  EXPECT_EQ(f.DataFile().size(), 84u * 6);
  for (int n : {1, 2, 4, 5}) EXPECT_EQ(Record(f, n), DefaultRecordBytes()) << n;
  EXPECT_EQ(f.NodeWord(3, node_word::kFlags0), 1);
  EXPECT_FALSE(f.state->nodes.defined[1]);
  EXPECT_TRUE(f.state->nodes.defined[3]);
  EXPECT_TRUE(f.state->nodes.defined[5]);
  EXPECT_EQ(f.state->nodes.highestNodeNumber, 5);
}

// A direction used as a value is stored as 8192 plus its number, above the highest node number
// 8191: D is 6 and gives 8198, EN is 11 and gives 8203.
TEST(MapSectionTest, ExitsMarksAndReferences) {
  CompilerFixture f;
  f.Compile(
      "DEFINE MAP\n"
      "3 N = 4 S = *2 U = D EX = EN PN = 7 PSW = *E W = -5 E = 9000 NE = $FFFF;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(1)), 4);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(2)), 2);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(5)), 8198);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(12)), 8203);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(4)), -5);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(3)), 9000);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(7)), -1);
  EXPECT_EQ(f.NodeWord(3, node_word::Exit(6)), -112);
  // D was not given an exit, so its word keeps the default.
  EXPECT_EQ(f.NodeWord(3, node_word::PExit(1)), 7);
  EXPECT_EQ(f.NodeWord(3, node_word::PExit(10)), 8195);
  // A "*" before the value sets the bit of that direction: S is 2 and gives 4, SW is 10 and gives
  // 1024. The value itself is stored without the mark.
  EXPECT_EQ(f.NodeWord(3, node_word::kExitMarks), 4);
  EXPECT_EQ(f.NodeWord(3, node_word::kPExitMarks), 1024);
  std::vector<int> referenced;
  // Scans all nodes so that a wrong extra mark is seen too. Only N = 4 and S = *2 count: the 7 of
  // PN, directions, negative values and 9000 mark nothing.
  for (int n = 1; n <= NodeTables::kHighestNode; ++n) {
    if (f.state->nodes.referenced[static_cast<size_t>(n)]) referenced.push_back(n);
  }
  EXPECT_EQ(referenced, (std::vector<int>{2, 4}));
}

// Flags are collected as bits over two words, and a repeated value replaces the first, so HINT
// ends as 41. NODE_PLACE takes a name or a number, and CHASM also takes a direction: N is stored
// as 8192 + 1.
TEST(MapSectionTest, AttributesFlagsAndPlaces) {
  CompilerFixture f;
  f.Compile(
      "DEFINE MAP\n"
      "12 LIGHT FOREST NO_EARTHQU MAZE NODE_PLACE = LAND_SURFACE HINT = 40 TEMPERATURE = -3\n"
      "   NROUTINE = 1 CHASM = 2 NODE_POINTS = 3 SPECIAL_ITEM = 4 HINT_POINTS = 5\n"
      "   NODE_ACTION = 6 NODE_ROUTINE = 7 MESSAGE(0) = 8 MESSAGE(1) = 9 GRAPH = $10 HINT = 41;\n"
      "13 NODE_PLACE = ANY;\n"
      "14 NODE_PLACE = 4 CHASM = N;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  const std::pair<int, int16_t> words[] = {
      {node_word::kFlags0, 0x2001}, {node_word::kFlags1, 0x0060},  {node_word::kNodePlace, 3},
      {node_word::kHint, 41},       {node_word::kTemperature, -3}, {node_word::kNRoutine, 1},
      {node_word::kChasm, 2},       {node_word::kNodePoints, 3},   {node_word::kSpecialItem, 4},
      {node_word::kHintPoints, 5},  {node_word::kNodeAction, 6},   {node_word::kNodeRoutine, 7},
      {node_word::kMessage0, 8},    {node_word::kMessage1, 9},     {node_word::kGraph, 16},
      {node_word::kFirstItem, 0}};
  for (const auto& [word, value] : words) EXPECT_EQ(f.NodeWord(12, word), value) << word;
  EXPECT_EQ(f.NodeWord(13, node_word::kNodePlace), 9);
  EXPECT_EQ(f.NodeWord(14, node_word::kNodePlace), 4);
  EXPECT_EQ(f.NodeWord(14, node_word::kChasm), 8193);
}

struct FailureCase {
  const char* statement;
  Messages messages;
};

// The node number must be from 1 to 8191, so 0 and 8192 are refused just like a word. A bad place
// is reported without its "*", a bad number with it.
TEST(MapSectionTest, FailuresLeaveTheNodeUndefined) {
  const FailureCase cases[] = {
      {"0 ;", {"?Illegal node number at line 2"}},
      {"8192 N = 1;", {"?Illegal node number at line 2"}},
      {"ABC ;", {"?Illegal node number at line 2"}},
      {"3 NORTH = 4 ;", {"?Illegal node attribute at line 2 - NORTH"}},
      {"3 N 4 ;", {"?Expected \"=\" at line 2"}},
      {"3 N 4 5 ;", {"?Expected \"=\" at line 2", "?Expected \";\" at line 2"}},
      {"3 N ;", {"?Missing specification at line 2"}},
      {"3 N = ;", {"?Missing specification at line 2"}},
      {"3 NODE_PLACE = MOON ;", {"?Illegal place value at line 2 - MOON"}},
      {"3 NODE_PLACE = *MOON ;", {"?Illegal place value at line 2 - MOON"}},
      {"3 CHASM = ANY ;", {"?Illegal specification at line 2 - ANY"}},
      {"3 TEMPERATURE = *5 ;", {"?Illegal specification at line 2 - *5"}},
      {"3 TEMPERATURE = *5 X ;",
       {"?Illegal specification at line 2 - *5", "?Expected \";\" at line 2"}},
      {"3 N = * ;", {"?Illegal specification at line 2 - *"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.statement);
    CompilerFixture f;
    f.Compile(std::string("DEFINE MAP\n") + c.statement + "\n4;\n");
    EXPECT_EQ(f.Messages(), c.messages);
    EXPECT_FALSE(f.state->nodes.defined[3]);
    EXPECT_TRUE(f.state->nodes.defined[4]);  // the next statement is compiled
    // The failed node's number still holds a real (default) record.
    EXPECT_EQ(f.state->nodes.highestNodeNumber, 4);
    EXPECT_EQ(f.DataFile().size(), 84u * 5);
    EXPECT_EQ(Record(f, 3), DefaultRecordBytes());
  }
}

// Node 8191 comes first, so every lower record already exists as a default when node 5 is defined.
// The refused statements change nothing: the exit stays 1 and node 2 is not marked as referenced.
TEST(MapSectionTest, NodeNumberLimitsAndRedefinition) {
  CompilerFixture f;
  f.Compile("DEFINE MAP\n8191;\n5 N = 1;\n5 N = 2;\n5 ;\n");
  EXPECT_EQ(f.Messages(),
            (Messages{"?Multiply defined node at line 4", "?Multiply defined node at line 5"}));
  EXPECT_TRUE(f.state->nodes.defined[8191]);
  EXPECT_EQ(f.state->nodes.highestNodeNumber, 8191);
  EXPECT_EQ(f.DataFile().size(), 84u * 8192);
  EXPECT_EQ(f.NodeWord(5, node_word::Exit(1)), 1);
  EXPECT_TRUE(f.state->nodes.referenced[1]);
  EXPECT_FALSE(f.state->nodes.referenced[2]);
}

// The default is taken when a record is written, so node 1 keeps 1 after the parameter changes.
TEST(MapSectionTest, DefaultNodePointsAppliesToLaterNodes) {
  CompilerFixture f;
  f.Compile("DEFINE MAP\n1;\nDEFINE PARAMETERS\nNODE_POINTS = 5;\nDEFINE MAP\n2;\n4;\n");
  EXPECT_EQ(f.Messages(), Messages{});
  EXPECT_EQ(f.NodeWord(1, node_word::kNodePoints), 1);
  EXPECT_EQ(f.NodeWord(2, node_word::kNodePoints), 5);
  EXPECT_EQ(f.NodeWord(3, node_word::kNodePoints), 5);  // gap record written with node 4
  EXPECT_EQ(f.NodeWord(4, node_word::kNodePoints), 5);
}

// The input stops at a different point of the statement each time, with the same message.
TEST(MapSectionTest, EndOfInputInsideANodeStatement) {
  for (const char* tail : {"3 LIGHT", "3 N", "3 N =", "3 N = 4"}) {
    SCOPED_TRACE(tail);
    CompilerFixture f;
    f.Compile(std::string("DEFINE MAP\n") + tail);
    EXPECT_EQ(f.Messages(), Messages{"?Unxpected end of source file at line 2"});
    EXPECT_FALSE(f.state->nodes.defined[3]);
    // Attributes reach the file only with a complete statement: neither LIGHT nor N = 4 shows up,
    // but the default record is there.
    EXPECT_EQ(Record(f, 3), DefaultRecordBytes());
  }
}

// A data file whose writes at one offset fail, after some that succeed, as a failing disk
// would.
class FailingWrites : public BinaryFile {
 public:
  // `good` and `bad` count only writes that start at `offset`: first `good` of them succeed, then
  // `bad` fail, and later ones succeed again.
  FailingWrites(std::unique_ptr<BinaryFile> file, int64_t offset, int good, int bad)
      : file_(std::move(file)), offset_(offset), good_(good), bad_(bad) {}
  int64_t Size() override { return file_->Size(); }
  void Read(int64_t offset, size_t count, std::string& out, std::source_location where) override {
    file_->Read(offset, count, out, where);
  }
  void Write(int64_t offset, std::string_view data, std::source_location where) override {
    // The order of the tests matters, because each counter may only move when the tests before it
    // hold. With good 1 and bad 1 the first write at the offset passes, the second raises the
    // fault and the third passes.
    if (offset == offset_ && good_-- <= 0 && bad_-- > 0) RaiseIoFault(io::kWriteError, where);
    file_->Write(offset, data, where);
  }
  void Flush(std::source_location where) override { file_->Flush(where); }
  void Close(std::source_location where) override { file_->Close(where); }

 private:
  std::unique_ptr<BinaryFile> file_;
  int64_t offset_;
  int good_;
  int bad_;
};

TEST(MapSectionTest, FailingRecordWriteIsCountedAndTheNodeStaysUndefined) {
  CompilerFixture f;
  f.Start("DEFINE MAP\n2 ;\n1 N = 2;\n1 N = 3;\n");
  // Record 1 is first written as a gap record; the write of node 1's own record fails once.
  f.state->dataFile = std::make_unique<FailingWrites>(std::move(f.state->dataFile), 84, 1, 1);
  CompileSource(*f.state);
  EXPECT_EQ(f.Messages(), Messages{"Disk write error at line 3"});
  EXPECT_EQ(f.state->diagnostics.errorCount, 1);
  EXPECT_TRUE(f.state->nodes.defined[1]);
  EXPECT_EQ(f.NodeWord(1, node_word::Exit(1)), 3);
}

// With good 0 the first write at offset 84 fails, which is the gap record of node 1. Unlike a
// failure on a node's own record, this is not turned into a counted message: the IoFault leaves
// CompileSource.
TEST(MapSectionTest, FailingGapWriteIsAFatalFault) {
  CompilerFixture f;
  f.Start("DEFINE MAP\n3 ;\n");
  f.state->dataFile = std::make_unique<FailingWrites>(std::move(f.state->dataFile), 84, 0, 1);
  EXPECT_THROW(CompileSource(*f.state), IoFault);
}

}  // namespace
}  // namespace zyk
