#include "compiler/item_indexes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "compiler/item_name_area.h"

namespace zyk {
namespace {

TEST(NameSuffixAutomatonTest, FindsTheFirstOccurrenceAsAPlainSearchDoes) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    ItemNameArea area;
    NameSuffixAutomaton search;
    std::string plain;
    for (int name = 0; name < 60; ++name) {
      // Small alphabets make many partial matches and repeats.
      std::string text;
      size_t length = 1 + random() % 12;
      for (size_t i = 0; i < length; ++i)
        text += static_cast<char>("ab\xFF\0"[random() % (2 + round % 3)]);
      size_t expected = plain.find(text);
      std::optional<long> found = search.Find(area, text);
      if (expected == std::string::npos) {
        ASSERT_FALSE(found.has_value()) << round << " " << name;
        for (char ch : text) {
          long p = area.length++;
          area.AddPage(p / ItemNameArea::kPageSize);
          area.Set(p, static_cast<uint8_t>(ch));
        }
        plain += text;
      } else {
        ASSERT_EQ(found, static_cast<long>(expected)) << round << " " << name;
      }
    }
  }
}

// A state with a move on every byte: its further moves outgrow their block again and again.
TEST(NameSuffixAutomatonTest, FindsAfterAStateWithAMoveOnEveryByte) {
  ItemNameArea area;
  NameSuffixAutomaton search;
  std::string plain;
  for (int i = 0; i < 3 * 256; ++i) {
    std::string text = "Q";
    text += static_cast<char>(i * 7 % 256);
    if (i % 3 == 0) text += static_cast<char>(i % 251);
    size_t expected = plain.find(text);
    std::optional<long> found = search.Find(area, text);
    if (expected != std::string::npos) {
      ASSERT_EQ(found, static_cast<long>(expected)) << i;
      continue;
    }
    ASSERT_FALSE(found.has_value()) << i;
    for (char ch : text) {
      long p = area.length++;
      area.AddPage(p / ItemNameArea::kPageSize);
      area.Set(p, static_cast<uint8_t>(ch));
    }
    plain += text;
  }
}

// Bytes appended to the area after a search are taken in by the next one, and a shorter
// area (after a reset of the table) starts the automaton afresh.
TEST(NameSuffixAutomatonTest, FollowsTheAreaAsItGrowsAndShrinks) {
  ItemNameArea area;
  NameSuffixAutomaton search;
  auto append = [&area](const std::string& text) {
    for (char ch : text) {
      long p = area.length++;
      area.AddPage(p / ItemNameArea::kPageSize);
      area.Set(p, static_cast<uint8_t>(ch));
    }
  };
  EXPECT_FALSE(search.Find(area, "").has_value());  // nothing in an empty area
  append("BRASS LAMP");
  EXPECT_EQ(search.Find(area, "LAMP"), 6);
  EXPECT_EQ(search.Find(area, ""), 0);
  append("LAMPLIGHTER");
  EXPECT_EQ(search.Find(area, "LAMP"), 6);
  EXPECT_EQ(search.Find(area, "PL"), 9);
  EXPECT_EQ(search.Find(area, "LIGHTER"), 14);
  EXPECT_FALSE(search.Find(area, "LAMPS").has_value());
  area.Reset();
  append("XY");
  EXPECT_FALSE(search.Find(area, "LAMP").has_value());
  EXPECT_EQ(search.Find(area, "Y"), 1);
}

void AppendToArea(ItemNameArea& area, const std::string& text) {
  for (char ch : text) {
    long p = area.length++;
    area.AddPage(p / ItemNameArea::kPageSize);
    area.Set(p, static_cast<uint8_t>(ch));
  }
}

