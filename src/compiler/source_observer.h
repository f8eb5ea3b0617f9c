// SourceObserver: what a compile can tell an editor about the source it reads, every
// definition and every use of a node, item, word, menu entry or message, at the line it is on.
#pragma once

#include <string_view>

#include "util/diagnostics.h"

namespace zyk {

// What a mention names. Words are named by their text, the others by their number as the
// game stores it (a message of the ".ITEMS" group by 12287 + its number there).
enum class SourceSymbol { Section, Node, Item, Word, MenuEntry, Message };

struct SourceMention {
  SourceSymbol symbol = SourceSymbol::Node;
  long number = 0;         // node, item, menu entry (from 0), message or section number
  std::string_view token;  // the token as the compiler read it (edited: upper case)
  std::string_view word;   // the word's text for SourceSymbol::Word, an item's noun
  bool definition = false;

  static SourceMention Definition(SourceSymbol symbol, long number, std::string_view token) {
    return {symbol, number, token, {}, true};
  }
  static SourceMention Use(SourceSymbol symbol, long number, std::string_view token) {
    return {symbol, number, token, {}, false};
  }
  // A word with its lexical value, defined in WORDS or used as a value.
  static SourceMention OfWord(std::string_view word, long value, bool definition) {
    return {SourceSymbol::Word, value, word, word, definition};
  }
};

// The compile calls Mention while the token is the last one read, so `position` is the
// token's line. A compile without an observer makes no call and does no work for one.
class SourceObserver {
 public:
  virtual ~SourceObserver() = default;
  virtual void Mention(const SourceMention& mention, const SourcePosition& position) = 0;
};

}  // namespace zyk
