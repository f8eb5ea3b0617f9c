/*
 * Finds the misspelt words of a game's texts. CheckSpelling cuts each text into words with WordsOf
 * and asks a Speller about each one; the Speller consults the words it was told to accept, then
 * Hunspell, and remembers its answers. The game's own words and the author's list should be
 * accepted before the check starts. All text here is Latin-1, converted only on the way into and
 * out of a UTF-8 dictionary.
 */
#include "inspector/spell_check.h"

#include <hunspell/hunspell.hxx>

#include "util/environment.h"
#include "util/utf8_encoder.h"

namespace zyk::inspector {
namespace {

constexpr size_t kMostSuggestions = 5;
// Where Debian's hunspell-* packages put their dictionaries.
constexpr const char* kDictionaryDirectories[] = {"/usr/share/hunspell", "/usr/share/myspell"};

// Latin-1 keeps its accented letters from 0xC0 up, with two signs among them: 0xD7
// (multiplication) and 0xF7 (division), which must split words.
bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The Latin-1 text of UTF-8 bytes; false when they are not UTF-8 or hold a character that
// Latin-1 has not.
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  for (size_t k = 0; k < utf8.size(); ++k) {
    auto c = static_cast<unsigned char>(utf8[k]);
    if (c < 0x80) {
      latin1 += static_cast<char>(c);
      continue;
    }
    // Only two-byte sequences can encode a Latin-1 character above 0x7F, so longer ones, stray
    // continuation bytes and a sequence cut off by the end of the text all fail here.
    if ((c & 0xE0) != 0xC0 || k + 1 == utf8.size()) return false;
    auto next = static_cast<unsigned char>(utf8[k + 1]);
    if ((next & 0xC0) != 0x80) return false;
    // The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9. The range test then refuses overlong forms (below
    // 0x80) and characters from U+0100 up, such as C4 80. After a failure `latin1` may hold the
    // part already converted.
    unsigned code = (c & 0x1Fu) << 6 | (next & 0x3Fu);
    if (code < 0x80 || code > 0xFF) return false;
    latin1 += static_cast<char>(code);
    ++k;
  }
  return true;
}

// Tests by opening; the handle is released at once.
bool Exists(Host& host, const std::string& path) {
  int error = io::kOk;
  return host.files().OpenBinary(path, false, error) != nullptr;
}

// The Debian package of a dictionary: hunspell-en-us for en_US.
std::string PackageOf(const std::string& name) {
  std::string package = "hunspell-";
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is used;
  // "/opt/de_DE" gives "hunspell-de-de".
  for (char c : name.substr(name.find_last_of('/') + 1)) {
    package += c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return package;
}

// The path of the dictionary without its extension, or "" when it is not there.
std::string FindDictionary(Host& host, const std::string& name) {
  // A name with a slash is a path and is not looked up in the directories. Either way both files
  // must exist, since Hunspell needs the affix rules and the word list together.
  if (name.find('/') != std::string::npos) {
    return Exists(host, name + ".aff") && Exists(host, name + ".dic") ? name : "";
  }
  for (const char* directory : kDictionaryDirectories) {
    std::string path = std::string(directory) + "/" + name;
    if (Exists(host, path + ".aff") && Exists(host, path + ".dic")) return path;
  }
  return "";
}

// Checks the words of one text and adds what is misspelt.
class TextChecker {
 public:
  TextChecker(Speller& speller, const std::unordered_set<std::string>* known)
      : speller_(speller), known_(known) {}

  void Check(std::string_view text, const SpellingFinding& place,
             std::vector<SpellingFinding>& findings) {
    WordsOf(text, words_);
    for (const TextWord& word : words_) {
      // Known words are skipped before the speller is asked, which saves the dictionary lookup.
      // The set holds lower case, so the word is lowered for the comparison.
      if (known_ != nullptr && known_->count(LowerCaseWord(word.word)) != 0) continue;
      if (speller_.IsCorrect(word.word)) continue;
      // `place` serves as a template: the caller fills in where the text stands, and only the
      // column, the word and its suggestions are added here.
      SpellingFinding finding = place;
      finding.column = static_cast<int>(word.offset) + 1;
      finding.word = std::string(word.word);
      finding.suggestions = speller_.Suggestions(word.word);
      findings.push_back(std::move(finding));
    }
  }

 private:
  Speller& speller_;
  const std::unordered_set<std::string>* known_;
  std::vector<TextWord> words_;
};

}  // namespace

// The words are views into `latin1`, so the text must outlive them. The vector is cleared, not
// appended to, which lets callers reuse one buffer for many texts.
void WordsOf(std::string_view latin1, std::vector<TextWord>& words) {
  words.clear();
  size_t k = 0;
  while (k < latin1.size()) {
    auto c = static_cast<unsigned char>(latin1[k]);
    if (!IsLetter(c) && !IsDigit(c)) {
      ++k;
      continue;
    }
    size_t start = k;
    bool digit = false;
    while (k < latin1.size()) {
      auto here = static_cast<unsigned char>(latin1[k]);
      // An apostrophe belongs to the word only when a letter follows: "don't" stays whole, while
      // "dogs'" gives "dogs" and "'tis" gives "tis".
      bool inner = here == '\'' && k + 1 < latin1.size() && k > start &&
                   IsLetter(static_cast<unsigned char>(latin1[k + 1]));
      if (!IsLetter(here) && !IsDigit(here) && !inner) break;
      digit = digit || IsDigit(here);
      ++k;
    }
    // A digit anywhere drops the whole run, so "3rd" does not leave "rd" to be reported.
    if (!digit) words.push_back({start, latin1.substr(start, k - start)});
  }
}

std::string LowerCaseWord(std::string_view latin1) {
  std::string lower(latin1);
  for (char& c : lower) {
    auto code = static_cast<unsigned char>(c);
    // Capitals lie 32 below their small letters in both ranges: 0xC9 becomes 0xE9. 0xD7 is left
    // out because adding 32 would turn it into the division sign.
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7)) {
      c = static_cast<char>(code + 32);
    }
  }
  return lower;
}