// The area's bytes written and copied a page's part at a time read as byte by byte: across
// page ends, and with a page never made in between (its bytes 0).
TEST(ItemNameAreaTest, BytesWrittenAndCopiedByPagesReadAsEachByte) {
  ItemNameArea area;
  std::string text;
  for (int i = 0; i < 600; ++i) text += static_cast<char>('A' + i % 23);
  for (long page : {0, 1, 3}) area.AddPage(page);
  area.SetBytes(5, std::string_view(text).substr(0, 500));
  area.SetBytes(3 * ItemNameArea::kPageSize + 7, std::string_view(text).substr(500));
  for (long p = 0; p < 4 * ItemNameArea::kPageSize; ++p) {
    char expected = 0;
    if (p >= 5 && p < 505) expected = text[static_cast<size_t>(p - 5)];
    long late = p - (3 * ItemNameArea::kPageSize + 7);
    if (late >= 0 && late < 100) expected = text[static_cast<size_t>(500 + late)];
    ASSERT_EQ(area.At(p), static_cast<uint8_t>(expected)) << p;
  }
  for (long from : {0L, 3L, 255L, 256L, 300L}) {
    for (long to : {from, from + 1, 511L, 700L, 4 * ItemNameArea::kPageSize}) {
      if (to < from) continue;
      std::string copied(static_cast<size_t>(to - from), 'x');
      area.CopyBytes(from, to, copied.data());
      for (long p = from; p < to; ++p) {
        ASSERT_EQ(static_cast<uint8_t>(copied[static_cast<size_t>(p - from)]), area.At(p))
            << from << " " << to << " " << p;
      }
    }
  }
}

// Names drawn from `alphabet`, each placed in the area when a plain search does not find it,
// as the item statements do; every answer is held to the plain search's.
void HoldToPlainSearch(ItemNameSearch& search, std::mt19937& random, std::string_view alphabet,
                       size_t shortest, size_t longest, int names) {
  ItemNameArea area;
  std::string plain;
  for (int name = 0; name < names; ++name) {
    std::string text;
    size_t length = shortest + random() % (longest - shortest + 1);
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    size_t expected = plain.find(text);
    std::optional<long> found = search.Find(area, text);
    if (expected == std::string::npos) {
      ASSERT_FALSE(found.has_value()) << name << " " << text;
      AppendToArea(area, text);
      plain += text;
    } else {
      ASSERT_EQ(found, static_cast<long>(expected)) << name << " " << text;
    }
  }
}

TEST(ItemNameSearchTest, FindsTheFirstOccurrenceAsAPlainSearchDoes) {
  std::mt19937 random(11);
  // Names of many letters are found from the groups alone, over an area of 32 KB and more.
  ItemNameSearch search;
  HoldToPlainSearch(search, random, "ABDEFGHIJKLMNOPRSTUVXZ ", 4, 19, 4000);
  EXPECT_FALSE(search.HandedOver());
  // A few letters repeat each group too often; a short name cannot be looked up by groups:
  // either way the searches go on in the automaton, with the same answers.
  for (size_t shortest : {1, 6}) {
    ItemNameSearch handed;
    HoldToPlainSearch(handed, random, shortest == 1 ? std::string_view("ab\xFF\0", 4) : "ab",
                      shortest, 24, 3000);
    EXPECT_TRUE(handed.HandedOver()) << shortest;
  }
}

// A reset area starts the search afresh, by groups again.
TEST(ItemNameSearchTest, StartsAfreshWhenTheAreaShrinks) {
  ItemNameArea area;
  ItemNameSearch search;
  EXPECT_FALSE(search.Find(area, "").has_value());
  AppendToArea(area, "BRASS LAMPLIGHTER");
  EXPECT_EQ(search.Find(area, ""), 0);
  EXPECT_FALSE(search.Find(area, "LAMPS").has_value());
  EXPECT_EQ(search.Find(area, "PL"), 9);
  EXPECT_TRUE(search.HandedOver());
  area.Reset();
  AppendToArea(area, "OLD LAMP");
  EXPECT_EQ(search.Find(area, "LAMP"), 4);
  EXPECT_FALSE(search.Find(area, "LIGHTER").has_value());
  EXPECT_FALSE(search.HandedOver());
}

}  // namespace
}  // namespace zyk
