/*
 * Turns the numbers in decoded records into source-language names by looking them up in the
 * keyword tables, and falls back to a numeric form such as "bit 5" or "word 12" where no name is
 * found. Flag words are walked bit by bit and named through BitName. Item attributes take a longer
 * path: ItemAttributeReadings picks the words worth showing, WordReadings and ByteReadings name
 * them, WordValueName and ByteValueName name the values, and AttributeText joins the result. The
 * functions keep no state between calls, so they can be called in any order.
 */
#include "inspector/record_names.h"

#include <algorithm>
#include <array>
#include <bit>

#include "util/data_file_layout.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

constexpr int kDirectionBase = 8192;  // a direction name used as a value: 8192 + d

// Class bits of the WORDS modifiers 1..14 of WordClassNames, in table order.
constexpr std::array<uint16_t, 14> kClassBits = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010,
                                                 0x0040, 0x0080, 0x0100, 0x0200, 0x0400,
                                                 0x0800, 0x1000, 0x2000, 0x4000};
constexpr uint16_t kLastReference = 0x8001;
constexpr uint16_t kRepeat = 0x8002;
constexpr uint16_t kTerminate = 0xFFFF;

// An empty name means the table has no entry for the bit. The number shown counts within its own
// 16-bit word, from 0, so the same "bit 5" can come from different flag groups.
std::string BitName(std::string_view name, int bit) {
  if (!name.empty()) return std::string(name);
  return "bit " + std::to_string(bit);
}

// The name of value v of byte attribute a where the source language names it: a
// disposition or a body-part state.
std::string ByteValueName(int a, int v) {
  constexpr int kDisposition = -19;
  static constexpr std::array<const char*, 3> kDispositions = {"BAD", "NEUTRAL", "GOOD"};
  if (a == kDisposition && v >= 1 && v <= 3) return kDispositions[static_cast<size_t>(v - 1)];
  // Byte attributes -17 to -1 are the body parts; the same boundary at -18 picks the name table in
  // ByteReadings, so the two tests must change together.
  if (a > -18 && v >= 1 && v <= keywords::BodyPartStateNames.last) {
    return std::string(keywords::BodyPartStateNames.Name(v));
  }
  // An empty result makes AttributeReading::Shown print the number instead.
  return "";
}

// The name of value v of word attribute `name` where the source language names it: a
// BLOCK direction or a PLACE.
std::string WordValueName(std::string_view name, int v) {
  constexpr int kBlock = 5;
  constexpr int kPlace = 28;
  constexpr int kBlockDirections = 10;
  // The test is on the attribute's name, not on the word number, because one word can have an
  // object reading and a character reading. Only the reading that carries this name gets a
  // direction for its value.
  if (name == keywords::ShortAttributeNames.Name(kBlock) && v >= 1 && v <= kBlockDirections) {
    return DirectionName(v);
  }
  if (name == keywords::LongAttributeNames.Name(kPlace) && v >= keywords::PlaceNames.first &&
      v <= keywords::PlaceNames.last) {
    // The range test above keeps v within the place numbers, so the narrowing cast loses nothing.
    return PlaceName(static_cast<int16_t>(v));
  }
  return "";
}

AttributeReading WordReading(int n, std::string_view name, int value) {
  return AttributeReading{n, std::string(name), value, WordValueName(name, value)};
}

// The byte attributes of a character stored in word n (LEVEL, HEAD, body parts, ...) that
// hold a value other than 0.
std::vector<AttributeReading> ByteReadings(const ItemRecord& item, int n) {
  std::vector<AttributeReading> readings;
  for (int a = -20; a <= -1; ++a) {
    int16_t m = keywords::ByteAttributeMap(a);
    // The map gives a signed word number: -n for the low byte of word n, n for its high byte. Two
    // attributes can therefore share a word, and both signs have to be matched.
    if (m != -n && m != n) continue;
    uint8_t value = m < 0 ? item.LowByte(n) : item.HighByte(n);
    if (value == 0) continue;
    std::string_view name =
        a <= -18 ? keywords::ShortAttributeNames.Name(a) : keywords::BodyPartNames.Name(a);
    readings.push_back({n, std::string(name), value, ByteValueName(a, value)});
  }
  return readings;
}

