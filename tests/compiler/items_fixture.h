// A compile of ITEMS statements in process: the compile tables in their initial state, a
// data file holding node records written directly (no MAP statements needed), and helpers
// that read back item records, node records, the name area and the messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/compile_state.h"
#include "compiler/compiler_fixture.h"
#include "compiler/cross_reference.h"
#include "compiler/node_record.h"

namespace zyk::testing {

struct ItemsCompile : CompilerFixture {
  ItemsCompile() { StartTables(); }

  // Writes default records for nodes 1..count, as defined nodes.
  void AddNodes(int count) {
    for (int n = 1; n <= count; ++n) {
      WriteNodeRecord(*state->dataFile, n, NodeRecord::Default(1));
      state->nodes.defined[static_cast<size_t>(n)] = true;
    }
    state->nodes.highestNodeNumber = static_cast<int16_t>(count);
  }

  // Compiles `statements` as the lines after a first line "DEFINE ITEMS;".
  void CompileItems(const std::string& statements) { CompileRaw("DEFINE ITEMS;\n" + statements); }
  void CompileRaw(const std::string& source) { CompileMore(source); }
  void CrossReference() { RunCrossReferenceChecks(*state); }

  bool Has(int item) { return state->items.Find(item) != nullptr; }
  int Word(int item, int word) {
    const ItemRecord* record = state->items.Find(item);
    EXPECT_NE(record, nullptr) << "item " << item;
    return record == nullptr ? 0 : record->Word(word);
  }
  int FirstItem(int node) {
    return ReadNodeRecord(*state->dataFile, node).Word(node_word::kFirstItem);
  }
  std::string NameArea() {
    std::string bytes;
    for (long p = 0; p < state->items.names.length; ++p) {
      bytes += static_cast<char>(state->items.names.At(p));
    }
    return bytes;
  }
  std::string Name(int item) {
    return NameArea().substr(static_cast<size_t>(static_cast<uint16_t>(Word(item, 51))),
                             static_cast<size_t>(Word(item, 44)));
  }
  long errors() const { return state->diagnostics.errorCount; }
  long warnings() const { return state->diagnostics.warningCount; }
};

}  // namespace zyk::testing
