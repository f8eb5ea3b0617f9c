// Spelling of a game's texts: the words of every message line, every item name and the
// prompt, checked with Hunspell against a dictionary and the words the game defines itself.
#pragma once

// How to use it:
//
//   std::string complaint;
//   std::unique_ptr<Speller> speller = Speller::Open(host, DictionaryName(host, ""), complaint);
//   if (!speller) { ... complaint names what to install ... }
//   AcceptGameWords(*speller, game);             // WORDS and the item nouns
//   AcceptWordList(*speller, host, "CAVE.DIC");  // the author's own word list, when there is one
//   std::vector<SpellingFinding> findings = CheckSpelling(*speller, game);
//
// Texts are 8-bit and read as Latin-1; the words are converted to the dictionary's encoding
// for Hunspell and its suggestions back to Latin-1.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/host.h"
#include "inspector/data_file_decoder.h"
#include "util/string_hash.h"

class Hunspell;

namespace zyk::inspector {

// A word of a text: a run of letters, apostrophes inside it included; a run that holds a
// digit is no word.
struct TextWord {
  size_t offset = 0;  // from the start of the text
  std::string_view word;
};
void WordsOf(std::string_view latin1, std::vector<TextWord>& words);

// The word in lower case (Latin-1 letters).
std::string LowerCaseWord(std::string_view latin1);

struct SpellingFinding {
  enum class Place { kMessage, kItemName, kPrompt };
  Place place = Place::kMessage;
  int number = 0;  // the message's or the item's number
  int line = 1;    // the line within the message, from 1
  int column = 1;  // the word's first byte within the line (or name, or prompt), from 1
  std::string word;
  std::vector<std::string> suggestions;  // at most five, Latin-1
  std::string itemName;                  // for an item name

  // "message 12, line 2", "item #5 (GOLD COIIN)", "prompt".
  std::string PlaceText() const;
  // "PLACE: WORD (suggestions: A, B)" or "PLACE: WORD (no suggestions)".
  std::string ToString() const;
};

class Speller {
 public:
  // The dictionary NAME.aff and NAME.dic, NAME a path or a name looked up where Debian
  // installs dictionaries. Nothing, with `complaint` saying what is missing and what to
  // install, when they are not there.
  static std::unique_ptr<Speller> Open(Host& host, const std::string& name, std::string& complaint);
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  // A word that is correct in any case.
  void Accept(std::string_view latin1);
  bool IsCorrect(std::string_view latin1);
  // Up to five suggestions, in Latin-1.
  std::vector<std::string> Suggestions(std::string_view latin1);

 private:
  explicit Speller(std::unique_ptr<Hunspell> hunspell);
  std::string ToDictionary(std::string_view latin1) const;

  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_ = false;
  std::unordered_set<std::string> accepted_;  // lower case
  StringMap<bool> verdicts_;                  // by the word, looked up by its view without a copy
  bool acceptedSinceCheck_ = false;
  std::unordered_map<std::string, std::vector<std::string>> suggestions_;
};

// The dictionary to use: `chosen` (--dict) when given, else ZYK_SPELL_DICT, else "en_US".
std::string DictionaryName(Host& host, const std::string& chosen);

// The game's own words: its vocabulary (WORDS and the item nouns).
void AcceptGameWords(Speller& speller, const GameData& game);

// The words of the author's word list (one a line; blank lines, CR LF, a byte-order mark and
// UTF-8 or Latin-1 text all read); nothing when there is no such file.
void AcceptWordList(Speller& speller, Host& host, const std::string& fileName);

// GAME.DIC beside the data file GAME.DAT.
std::string WordListName(const std::string& dataFileName);

// Every word of the messages, the item names and the prompt in lower case: what a later
// build's check leaves out as not new.
std::unordered_set<std::string> WordsOfGame(const GameData& game);

// The misspelt words of the messages, in file order, then of the item names, then of the
// prompt. The item names are checked before their words count as correct in the rest. Words
// in `known` (lower case) are left out when it is given.
std::vector<SpellingFinding> CheckSpelling(Speller& speller, const GameData& game,
                                           const std::unordered_set<std::string>* known = nullptr);

}  // namespace zyk::inspector
