#include "compiler/items_section.h"

#include <optional>
#include <string>
#include <string_view>

#include "compiler/compile_messages.h"
#include "compiler/item_links.h"
#include "util/file_helpers.h"
#include "util/keyword_tables.h"
#include "util/message_format.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr size_t kLongestName = 255;
constexpr long kSearchedAreaLength = 32768;

// What an item's attributes have made of it; the kind itself is not stored.
enum class ItemKind { Undecided, Object, Character };

// How an attribute's value is written in the source.
enum class ValueKind { Number, Adjective, Direction, Disposition, Place, BodyPartState };

struct Attribute {
  int number;     // word 0..55 of the record, or byte attribute -20..-1
  ItemKind kind;  // the kind the attribute fixes; Undecided: allowed for both
  ValueKind value;
};

// The attribute named by a token, by the attribute tables.
// `found`: the token's entries in the tables of keywords::ItemStatementNames.
std::optional<Attribute> FindAttribute(const KeywordSetIndex::Entries& found) {
  using keywords::BodyPartNames;
  using keywords::LongAttributeNames;
  using keywords::ShortAttributeNames;
  constexpr int kAdjective1 = 10;
  constexpr int kPlace = 28;
  constexpr int kAdjective0 = 0;
  constexpr int kBlock = 5;
  constexpr int kDisposition = -19;
  if (auto a = LongAttributeNames.AtEntry(found[keywords::kLongAttributeTable])) {
    ItemKind kind = *a >= 18 && *a <= 32 ? ItemKind::Character : ItemKind::Undecided;
    ValueKind value = *a == kAdjective1 ? ValueKind::Adjective
                      : *a == kPlace    ? ValueKind::Place
                                        : ValueKind::Number;
    return Attribute{*a, kind, value};
  }
  if (auto a = ShortAttributeNames.AtEntry(found[keywords::kShortAttributeTable])) {
    if (*a == kAdjective0) return Attribute{*a, ItemKind::Undecided, ValueKind::Adjective};
    if (*a < 0) {
      return Attribute{*a, ItemKind::Character,
                       *a == kDisposition ? ValueKind::Disposition : ValueKind::Number};
    }
    return Attribute{*a, ItemKind::Object, *a == kBlock ? ValueKind::Direction : ValueKind::Number};
  }
  if (auto a = BodyPartNames.AtEntry(found[keywords::kBodyPartTable])) {
    return Attribute{*a, ItemKind::Character, ValueKind::BodyPartState};
  }
  return std::nullopt;
}

// The record word that holds the flags of ItemFlagNames group g.
int FlagWord(int group) {
  switch (group) {
    case 0:
    case 1: return item_word::kAttribute1;
    case 2:
    case 3: return item_word::kAttribute2;
    case 4: return item_word::kAttribute3;
    case 5: return item_word::kAdjective4;
    default: return item_word::kAttribute5;
  }
}

// The kind a flag group fixes: groups 0 and 2 belong to characters, 4 and 5 to objects.
ItemKind FlagKind(int group) {
  if (group == 0 || group == 2) return ItemKind::Character;
  if (group == 4 || group == 5) return ItemKind::Object;
  return ItemKind::Undecided;
}

bool Conflicts(ItemKind kind, ItemKind required) {
  return required != ItemKind::Undecided && kind != ItemKind::Undecided && kind != required;
}

void AppendNameWord(std::string& text, std::string_view word) {
  if (!text.empty()) text += ' ';
  text += word;
  if (text.size() > kLongestName) text.resize(kLongestName);
}

// The stored value of a word given for an attribute that is not only numeric; nothing
// after the failure has been reported.
std::optional<int16_t> WordValue(CompileState& state, const Attribute& attribute,
                                 std::string_view value) {
  Diagnostics& diagnostics = state.diagnostics;
  switch (attribute.value) {
    case ValueKind::Adjective: {
      uint16_t bits = 0;
      int16_t lexical = state.vocabulary.LookupWord(value, &bits);
      if (lexical == Vocabulary::kNotFound) {
        diagnostics.Report(messages::kIllegalAdjective, kAtReader, {.argument = value});
        return std::nullopt;
      }
      if ((bits & word_bits::kAdjective) == 0) {
        diagnostics.Report(messages::kNonAdjective, kAtReader, {.argument = value});
        return std::nullopt;
      }
      return lexical;
    }
    case ValueKind::Direction: {
      auto direction = keywords::DirectionNames.Find(value, 1, keywords::kLastBlockDirection);
      if (!direction) {
        diagnostics.Report(messages::kIllegalDirection, kAtReader, {.argument = value});
        return std::nullopt;
      }
      return static_cast<int16_t>(*direction);
    }
    case ValueKind::Disposition: {
      auto disposition = keywords::DispositionNames.Find(value);
      if (!disposition) {
        diagnostics.Report(messages::kIllegalDisposition, kAtReader, {.argument = value});
        return std::nullopt;
      }
      return static_cast<int16_t>(*disposition);
    }
    case ValueKind::Place: {
      auto place = keywords::PlaceNames.Find(value);
      if (!place) {
        diagnostics.Report(messages::kIllegalPlaceValue, kAtReader, {.argument = value});
        return std::nullopt;
      }
      return static_cast<int16_t>(*place);
    }
    case ValueKind::Number:
    case ValueKind::BodyPartState: break;
  }
  diagnostics.Report(messages::kIllegalAttributeValue, kAtReader, {.argument = value});
  return std::nullopt;
}