// The readings of item word n (not 0): by its object name, its character name, or both
// ("DOWN/ATTACK") unless the item is known to be a character.
std::vector<AttributeReading> WordReadings(const ItemRecord& item, int n, bool character) {
  using keywords::LongAttributeNames;
  using keywords::ShortAttributeNames;
  // The two tables cover overlapping ranges of word numbers. Each is asked only within its own
  // range, and a word in the overlap can end up with two names.
  std::string_view objectName = n <= ShortAttributeNames.last ? ShortAttributeNames.Name(n) : "";
  std::string_view longName = n >= LongAttributeNames.first ? LongAttributeNames.Name(n) : "";
  int value = item.Word(n);
  std::vector<AttributeReading> readings;
  // A known character needs no second reading, but only when the character table names the word;
  // otherwise the object name below still serves.
  if (character && !longName.empty()) return {WordReading(n, longName, value)};
  if (!objectName.empty()) readings.push_back(WordReading(n, objectName, value));
  if (!longName.empty()) readings.push_back(WordReading(n, longName, value));
  // A word that neither table names is still listed, as "word n", so the result is never empty and
  // a stored value is not lost from view.
  if (readings.empty()) readings.push_back({n, "word " + std::to_string(n), value, ""});
  return readings;
}

bool IsFlagWord(int n, bool character) {
  if (n == item_word::kAttribute1 || n == item_word::kAttribute2 || n == item_word::kAttribute5) {
    return true;
  }
  // These two words hold flags only for an item that is not a character. For a character they are
  // left to be read as ordinary attributes, which is why ItemFlagNames skips them under the same
  // condition.
  return !character && (n == item_word::kAttribute3 || n == item_word::kAdjective4);
}

// The bits set in `word`, lowest first, each passed to `use`: only the set bits are visited.
template <typename Use>
void ForEachSetBit(uint16_t word, Use use) {
  // rest & (rest - 1) clears the lowest set bit: 0x0012 passes bit 1, becomes 0x0010, passes bit
  // 4, becomes 0 and ends the loop. A word of 0 calls nothing.
  for (unsigned rest = word; rest != 0; rest &= rest - 1) use(std::countr_zero(rest));
}

void AppendFlags(uint16_t word, int group, std::vector<std::string>& names) {
  ForEachSetBit(word, [&](int bit) {
    names.push_back(BitName(keywords::ItemFlagNames.Name(group, bit), bit));
  });
}

}  // namespace

std::string DirectionName(int d) {
  // The range test comes before the table lookup, so a number that is no direction comes back as
  // its digits.
  if (d < 1 || d > kDirections) return std::to_string(d);
  return std::string(keywords::DirectionNames.Name(d));
}

std::string ExitValueText(int16_t value, bool starred) {
  std::string text = starred ? "*" : "";
  // The base itself is not a direction: 8192 prints as a number, while 8194 with a star gives
  // "*S".
  if (value > kDirectionBase && value <= kDirectionBase + kDirections) {
    return text + DirectionName(value - kDirectionBase);
  }
  return text + std::to_string(value);
}

// A negative answer from ForAttribute becomes 0, so callers have one value to test for "no such
// word".
int NodeAttributeWord(int a) { return std::max(node_word::ForAttribute(a), 0); }

std::vector<std::string> NodeFlagNames(const NodeRecord& node) {
  std::vector<std::string> names;
  // One name is added for each set bit, so the two bit counts give the exact size.
  names.reserve(static_cast<size_t>(std::popcount(node.Flags(0))) +
                static_cast<size_t>(std::popcount(node.Flags(1))));
  for (int group = 0; group < 2; ++group) {
    ForEachSetBit(node.Flags(group), [&](int bit) {
      names.push_back(BitName(keywords::NodeFlagNames.Name(group, bit), bit));
    });
  }
  return names;
}

// Walks the groups and bits in the same order as NodeFlagNames but builds no vector; a change to
// one must be made in the other to keep their texts equal.
std::string NodeFlagText(const NodeRecord& node) {
  std::string text;
  for (int group = 0; group < 2; ++group) {
    ForEachSetBit(node.Flags(group), [&](int bit) {
      if (!text.empty()) text += ' ';
      std::string_view name = keywords::NodeFlagNames.Name(group, bit);
      if (name.empty()) {
        text += BitName(name, bit);
      } else {
        text += name;  // a named flag is appended without a string of its own
      }
    });
  }
  return text;
}

