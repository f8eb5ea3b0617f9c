/*
 * Checks the word table through two views of it: the answers of LookupWord and the raw bytes of
 * the records. DefineWord adds entries to the current record; when one does not fit, that record
 * joins olderRecords and a new one starts. A plain search through those bytes serves as the
 * reference for LookupWord, which ties the answers to the stored layout. Two tests set the line
 * number first because the errors they expect include it.
 */
#include "compiler/vocabulary.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

struct VocabularyFixture {
  MemoryHost host;
  SourcePosition position;
  Diagnostics diagnostics{host.console(), position};
  Vocabulary vocabulary{host, diagnostics};
};

std::string Used(const WordPoolRecord& record) {
  // Byte 0 holds the number of used bytes after it. The length is passed on because entries
  // contain 0 bytes, which would end a C string early.
  return std::string(reinterpret_cast<const char*>(record.data()) + 1, record[0]);
}

// The search through the records exactly as they are laid out: the key 255, word, 254 in
// the current record, then in the older records from the oldest on.
int16_t SearchLikeTheRecords(const Vocabulary& vocabulary, const std::string& word,
                             uint16_t& bits) {
  std::string key = "\xFF" + word + "\xFE";
  std::vector<const WordPoolRecord*> order = {&vocabulary.wordPool()};
  for (const auto& record : vocabulary.olderRecords()) order.push_back(&record);
  for (const WordPoolRecord* record : order) {
    size_t at = Used(*record).find(key);
    if (at == std::string::npos) continue;
    // The extra 1 skips the length byte, which Used leaves out. With LAMP as the first entry, at
    // is 0 and the key has 6 bytes, so the value starts at byte 7.
    size_t field = 1 + at + key.size();
    // A key found near the end of a full record can put the field past byte 255; those bytes read
    // as 0.
    auto byte = [&](size_t i) -> uint16_t { return i < 256 ? (*record)[i] : 0; };
    bits = static_cast<uint16_t>(byte(field + 2) | (byte(field + 3) << 8));
    return static_cast<int16_t>(byte(field) | (byte(field + 1) << 8));
  }
  return -1;
}

TEST(VocabularyTest, EntriesAreStoredByteForByte) {
  VocabularyFixture f;
  EXPECT_EQ(Used(f.vocabulary.wordPool()), "\xFF");
  EXPECT_EQ(f.vocabulary.DefineWord("LAMP", 12, 0x0001), 0);
  EXPECT_EQ(f.vocabulary.DefineWord("QUIT", 0x1234, 0xFFFF), 0);
  // An entry is the word, 254, value and bits with the low byte first, and a 255 that also opens
  // the next entry: 1 + 10 + 10 = 21 bytes.
  EXPECT_EQ(Used(f.vocabulary.wordPool()),
            std::string("\xFFLAMP\xFE\x0C\x00\x01\x00\xFFQUIT\xFE\x34\x12\xFF\xFF\xFF", 21));
  EXPECT_EQ(f.vocabulary.wordPool()[0], 21);
  EXPECT_EQ(f.vocabulary.wordCount(), 2);
  uint16_t bits = 0;
  EXPECT_EQ(f.vocabulary.LookupWord("QUIT", &bits), 0x1234);
  EXPECT_EQ(bits, 0xFFFF);
  // The marks on both sides of a stored word keep a part or an extension of it from matching.
  EXPECT_EQ(f.vocabulary.LookupWord("LAM"), -1);
  EXPECT_EQ(f.vocabulary.LookupWord("LAMPS"), -1);
}

TEST(VocabularyTest, FirstDefinitionWinsAndExistingValueIsReturned) {
  VocabularyFixture f;
  f.vocabulary.DefineWord("LAMP", 12, 1);
  f.vocabulary.DefineWord("BIG", 5000, 8);
  EXPECT_EQ(f.vocabulary.DefineWord("LAMP", 30, 2), 12);
  EXPECT_EQ(f.vocabulary.DefineWord("BIG", 7, 1), 0);  // above 4096: no existing value
  uint16_t bits = 0;
  EXPECT_EQ(f.vocabulary.LookupWord("LAMP", &bits), 12);
  EXPECT_EQ(bits, 1);
  EXPECT_EQ(f.vocabulary.wordCount(), 2);
}

TEST(VocabularyTest, FullRecordStartsANewOneAndOldWordsAreStillFound) {
  VocabularyFixture f;
  // Each entry of a 10-letter word takes 16 bytes: 15 fit into the first record (1 + 240).
  for (int i = 0; i < 16; ++i) {
    // The last turn, i = 15, gives the letter P. By then 241 bytes are used and 16 more would make
    // 257, over the 255 that the length byte can count.
    std::string word = "WORD" + std::string(6, static_cast<char>('A' + i));
    f.vocabulary.DefineWord(word, static_cast<int16_t>(i), 0);
  }
  ASSERT_EQ(f.vocabulary.olderRecords().size(), 1u);
  EXPECT_EQ(f.vocabulary.olderRecords()[0][0], 241);
  EXPECT_EQ(Used(f.vocabulary.wordPool()),
            std::string("\xFFWORDPPPPPP\xFE\x0F\x00\x00\x00\xFF", 17));
  EXPECT_EQ(f.vocabulary.LookupWord("WORDAAAAAA"), 0);
  EXPECT_EQ(f.vocabulary.LookupWord("WORDOOOOOO"), 14);
  EXPECT_EQ(f.vocabulary.LookupWord("WORDPPPPPP"), 15);
}