// What the value of an item attribute names, for the observer: a node (LOCATION), an item (a
// relation, POINTER, NEXT_ITEM, NEXT_PLAYER), a message (DESCRIPTION) or a word (an adjective).
void MentionValue(CompileState& state, const Attribute& attribute, int16_t stored,
                  std::string_view value) {
  if (!ParseNumber(value)) {
    if (attribute.value == ValueKind::Adjective) {
      state.Mention(SourceMention::OfWord(value, stored, false));
    }
    return;
  }
  switch (attribute.number) {
    case item_word::kLocation:
      if (stored > 0) state.Mention(SourceMention::Use(SourceSymbol::Node, stored, value));
      return;
    case item_word::kDescription:
      if (stored > 0) {
        state.Mention(SourceMention::Use(SourceSymbol::Message, kItemMessageBase + stored, value));
      }
      return;
    case item_word::kHold:
    case item_word::kBehind:
    case item_word::kContained:
    case item_word::kOn:
    case item_word::kUnder:
    case item_word::kPointer:
    case item_word::kNextItem:
    case item_word::kNextPlayer:
      if (stored > 0) state.Mention(SourceMention::Use(SourceSymbol::Item, stored, value));
      return;
    default: return;
  }
}

// Word a := value, or the byte that ByteAttributeMap gives for a negative a.
void StoreAttribute(ItemRecord& record, int attribute, int16_t value) {
  if (attribute >= 0) {
    record.SetWord(attribute, value);
    return;
  }
  int16_t map = keywords::ByteAttributeMap(attribute);
  uint8_t low = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
  if (map < 0) {
    record.SetLowByte(-map, low);
  } else {
    record.SetHighByte(map, low);
  }
}

// One attribute "name = value" whose name has been read and classified.
StepEnd ReadAssignment(CompileState& state, ItemRecord& record, const Attribute& attribute) {
  if (StepEnd end = ExpectEquals(state, &messages::kMissingAttributeValue, Recovery::Skip))
    return end;
  if (StepEnd end = ReadValueToken(state, &messages::kMissingAttributeValue)) return end;
  std::string_view value = state.currentToken;
  if (attribute.value == ValueKind::BodyPartState) {
    auto partState = keywords::BodyPartStateNames.Find(value);
    if (!partState) {
      state.diagnostics.Report(messages::kIllegalBodyPartState, kAtReader);
      return StatementEnd::Skip;
    }
    StoreAttribute(record, attribute.number, static_cast<int16_t>(*partState));
    return kGoOn;
  }
  std::optional<int16_t> stored = ParseNumber(value);
  if (!stored) stored = WordValue(state, attribute, value);
  if (!stored) return StatementEnd::Skip;
  if (state.observer != nullptr) MentionValue(state, attribute, *stored, value);
  StoreAttribute(record, attribute.number, *stored);
  return kGoOn;
}

// The attributes up to the statement's ";". Going on means that the ";" ended them and the
// end-of-statement work follows.
StepEnd ReadAttributes(CompileState& state, ItemRecord& record) {
  Diagnostics& diagnostics = state.diagnostics;
  ItemKind kind = ItemKind::Undecided;
  for (;;) {
    std::string_view token = state.NextToken();
    if (token.empty()) return StatementEnd::UnexpectedEnd;
    if (token == ";") return kGoOn;
    // One lookup for the flag, attribute and body part names.
    KeywordSetIndex::Entries found = keywords::ItemStatementNames.Find(KeywordKey(token));
    if (auto flag = keywords::ItemFlagNames.AtEntry(found[keywords::kItemFlagTable])) {
      auto [group, bit] = *flag;
      ItemKind flagKind = FlagKind(group);
      if (Conflicts(kind, flagKind)) {
        diagnostics.Report(messages::kTypeMismatch, kAtReader, {.argument = token});
        return Recover(state, Recovery::ExpectSemicolon);
      }
      if (kind == ItemKind::Undecided) kind = flagKind;
      record.OrBits(FlagWord(group), BitMask(bit));
      continue;
    }
    std::optional<Attribute> attribute = FindAttribute(found);
    if (!attribute) {
      diagnostics.Report(messages::kIllegalItemAttribute, kAtReader, {.argument = token});
      return StatementEnd::Skip;
    }
    if (Conflicts(kind, attribute->kind)) {
      diagnostics.Report(messages::kTypeMismatch, kAtReader);
      return StatementEnd::Skip;
    }
    if (kind == ItemKind::Undecided) kind = attribute->kind;
    if (StepEnd end = ReadAssignment(state, record, *attribute)) return end;
  }
}