std::vector<std::string> ItemFlagNames(const ItemRecord& item) {
  bool character = item.IsCharacter();
  std::vector<std::string> names;
  uint16_t attribute1 = static_cast<uint16_t>(item.Word(item_word::kAttribute1));
  for (int bit = 0; bit < 16; ++bit) {
    if ((attribute1 >> bit & 1) == 0) continue;
    std::string_view characterFlag = keywords::ItemFlagNames.Name(0, bit);
    std::string_view anyFlag = keywords::ItemFlagNames.Name(1, bit);
    // Each bit of this word can have a name in group 0 and in group 1. When both exist both are
    // shown, joined by "/"; when neither does, BitName below receives an empty name and gives the
    // bit number.
    if (!characterFlag.empty() && !anyFlag.empty()) {
      names.push_back(std::string(characterFlag) + "/" + std::string(anyFlag));
    } else {
      names.push_back(BitName(characterFlag.empty() ? anyFlag : characterFlag, bit));
    }
  }
  AppendFlags(static_cast<uint16_t>(item.Word(item_word::kAttribute2)), 3, names);
  if (!character) {
    AppendFlags(static_cast<uint16_t>(item.Word(item_word::kAttribute3)), 4, names);
    AppendFlags(static_cast<uint16_t>(item.Word(item_word::kAdjective4)), 5, names);
  }
  AppendFlags(static_cast<uint16_t>(item.Word(item_word::kAttribute5)), 6, names);
  return names;
}

std::vector<std::vector<AttributeReading>> ItemAttributeReadings(const ItemRecord& item) {
  constexpr int kPoints = 20;  // POINTS, or a character's DISPOSITION and ATTACK_MODE
  bool character = item.IsCharacter();
  std::vector<std::vector<AttributeReading>> attributes;
  attributes.reserve(8);  // room for what most items hold, in one allocation
  for (int n = 0; n < 56; ++n) {
    // A word of 0 shows nothing, nor do its bytes; most of an item's words are 0.
    if (item.Word(n) == 0) continue;
    if (IsFlagWord(n, character) || n == item_word::kNameLength || n == item_word::kNamePosition) {
      continue;
    }
    // A back link equal to the item's own number is left out: item 7 holding 7 shows nothing here,
    // while item 7 holding 3 is listed.
    if (n == item_word::kBackLink && item.Word(n) == item.number) continue;
    // For a character these words are pairs of bytes, so each byte that is not 0 becomes an
    // attribute of its own instead of a second reading of one word.
    if (character && ((n >= 1 && n <= 9) || n == kPoints)) {
      for (AttributeReading& reading : ByteReadings(item, n)) {
        attributes.push_back({std::move(reading)});
      }
      continue;
    }
    std::vector<AttributeReading> readings = WordReadings(item, n, character);
    // Only items not known to be characters get here with this word. The whole-word reading stays
    // first and the byte readings follow: 256 is high byte 1 and low byte 0, so only the high byte
    // adds a reading.
    if (n == kPoints) {
      for (AttributeReading& reading : ByteReadings(item, n))
        readings.push_back(std::move(reading));
    }
    attributes.push_back(std::move(readings));
  }
  return attributes;
}

std::string AttributeText(const std::vector<AttributeReading>& readings) {
  // Nearly every attribute has one reading.
  if (readings.size() == 1) return readings.front().name + "=" + readings.front().Shown();
  // The guard keeps front() from being called on an empty list, which ItemAttributeReadings does
  // not produce but another caller could pass.
  std::string first = readings.empty() ? "" : readings.front().Shown();
  std::string names;
  bool oneValue = true;
  for (const AttributeReading& reading : readings) {
    if (!names.empty()) names += '/';
    names += reading.name;
    // What is compared is the shown text, not the number. Two readings of the same 1 stay apart
    // when one shows a name and the other the digit. The address test spares the first reading a
    // comparison with itself.
    oneValue = oneValue && (&reading == &readings.front() || reading.Shown() == first);
  }
  if (oneValue) return names.append("=").append(first);
  std::string text;
  for (const AttributeReading& reading : readings) {
    if (!text.empty()) text += '/';
    text.append(reading.name).append("=").append(reading.Shown());
  }
  return text;
}

