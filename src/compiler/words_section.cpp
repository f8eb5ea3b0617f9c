/*
 * Compiles one vocabulary statement: the word, its number, then modifiers up to ";". Modifiers
 * gather in one 16-bit mask, and the entry reaches the vocabulary only once the ";" is read, so
 * input ending earlier defines nothing.
 */
#include "compiler/words_section.h"

#include <optional>

#include "compiler/compile_messages.h"
#include "util/keyword_tables.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

// The bits of the modifiers 1..14 of WordClassNames, OR-ed in.
constexpr uint16_t kClassBits[] = {
    word_bits::kNoun,          word_bits::kVerb,       word_bits::kExplative,
    word_bits::kAdjective,     word_bits::kAdverb,     word_bits::kPreposition,
    word_bits::kInterrogative, word_bits::kStandAlone, word_bits::kConjunction,
    word_bits::kIntransitive,  word_bits::kIgnore,     word_bits::kDefinition,
    word_bits::kCommand,       word_bits::kSubject};

constexpr int kLastObject = 15;
constexpr int kRepeat = 16;
constexpr int kTerminate = 17;

// The modifier's class number (its index in WordClassNames); the last-reference modifier
// answers to both of its names.
std::optional<int> ModifierClass(std::string_view token) {
  if (token == keywords::kLastReference) return kLastObject;
  return keywords::WordClassNames.Find(token);
}

// Ordinary modifiers add up: 1 then 2 gives 0x0001 | 0x0002 = 0x0003. The three special ones
// replace the mask instead; each has the top bit set, which the statement loop tests as a negative
// int16_t.
uint16_t ApplyModifier(uint16_t bits, int modifier) {
  switch (modifier) {
    case kLastObject: return word_bits::kLastReference;
    case kRepeat: return word_bits::kRepeat;
    case kTerminate: return word_bits::kTerminate;
    default: return static_cast<uint16_t>(bits | kClassBits[modifier - 1]);
  }
}

}  // namespace

StatementEnd CompileWordStatement(CompileState& state) {
  Diagnostics& diagnostics = state.diagnostics;
  // Copied, because reading the value replaces the current token.
  std::string word(state.currentToken);
  if (StepEnd end = ReadValueToken(state, &messages::kNoLexicalValue)) return *end;
  uint16_t bits = 0;
  std::optional<int16_t> value = ParseNumber(state.currentToken);
  if (!value) {
    diagnostics.Report(messages::kIllegalLexicalValue, kAtReader);
    return StatementEnd::Skip;
  }
  // Zero is accepted; a negative value could clash with -1, which LookupWord returns for an absent
  // word.
  if (*value < 0) {
    diagnostics.Report(messages::kIllegalWordLexicalValue, kAtReader, {.numbers = {*value}});
    return StatementEnd::Skip;
  }
  state.Mention(SourceMention::OfWord(word, *value, true));
  for (;;) {
    std::string_view token = state.NextToken();
    if (token.empty()) return StatementEnd::UnexpectedEnd;
    if (token == ";") break;
    // A special modifier survives only as the last one of the statement.
    if (static_cast<int16_t>(bits) < 0) bits = 0;
    std::optional<int> modifier = ModifierClass(token);
    if (modifier) {
      bits = ApplyModifier(bits, *modifier);
    } else {
      // An unknown modifier is only reported; the loop goes on and the word is still defined.
      diagnostics.Report(messages::kIllegalWordModifier, kAtReader, {.argument = token});
    }
  }
  // A word already present keeps its first value and bits; the returned existing value is not used
  // here.
  state.vocabulary.DefineWord(word, *value, bits);
  return StatementEnd::Done;
}

}  // namespace zyk