// Places the name in the ItemNameArea (or finds it there) and fills words 44 and 51.
void StoreItemName(CompileState& state, ItemRecord& record, std::string_view name) {
  ItemNameArea& area = state.items.names;
  long length = static_cast<long>(name.size());
  record.SetWord(item_word::kNameLength, static_cast<int16_t>(length));
  if (area.length < kSearchedAreaLength) {
    if (auto at = state.items.indexes.names.Find(area, name)) {
      record.SetWord(item_word::kNamePosition, static_cast<int16_t>(*at));
      return;
    }
  }
  record.SetWord(item_word::kNamePosition, static_cast<int16_t>(area.length));
  if (area.length + length > ItemNameArea::kCapacity) {
    state.diagnostics.Report(messages::kItemNameAreaExhausted, kNowhere);
    return;
  }
  // Each page the name reaches is obtained before its first byte is written, as ever.
  long firstPage = area.length / ItemNameArea::kPageSize;
  long lastPage = (area.length + length - 1) / ItemNameArea::kPageSize;
  for (long page = firstPage; length > 0 && page <= lastPage; ++page) {
    if (area.HasPage(page)) continue;
    ObtainBlockOrEnd(state.host, state.diagnostics, ItemNameArea::kPageSize);
    area.AddPage(page);
  }
  area.SetBytes(area.length, name);
  area.length += length;
}

// The end of a statement whose attribute loop ended at its ";".
void FinishItem(CompileState& state, int n, const std::string& noun, const std::string& nameWords) {
  ItemRecord& record = *state.items.Find(n);
  std::string_view name = nameWords.empty() ? noun : nameWords;
  if (name.size() > kLongestName) name = name.substr(0, kLongestName);
  StoreItemName(state, record, name);
  int16_t existing = state.vocabulary.DefineWord(noun, static_cast<int16_t>(n), word_bits::kNoun);
  ProcessItemLinks(state, n, existing);
}

// Item n is defined by its noun (which is a word as well) and by its number token.
void MentionItem(CompileState& state, const SourcePosition& nounAt, int n,
                 const std::string& noun) {
  state.observer->Mention(SourceMention{SourceSymbol::Item, n, noun, noun, true}, nounAt);
  state.Mention(SourceMention::Definition(SourceSymbol::Item, n, state.currentToken));
}

}  // namespace

StatementEnd CompileItemStatement(CompileState& state) {
  Diagnostics& diagnostics = state.diagnostics;
  ItemTable& items = state.items;
  const std::string noun(state.currentToken);
  // The noun's line, kept for the observer, which hears of it once the number is known.
  std::optional<SourcePosition> nounAt;
  if (state.observer != nullptr) nounAt = state.position;
  std::string nameWords;
  int16_t number = 0;
  for (;;) {
    if (StepEnd end = ReadValueToken(state, &messages::kMissingItemNumber)) return *end;
    std::string_view token = state.currentToken;
    if (auto value = ParseNumber(token)) {
      number = *value;
      break;
    }
    AppendNameWord(nameWords, token);
  }
  if (number < 1 || number > ItemTable::kHighest) {
    diagnostics.Report(messages::kIllegalItemLexicalValue, kAtReader, {.numbers = {number}});
    return Recover(state, Recovery::ExpectSemicolon);
  }
  const int n = number;
  uint8_t& status = items.status[static_cast<size_t>(n)];
  if ((status & item_status::kDefined) != 0) {
    diagnostics.Report(messages::kMultiplyDefinedItem, kAtReader, {.numbers = {n}});
    return StatementEnd::Skip;
  }
  status |= item_status::kDefined;
  if (nounAt) MentionItem(state, *nounAt, n, noun);
  if (items.highestItemNumber < number) items.highestItemNumber = number;
  if (items.highestItemDefined < number) items.highestItemDefined = number;
  if (!ObtainBlock(state.host, diagnostics, ItemRecord::kBytes)) return StatementEnd::Skip;
  ItemRecord& record = items.Create(n);
  record.SetWord(item_word::kBackLink, number);

  StepEnd end = ReadAttributes(state, record);
  // The words the item scans look at are final now, whatever became of the statement.
  items.indexes.RegisterItem(n, record.Word(item_word::kItemLink), record.IsPlayer(),
                             record.Word(item_word::kPointer));
  if (end) return *end;
  FinishItem(state, n, noun, nameWords);
  return StatementEnd::Done;
}

}  // namespace zyk