std::vector<std::string> ItemAttributeTexts(const ItemRecord& item) {
  std::vector<std::string> texts;
  for (const std::vector<AttributeReading>& readings : ItemAttributeReadings(item)) {
    texts.push_back(AttributeText(readings));
  }
  return texts;
}

std::vector<std::string> WordModifierNames(uint16_t bits) {
  using keywords::WordClassNames;
  // The special values must be tested whole before any single bit. 0x8001 also contains class bit
  // 0x0001, so the loop below would read it as the first class plus "bit 15".
  if (bits == kTerminate) return {std::string(WordClassNames.Name(17))};
  if (bits == kRepeat) return {std::string(WordClassNames.Name(16))};
  if (bits == kLastReference) return {std::string(WordClassNames.Name(15))};
  std::vector<std::string> names;
  uint16_t known = 0;
  for (size_t k = 0; k < kClassBits.size(); ++k) {
    if ((bits & kClassBits[k]) == 0) continue;
    // The name follows from the position in kClassBits, not from the bit number: 0x0020 is not in
    // the table, so 0x0040 stands at k = 5 and takes name 6.
    names.push_back(std::string(WordClassNames.Name(static_cast<int>(k) + 1)));
    known = static_cast<uint16_t>(known | kClassBits[k]);
  }
  // Bits outside the class table are still reported, after the names: 0x0021 gives the first class
  // name and then "bit 5".
  ForEachSetBit(static_cast<uint16_t>(bits & ~known),
                [&](int bit) { names.push_back("bit " + std::to_string(bit)); });
  return names;
}

std::vector<std::string> MenuFlagNames(uint16_t flags) {
  std::vector<std::string> names;
  for (int bit = 0; bit < 16; ++bit) {
    if ((flags >> bit & 1) != 0) names.push_back(BitName(keywords::MenuFlagNames.Name(bit), bit));
  }
  return names;
}

std::vector<std::string> ParameterSwitchNames(uint16_t switches) {
  std::vector<std::string> names;
  for (int bit = 0; bit < 16; ++bit) {
    if ((switches >> bit & 1) == 0) continue;
    std::string_view name = keywords::ParameterSwitchNames.Name(bit);
    // The table's own name wins; this one only fills a gap.
    if (name.empty() && bit == 9) name = "WEATHER";  // set when a WEATHER statement was read
    names.push_back(BitName(name, bit));
  }
  return names;
}

std::string SeasonName(int16_t season) {
  static constexpr std::array<const char*, 4> kSeasons = {"SUMMER", "FALL", "WINTER", "SPRING"};
  if (season >= 1 && season <= 4) return kSeasons[static_cast<size_t>(season - 1)];
  return std::to_string(season);
}

std::string WeatherName(int16_t weather) {
  static constexpr std::array<const char*, 3> kWeathers = {"CLEAR_SKY", "OVERCAST",
                                                           "PRECIPITATION"};
  // Weather counts from 0, so the value is the index itself and 0 is a real name. Seasons count
  // from 1, and a season of 0 prints as "0".
  if (weather >= 0 && weather <= 2) return kWeathers[static_cast<size_t>(weather)];
  return std::to_string(weather);
}

std::string PlaceName(int16_t place) {
  if (place >= keywords::PlaceNames.first && place <= keywords::PlaceNames.last) {
    return std::string(keywords::PlaceNames.Name(place));
  }
  return std::to_string(place);
}

std::map<int, std::string> WordsByValue(const std::vector<WordEntry>& words) {
  std::map<int, std::string> wordOf;
  for (const WordEntry& entry : words) {
    // operator[] creates an empty string at the first word of a value, which is how the next line
    // knows to leave out the "/". A word that occurs twice with one value is joined twice.
    std::string& joined = wordOf[entry.value];
    joined += (joined.empty() ? "" : "/") + entry.word;
  }
  return wordOf;
}

// The result is for display: a fallback name such as "bit 5" holds a blank itself, so the text
// cannot be split back into names.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

}  // namespace zyk::inspector
