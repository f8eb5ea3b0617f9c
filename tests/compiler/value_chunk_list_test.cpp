/*
 * Checks how appended 16-bit values are collected in an open chunk of eleven, which joins the
 * finished chunks as soon as it is full. Storing a full chunk passes a memory check, and the
 * in-memory host can make that check fail.
 */
#include "compiler/value_chunk_list.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

TEST(ValueChunkListTest, FillsChunksOfEleven) {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics(host.console(), position);
  ValueChunkList list(host, diagnostics);
  for (int i = 0; i < 11; ++i) list.AppendValue(static_cast<int16_t>(i));
  EXPECT_EQ(list.chunks().size(), 1u);
  // The eleventh value already stores the chunk, so the fill index is back at 0 before a twelfth
  // arrives.
  EXPECT_EQ(list.fillIndex(), 0);
  EXPECT_EQ(list.chunks()[0][10], 10);
  list.AppendValue(99);
  EXPECT_EQ(list.fillIndex(), 1);
  EXPECT_EQ(list.openChunk()[0], 99);
  EXPECT_EQ(list.count(), 12);
}

TEST(ValueChunkListTest, FailedChunkLosesItsValues) {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics(host.console(), position);
  ValueChunkList list(host, diagnostics);
  // The first check fails, so 0 to 10 are lost; the open chunk is used afresh and 11 to 21 become
  // the first stored chunk.
  host.memory().FailAt(1);
  for (int i = 0; i < 22; ++i) list.AppendValue(static_cast<int16_t>(i));
  EXPECT_EQ(list.chunks().size(), 1u);
  EXPECT_EQ(list.chunks()[0][0], 11);
  EXPECT_EQ(diagnostics.errorCount, 1);
  EXPECT_EQ(host.console().output(), "?Not enough memory\n");
}

// The count wraps around as a 16-bit word; Reset empties everything.
TEST(ValueChunkListTest, CountWrapsAndResetEmpties) {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics(host.console(), position);
  ValueChunkList list(host, diagnostics);
  for (long i = 0; i < 32768; ++i) list.AppendValue(7);
  EXPECT_EQ(list.count(), -32768);
  // 11 * 2978 = 32758, which leaves 10 values in the open chunk.
  EXPECT_EQ(list.chunks().size(), 32768u / 11);
  EXPECT_EQ(list.fillIndex(), 32768 % 11);
  list.Reset();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.fillIndex(), 0);
  EXPECT_TRUE(list.chunks().empty());
  EXPECT_EQ(list.openChunk()[0], 0);
  // Each full chunk is one check point of the memory budget.
  long before = host.memory().checks();
  for (int i = 0; i < 33; ++i) list.AppendValue(1);
  EXPECT_EQ(host.memory().checks() - before, 3);
}

}  // namespace
}  // namespace zyk