TEST(VocabularyTest, RecordBoundaryIsLengthPlusWordPlusSix) {
  VocabularyFixture f;
  // 1 + 248 + 6 = 255: a 248-character word fills a fresh record exactly.
  EXPECT_EQ(f.vocabulary.DefineWord(std::string(248, 'X'), 1, 0), 0);
  EXPECT_EQ(f.vocabulary.wordPool()[0], 255);
  EXPECT_TRUE(f.vocabulary.olderRecords().empty());
  f.vocabulary.DefineWord("Y", 2, 0);
  EXPECT_EQ(f.vocabulary.olderRecords().size(), 1u);
  EXPECT_EQ(f.vocabulary.LookupWord(std::string(248, 'X')), 1);
}

TEST(VocabularyTest, OverlongWordIsRejected) {
  VocabularyFixture f;
  f.position.lineNumber = 4;
  // 1 + 249 + 6 = 256 does not fit even a fresh record. The result is 0, as for a new word, so the
  // refusal shows in the diagnostics and not in the return value.
  EXPECT_EQ(f.vocabulary.DefineWord(std::string(249, 'X'), 1, 0), 0);
  EXPECT_EQ(f.host.console().output(), "?Word longer than 248 characters at line 4\n");
  EXPECT_EQ(f.diagnostics.errorCount, 1);
  EXPECT_EQ(f.vocabulary.wordCount(), 0);
  EXPECT_EQ(f.vocabulary.LookupWord(std::string(249, 'X')), -1);
}

TEST(VocabularyTest, WordWithARecordMarkIsRefused) {
  VocabularyFixture f;
  f.position.lineNumber = 3;
  for (const char* word : {"QUIT\xFE", "\xFFLAMP"}) {
    // Inside a word, either byte would look like the start or end of an entry to the record
    // search.
    EXPECT_EQ(f.vocabulary.DefineWord(word, 1, 0), 0);
    EXPECT_EQ(f.vocabulary.LookupWord(word), -1);
  }
  EXPECT_EQ(f.host.console().output(),
            "?Illegal character in word at line 3 - QUIT\xFE\n"
            "?Illegal character in word at line 3 - \xFFLAMP\n");
  EXPECT_EQ(f.diagnostics.errorCount, 2);
  EXPECT_EQ(f.vocabulary.wordCount(), 0);
  EXPECT_EQ(f.vocabulary.wordPool()[0], 1);
}

TEST(VocabularyTest, NoMemoryForANewRecordLosesTheWord) {
  VocabularyFixture f;
  // Leaves 247 bytes used, so the 10 for LAMP would make 257 and force a new record, whose
  // allocation is the one to fail.
  f.vocabulary.DefineWord(std::string(240, 'A'), 1, 0);
  f.host.memory().FailAt(1);
  f.vocabulary.DefineWord("LAMP", 2, 0);
  EXPECT_EQ(f.host.console().output(), "?Not enough memory\n");
  EXPECT_EQ(f.diagnostics.errorCount, 1);
  EXPECT_EQ(f.vocabulary.LookupWord("LAMP"), -1);
  // The failure leaves the current record in place, so the same word can be defined again once
  // memory is there.
  EXPECT_TRUE(f.vocabulary.olderRecords().empty());
  f.vocabulary.DefineWord("LAMP", 3, 0);
  EXPECT_EQ(f.vocabulary.LookupWord("LAMP"), 3);
}

TEST(VocabularyTest, IndexAnswersLikeTheRecordSearch) {
  VocabularyFixture f;
  // Words with the marker bytes inside them are refused; looked up, they could make the
  // record search find keys across entries, and the answers must still be the record search's.
  const std::vector<std::string> words = {"LAMP",
                                          "A\xFE"
                                          "B",
                                          "B",
                                          "\xFF"
                                          "C",
                                          "C",
                                          "X\xFF"
                                          "Y\xFE",
                                          "Y", "LONG" + std::string(200, 'Q'), "Z", "ZZ", "\xFE",
                                          "Q",
                                          // Words told apart only by their middle bytes.
                                          "ABA", "AXA", "ABCDE", "ABXDE", "ABCDEFGH1STUVWXYZ",
                                          "ABCDEFGH2STUVWXYZ", "ABCDEFGH12STUVWXYZ"};
  uint16_t seed = 7;
  for (const std::string& word : words) {
    seed = static_cast<uint16_t>(seed * 75 + 74);
    // The mask keeps values between 0 and 32767, so no word is defined with -1, the answer for a
    // missing one; the bits use all 16.
    f.vocabulary.DefineWord(word, static_cast<int16_t>(seed & 0x7FFF), seed);
  }
  std::vector<std::string> probes = words;
  for (const char* extra :
       {"A",
        "\xFE"
        "B",
        "Y\xFE", "X", "QQ", "", "\xFF", "ACA", "ABCXE", "ABCDEFGH3STUVWXYZ", "ABCDEFGH13STUVWXYZ"})
    probes.push_back(extra);
  for (const std::string& probe : probes) {
    uint16_t expectedBits = 0, bits = 0;
    int16_t expected = SearchLikeTheRecords(f.vocabulary, probe, expectedBits);
    EXPECT_EQ(f.vocabulary.LookupWord(probe, &bits), expected) << probe;
    if (expected != -1) {
      EXPECT_EQ(bits, expectedBits) << probe;
    }
  }
}

TEST(VocabularyTest, ManyWordsStayFast) {
  VocabularyFixture f;
  // Entries of 8 to 12 bytes fill about 900 records. A walk through them at each definition would
  // make the work grow with the square of the word count.
  for (int i = 0; i < 20000; ++i) {
    f.vocabulary.DefineWord("W" + std::to_string(i), static_cast<int16_t>(i % 30000), 1);
  }
  for (int i = 0; i < 20000; i += 997) {
    EXPECT_EQ(f.vocabulary.LookupWord("W" + std::to_string(i)), i);
  }
  EXPECT_EQ(f.vocabulary.wordCount(), 20000);
}

}  // namespace
}  // namespace zyk