std::string SpellingFinding::PlaceText() const {
  switch (place) {
    case Place::kMessage:
      return "message " + std::to_string(number) + ", line " + std::to_string(line);
    case Place::kItemName: return "item #" + std::to_string(number) + " (" + itemName + ")";
    case Place::kPrompt: break;
  }
  return "prompt";
}

std::string SpellingFinding::ToString() const {
  std::string text = PlaceText() + ": " + word;
  if (suggestions.empty()) return text + " (no suggestions)";
  text += " (suggestions: ";
  for (size_t k = 0; k < suggestions.size(); ++k) text += (k > 0 ? ", " : "") + suggestions[k];
  return text + ")";
}

std::unique_ptr<Speller> Speller::Open(Host& host, const std::string& name,
                                       std::string& complaint) {
  std::string path = FindDictionary(host, name);
  if (path.empty()) {
    std::string where = name.find('/') != std::string::npos
                            ? name + ".aff and " + name + ".dic"
                            : std::string(kDictionaryDirectories[0]) + "/" + name + ".dic";
    complaint = "no spelling dictionary " + name + " (" + where +
                "); install it: apt-get install " + PackageOf(name);
    return nullptr;
  }
  auto hunspell =
      std::make_unique<Hunspell>((path + ".aff").c_str(), (path + ".dic").c_str(), nullptr);
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<Speller>(new Speller(std::move(hunspell)));
}

Speller::Speller(std::unique_ptr<Hunspell> hunspell) : hunspell_(std::move(hunspell)) {
  // Decides once whether words are converted for Hunspell; with any encoding other than UTF-8 the
  // bytes pass through unchanged.
  utf8_ = hunspell_->get_dict_encoding() == "UTF-8";
}

// Defined here because the header only declares Hunspell, and destroying the unique_ptr needs the
// full type.
Speller::~Speller() = default;

std::string Speller::ToDictionary(std::string_view latin1) const {
  return utf8_ ? Utf8Encoder::Plain().Encode(latin1) : std::string(latin1);
}

void Speller::Accept(std::string_view latin1) {
  if (latin1.empty()) return;
  accepted_.insert(LowerCaseWord(latin1));
  // Only marks the verdicts as stale; the next IsCorrect clears them, so accepting a long list
  // costs one clearing.
  acceptedSinceCheck_ = true;
}

bool Speller::IsCorrect(std::string_view latin1) {
  // A word accepted since the last check may change a verdict.
  if (acceptedSinceCheck_) verdicts_.clear();
  acceptedSinceCheck_ = false;
  auto known = verdicts_.find(latin1);
  if (known != verdicts_.end()) return known->second;
  // The verdict is stored under the word as written, because Hunspell may judge "Paris" and
  // "paris" differently, while accepted words are compared in lower case. A possessive passes
  // through its stem: "TROLL'S" becomes "troll's", and an accepted "troll" is enough.
  std::string lower = LowerCaseWord(latin1);
  // The word, or the word of its possessive, accepted.
  bool correct = accepted_.count(lower) != 0 ||
                 (lower.size() > 2 && lower.ends_with("'s") &&
                  accepted_.count(lower.substr(0, lower.size() - 2)) != 0) ||
                 hunspell_->spell(ToDictionary(latin1));
  verdicts_.emplace(std::string(latin1), correct);
  return correct;
}

