/*
 * Compiles random item definitions, runs the same definitions through a slow and simple model, and
 * demands equal messages, record words, node heads and last player. RandomStatement makes each
 * item in two forms, source text for the compiler and record words for PlainModel. Define mirrors
 * what happens as a statement is read, and ItemPass mirrors the later cross reference. Items must
 * reach Define in source order with ItemPass last, because links made early steer the later walks.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "items_fixture.h"

namespace zyk {
namespace {

using testing::ItemsCompile;

// Word numbers used by the model.
constexpr int kBackLink = 4;
constexpr int kAttribute2 = 15;
constexpr int kAttribute5 = 16;
constexpr int kItemLink = 19;
constexpr int kNextPlayer = 27;
constexpr int kLocation = 45;
constexpr int kNextItem = 46;
using item_word::kPointer;
// The head of a relation's chain is the word after it, 41 for 40, which the model uses as relation
// + 1. The name arrays run parallel, and the order here also orders the messages.
constexpr int kRelations[] = {40, 33, 36, 47, 53};
constexpr const char* kRelationNames[] = {"HOLD", "BEHIND", "CONTAINED", "ON", "UNDER"};
constexpr const char* kHeadNames[] = {"HOLD_LINK", "BEHIND_LINK", "CONTAINED_LINK", "ON_LINK",
                                      "UNDER_LINK"};
constexpr int kNodes = 3;

// The link steps and the item pass done the plain way: every scan over all items, every
// walk item by item with its own set of visited items. The compiler must agree with it
// word for word and message for message, whatever short cuts it takes.
struct PlainModel {
  // Ordered by number, so scans meet the lowest item first. A number without an entry has no
  // record.
  std::map<int, std::array<int, 56>> items;
  std::map<std::string, int> nouns;
  std::array<int, kNodes + 1> firstItem{};
  // chained holds items that ItemPass has placed, so a second placement is noticed. referenced
  // yields its messages once per number, in ascending order.
  std::set<int> chained, referenced;
  std::vector<std::string> messages;
  int highest = 0;
  int lastPlayer = 0;
  long line = 0;

  bool Present(int n) const { return items.count(n) != 0; }
  int& W(int n, int word) { return items.at(n)[static_cast<size_t>(word)]; }
  bool Player(int n) { return (W(n, kAttribute5) & 1) != 0; }
  void Say(const std::string& text) {
    messages.push_back(text + " at line " + std::to_string(line));
  }
  void SayItem(const char* kind, int n, const std::string& rest) {
    Say(std::string(kind) + "Item #" + std::to_string(n) + rest);
  }

  // nouns keeps the first item of each noun, where later walks begin; 0 tells Links that there is
  // none.
  void Define(int n, const std::string& noun, const std::array<int, 56>& words) {
    items[n] = words;
    if (n > highest) highest = n;
    int existing = 0;
    auto it = nouns.find(noun);
    if (it != nouns.end()) {
      existing = it->second;
    } else {
      nouns[noun] = n;
    }
    Links(n, existing);
  }

  // The order of the steps fixes the order of the messages. A return keeps links already made, so
  // an item linked to itself can still be on its node's chain.
  void Links(int n, int o) {
    if (o == n) o = 0;
    // Parts stay out of the noun chain: an item with a back link of its own, or, in the scan
    // below, one that an earlier non-player names by its item link.
    if (!Player(n) && W(n, kBackLink) != n) o = 0;
    if (o > 0) {
      for (auto& [k, words] : items) {
        if (k <= highest && (words[kAttribute5] & 1) == 0 && words[kItemLink] == n) o = 0;
      }
    }
    // An explicit next item is left alone. Otherwise n goes where the walk finds 0; a negative
    // word or a number without a record ends it with no link.
    if (W(n, kNextItem) == 0) {
      std::set<int> visited;
      while (o > 0) {
        if (!Present(o) || o == n) break;
        if (!visited.insert(o).second) {
          SayItem("?", n, " linked into a circular chain");
          break;
        }
        if (W(o, kNextItem) == 0) {
          W(o, kNextItem) = n;
          break;
        }
        o = W(o, kNextItem);
      }
    }
    int location = W(n, kLocation);
    if (location > 0) {
      // There is no return here, so location 9000 gives this message and the illegal link message
      // further down.
      if (location > kNodes) {
        SayItem("?Node for item #", n, " not defined yet");
        // SayItem adds its own "Item #" before the number. The search is case-sensitive, so it
        // removes that one and leaves "item #".
        messages.back().erase(messages.back().find("Item #"), 6);
      } else if (firstItem[static_cast<size_t>(location)] > 0) {
        int current = firstItem[static_cast<size_t>(location)];
        int last = 0;
        std::set<int> visited;
        for (;;) {
          if (!Present(current)) {
            // A number without a record: the item goes after the last one reached.
            if (last != 0) {
              W(last, kPointer) = n;
            } else {
              firstItem[static_cast<size_t>(location)] = n;
            }
            break;
          }
          if (current == n) break;
          if (!visited.insert(current).second) {
            SayItem("?", n, " linked into a circular chain");
            break;
          }
          last = current;
          if (W(current, kPointer) > 0) {
            current = W(current, kPointer);
          } else {
            W(current, kPointer) = n;
            break;
          }
        }
      } else if (firstItem[static_cast<size_t>(location)] == 0) {
        firstItem[static_cast<size_t>(location)] = n;
      }
    }
    if (W(n, kNextItem) == n) return SayItem("?", n, " linked to itself");
    int count = location != 0 ? 1 : 0;
    if (location > 8191) return SayItem("?", n, " illegally linked");
    // Players leave here, so their parts and relations are not tested and a second placement gives
    // no message.
    if (Player(n)) {
      if (count == 0) SayItem("%", n, " not linked");
      if (lastPlayer > 0) W(lastPlayer, kNextPlayer) = n;
      lastPlayer = n;
      return;
    }
    // The lowest numbered item naming n wins, player or not. A back link set by the statement is
    // kept.
    for (auto& [k, words] : items) {
      if (k <= highest && words[kItemLink] == n) {
        W(n, kAttribute2) |= 1024;
        if (W(n, kBackLink) == n) W(n, kBackLink) = words[kBackLink];
        break;
      }
    }
    // An earlier part must still be its own whole. If 10 names 11 and 11 names an earlier 12, item
    // 11 has just taken back link 10 and hands 10 on to 12.
    int part = W(n, kItemLink);
    if (part > 0 && Present(part)) {
      if (W(part, kBackLink) != part) {
        return Say("?Item #" + std::to_string(n) + " illegally references item #" +
                   std::to_string(part));
      }
      W(part, kBackLink) = W(n, kBackLink);
    }
    // Limits come before the count, so 4097 gives one message and no complaint about placements.
    // Negative values pass and count.
    for (int relation : kRelations) {
      if (W(n, relation) > 4096) return SayItem("?", n, " illegally linked");
    }
    for (int relation : kRelations) count += W(n, relation) != 0 ? 1 : 0;
    if (count == 0) SayItem("%", n, " not linked");
    if (count > 1) SayItem("?", n, " multiply linked");
  }

  // line no longer moves, so these messages carry the line of the last statement.
  void ItemPass() {
    for (auto& [i, words] : items) {
      if (Player(i)) continue;
      if (W(i, kNextItem) > 0 && W(i, kNextItem) <= 4096) referenced.insert(W(i, kNextItem));
      if (W(i, kItemLink) > 0 && W(i, kItemLink) <= 4096) referenced.insert(W(i, kItemLink));
      for (int relation : kRelations) {
        int v = W(i, relation);
        if (v <= 0) continue;
        if (v <= 4096) referenced.insert(v);
        if (!Present(v)) continue;
        int head = W(v, relation + 1);
        // A second placement is an error. The message names v if its chain is empty, i if it is
        // already there, otherwise the last item reached, or the head when that has no record.
        if (chained.count(i) != 0) {
          int last = 0;
          std::set<int> visited;
          for (int current = head; head != 0;) {
            if (!Present(current)) break;
            if (current == i) {
              last = i;
              break;
            }
            if (!visited.insert(current).second) break;
            last = current;
            if (W(current, kPointer) <= 0) break;
            current = W(current, kPointer);
          }
          int x = head == 0 ? v : last != 0 ? last : head;
          Say("?Item #" + std::to_string(i) + " illegally references item #" + std::to_string(x));
          continue;
        }
        // An empty chain takes i as its head. Otherwise i goes to the end, through the same
        // pointer word that joins items at a node.
        if (head == 0) {
          W(v, relation + 1) = i;
          chained.insert(i);
          continue;
        }
        std::set<int> visited;
        int last = 0;
        for (int current = head;;) {
          if (!Present(current)) {
            // A number without a record: the item goes after the last one reached.
            if (last != 0) {
              W(last, kPointer) = i;
            } else {
              W(v, relation + 1) = i;
            }
            chained.insert(i);
            break;
          }
          if (current == i) {
            chained.insert(i);
            break;
          }
          if (!visited.insert(current).second) {
            SayItem("?", i, " linked into a circular chain");
            break;
          }
          last = current;
          if (W(current, kPointer) > 0) {
            current = W(current, kPointer);
          } else {
            W(current, kPointer) = i;
            chained.insert(i);
            break;
          }
        }
      }
    }
    // Undefined numbers below the highest one give no message.
    for (int v : referenced) {
      if (v > highest) SayItem("?", v, " referenced but not defined");
    }
  }
};

// A random item statement and the words it gives its record.
struct Statement {
  int number;
  std::string noun;
  std::string text;
  std::array<int, 56> words{};
};

Statement RandomStatement(std::mt19937& random, int number, int spread) {
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto pick = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  Statement s;
  s.number = number;
  s.noun = std::string(1, static_cast<char>('A' + random() % 3));
  s.words[kBackLink] = number;
  s.text = s.noun + " " + std::to_string(number);
  // Text and word are written together, which keeps both sides of the comparison equal.
  auto give = [&](const std::string& name, int word, int value) {
    s.text += " " + name + " = " + std::to_string(value);
    s.words[static_cast<size_t>(word)] = value;
  };
  if (chance(12)) {
    s.text += " PLAYER";
    s.words[kAttribute5] = 1;
  }
  // Mostly nodes 1 to 4, of which 4 is not defined; the rest range from -2 to 9000 to reach
  // negative and illegal locations.
  if (chance(45)) give("LOCATION", kLocation, chance(8) ? pick(-2, 9000) : pick(1, kNodes + 1));
  for (int r = 0; r < 5; ++r) {
    // Targets go up to three past the item numbers, so some are undefined, and 4097 is just over
    // the limit.
    if (chance(r == 0 ? 30 : 8))
      give(kRelationNames[r], kRelations[r], chance(3) ? 4097 : pick(1, spread + 3));
    if (chance(2)) give(kHeadNames[r], kRelations[r] + 1, pick(-1, spread + 2));
  }
  if (chance(8)) give("NEXT_ITEM", kNextItem, pick(-1, spread + 2));
  if (chance(10)) give("POINTER", kPointer, pick(-1, spread + 2));
  if (chance(25)) give("ITEM_LINK", kItemLink, pick(1, spread));
  if (chance(4)) give("BACK_LINK", kBackLink, pick(1, spread));
  s.text += " ;\n";
  return s;
}

// Shuffling puts some parts before their wholes. Fewer statements than numbers leave gaps without
// a record.
void CompareWithModel(unsigned seed, int statements, int spread) {
  std::mt19937 random(seed);
  std::vector<int> numbers;
  for (int n = 1; n <= spread; ++n) numbers.push_back(n);
  std::shuffle(numbers.begin(), numbers.end(), random);
  if (statements < spread) numbers.resize(static_cast<size_t>(statements));

  ItemsCompile c;
  c.AddNodes(kNodes);
  for (int n = 1; n <= kNodes; ++n) c.state->nodes.referenced[static_cast<size_t>(n)] = true;
  PlainModel model;
  std::string source = "DEFINE ITEMS;\n";
  model.line = 1;
  for (int number : numbers) {
    Statement s = RandomStatement(random, number, spread);
    source += s.text;
    ++model.line;
    model.Define(number, s.noun, s.words);
  }
  c.CompileRaw(source);
  c.CrossReference();
  model.ItemPass();

  // A mismatch ends this seed and prints its source; the calling loop goes on with the next.
  ASSERT_EQ(c.Messages(), model.messages) << "seed " << seed << "\n" << source;
  for (auto& [n, words] : model.items) {
    for (int w = 0; w < 56; ++w) {
      if (w == 44 || w == 51) continue;  // the name, not modelled
      ASSERT_EQ(c.Word(n, w), words[static_cast<size_t>(w)])
          << "seed " << seed << " item " << n << " word " << w << "\n"
          << source;
    }
  }
  for (int node = 1; node <= kNodes; ++node) {
    ASSERT_EQ(c.FirstItem(node), model.firstItem[static_cast<size_t>(node)]) << "seed " << seed;
  }
  ASSERT_EQ(c.state->items.lastPlayer, model.lastPlayer);
}

TEST(ItemLinksModelTest, ShortCutsAndIndexesGiveThePlainScansResults) {
  for (unsigned seed = 1; seed <= 400; ++seed) CompareWithModel(seed, 40, 30);
}

// 400 of 500 numbers share three nouns, which makes long walks and leaves gaps.
TEST(ItemLinksModelTest, LongChainsGiveThePlainScansResults) {
  for (unsigned seed = 1000; seed <= 1040; ++seed) CompareWithModel(seed, 400, 500);
}

}  // namespace
}  // namespace zyk