std::vector<std::string> Speller::Suggestions(std::string_view latin1) {
  std::string word(latin1);
  auto known = suggestions_.find(word);
  if (known != suggestions_.end()) return known->second;
  // The entry is made before Hunspell is asked, so a word without suggestions is remembered too.
  // Accepted words play no part in suggestions, so this cache needs no clearing.
  std::vector<std::string>& suggestions = suggestions_[word];
  std::string converted;
  for (const std::string& suggestion : hunspell_->suggest(ToDictionary(latin1))) {
    if (suggestions.size() == kMostSuggestions) break;
    if (!utf8_) {
      suggestions.push_back(suggestion);
    } else if (Utf8ToLatin1(suggestion, converted)) {
      suggestions.push_back(converted);
    }
  }
  return suggestions;
}

std::string DictionaryName(Host& host, const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  std::string fromEnvironment = EnvironmentValue(host, "ZYK_SPELL_DICT");
  return fromEnvironment.empty() ? "en_US" : fromEnvironment;
}

void AcceptGameWords(Speller& speller, const GameData& game) {
  for (const WordEntry& entry : game.words) speller.Accept(entry.word);
}

void AcceptWordList(Speller& speller, Host& host, const std::string& fileName) {
  int error = io::kOk;
  std::unique_ptr<TextInput> input = host.files().OpenText(fileName, error);
  if (input == nullptr) return;
  std::string line;
  std::string latin1;
  while (input->ReadLine(line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    size_t last = line.find_last_not_of(" \t\r");
    std::string_view word = std::string_view(line).substr(first, last - first + 1);
    // A line that is not valid UTF-8 is taken as Latin-1: a lone 0xE9 fails the conversion and is
    // accepted as it stands. The whole trimmed line counts as one word.
    speller.Accept(Utf8ToLatin1(word, latin1) ? std::string_view(latin1) : word);
  }
}

std::string WordListName(const std::string& dataFileName) {
  size_t slash = dataFileName.find_last_of("/\\");
  size_t dot = dataFileName.rfind('.');
  // A dot before the last slash belongs to a directory: "games.old/CAVE" becomes
  // "games.old/CAVE.DIC", not "games.DIC".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return dataFileName + ".DIC";
  }
  return dataFileName.substr(0, dot) + ".DIC";
}

std::unordered_set<std::string> WordsOfGame(const GameData& game) {
  std::unordered_set<std::string> all;
  std::vector<TextWord> words;
  auto add = [&](std::string_view text) {
    WordsOf(text, words);
    for (const TextWord& word : words) all.insert(LowerCaseWord(word.word));
  };
  for (const Message& message : game.messages) {
    for (std::string_view line : message.lines) add(line);
  }
  for (const ItemRecord& item : game.items) add(item.name);
  add(game.parameters.Prompt());
  return all;
}

std::vector<SpellingFinding> CheckSpelling(Speller& speller, const GameData& game,
                                           const std::unordered_set<std::string>* known) {
  using Place = SpellingFinding::Place;
  // The names are checked first but kept aside, so that their findings can follow those of the
  // messages.
  TextChecker checker(speller, known);
  std::vector<SpellingFinding> names;
  for (const ItemRecord& item : game.items) {
    if (item.spare) continue;
    SpellingFinding place;
    place.place = Place::kItemName;
    place.number = item.number;
    place.itemName = item.name;
    checker.Check(item.name, place, names);
  }
  // An item's name is one the game defines: its words are correct in the texts.
  std::vector<TextWord> words;
  // An odd name is thus reported once, as the item's, and not again in each message that uses it.
  // The words stay accepted in the speller, so a second check of the item names needs a fresh one.
  for (const ItemRecord& item : game.items) {
    WordsOf(item.name, words);
    for (const TextWord& word : words) speller.Accept(word.word);
  }
  TextChecker texts(speller, known);
  std::vector<SpellingFinding> findings;
  for (const Message& message : game.messages) {
    for (size_t k = 0; k < message.lines.size(); ++k) {
      SpellingFinding place;
      place.number = message.number;
      place.line = static_cast<int>(k) + 1;
      texts.Check(message.lines[k], place, findings);
    }
  }
  findings.insert(findings.end(), names.begin(), names.end());
  SpellingFinding prompt;
  prompt.place = Place::kPrompt;
  texts.Check(game.parameters.Prompt(), prompt, findings);
  return findings;
}

}  // namespace zyk::inspector
