/*
 * Compiles one statement of the parameters section per call and writes its effect straight into
 * the item records and node settings held by the compile state. The entry function tries switch
 * names, the prompt and the status line in turn, and leaves every other name to the value
 * statements, which check the name before they read on. Values are stored only after their own
 * checks pass, so a rejected one leaves what was there before. The returned StatementEnd tells the
 * caller how the statement ended; a reported error can still end as Done.
 */
#include "compiler/parameters_section.h"

#include <optional>

#include "compiler/compile_messages.h"
#include "util/data_file_layout.h"
#include "util/keyword_tables.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

using parameter_word::kItems;
using parameter_word::kLastScoring;
using parameter_word::kSeason;
using parameter_word::kWeather;
// Both end words are included, hence the + 1; each word holds one character.
constexpr size_t kLongestPrompt = parameter_word::kPromptLast - parameter_word::kPromptFirst + 1;
using keywords::kScoringPrefix;

// Tests only the shape of the name; StoreScoring checks the index between the parentheses.
bool IsScoringName(const std::string& token) {
  return token.size() >= 9 && token.rfind(kScoringPrefix, 0) == 0 && token.back() == ')';
}

// Reads the token that must close a statement; an empty token is the end of the input.
StatementEnd CloseStatement(CompileState& state) {
  std::string_view token = state.NextToken();
  if (token.empty()) return StatementEnd::UnexpectedEnd;
  // The wrong token has been read by now and is not given back.
  if (token != ";") state.diagnostics.Report(messages::kExpectedSemicolon, kAtReader);
  return StatementEnd::Done;
}

StatementEnd PromptStatement(CompileState& state) {
  Diagnostics& diagnostics = state.diagnostics;
  if (StepEnd end = ExpectEquals(state, nullptr, Recovery::Stop)) return *end;
  if (StepEnd end = ReadValueToken(state, nullptr)) return *end;
  std::string_view literal = state.currentToken;
  if (literal[0] != '"' && literal[0] != '\'') {
    diagnostics.Report(messages::kExpectedQuote, kAtReader);
    return StatementEnd::Done;
  }
  // Strips the two quotes, so a five-byte literal "GO?" gives the three characters GO?. A token of
  // one byte gives empty text, since size() - 2 would wrap around.
  std::string text(literal.size() >= 2 ? literal.substr(1, literal.size() - 2)
                                       : std::string_view());
  if (text.size() > kLongestPrompt) {
    diagnostics.Report(messages::kPromptTruncated, kAtReader);
    text.resize(kLongestPrompt);
  }
  ItemRecord& parameters = state.items.gameParameters();
  // Set after the cut, so the length cannot exceed the words available.
  parameters.SetWord(parameter_word::kPromptLength, static_cast<int16_t>(text.size()));
  // Words past the text are set to 0, so a shorter prompt leaves nothing of a longer earlier one.
  // The cast to uint8_t keeps bytes above 127 from being stored as negative numbers.
  for (int word = parameter_word::kPromptFirst; word <= parameter_word::kPromptLast; ++word) {
    size_t at = static_cast<size_t>(word - parameter_word::kPromptFirst);
    parameters.SetWord(word, at < text.size() ? static_cast<uint8_t>(text[at]) : 0);
  }
  if (state.NextToken() != ";") diagnostics.Report(messages::kExpectedSemicolon, kAtReader);
  return StatementEnd::Done;
}

void StoreSeason(CompileState& state, const std::string& value) {
  std::optional<int> season = keywords::SeasonNames.Find(value);
  if (!season) {
    state.diagnostics.Report(messages::kExpectedSeason, kAtReader);
    return;
  }
  state.items.gameParameters().SetWord(parameter_word::kSeason, static_cast<int16_t>(*season));
}

void StoreWeather(CompileState& state, const std::string& value) {
  std::optional<int> weather = keywords::WeatherNames.Find(value);
  if (!weather) {
    state.diagnostics.Report(messages::kExpectedWeather, kAtReader);
    return;
  }
  ItemRecord& parameters = state.items.gameParameters();
  parameters.SetWord(parameter_word::kWeather, static_cast<int16_t>(*weather));
  // The bit is set only along with a recognised weather name.
  parameters.OrBits(parameter_word::kSwitches, parameter_switch::kWeatherGiven);
}

void StoreScoring(CompileState& state, const std::string& name, int16_t value) {
  std::string index = name.substr(kScoringPrefix.size(), name.size() - kScoringPrefix.size() - 1);
  std::optional<int16_t> k = ParseNumber(index);
  // The range is checked before the place is computed, because the record found for it is
  // dereferenced without a test.
  if (!k || *k < 0 || *k > kLastScoring) {
    state.diagnostics.Report(messages::kIllegalValue, kAtReader);
    return;
  }
  ScoringPlace place = ScoringValuePlace(*k);
  state.items.Find(place.record)->SetWord(place.word, value);
}

void StoreNumbered(CompileState& state, int number, int16_t value) {
  // Numbers up to kItems are their own word; later ones lie 18 words further on, so kItems + 1
  // goes to word kItems + 19.
  int word = number <= kItems ? number : number + 18;
  state.items.gameParameters().SetWord(word, value);
  // The highest item number is only ever raised here; a smaller value leaves it alone.
  if (number == kItems && value > state.items.highestItemNumber) {
    state.items.highestItemNumber = value;
  }
}

StatementEnd ValueStatement(CompileState& state) {
  Diagnostics& diagnostics = state.diagnostics;
  // Copied, because currentToken changes as the statement is read on.
  std::string name(state.currentToken);
  std::optional<int> numbered = keywords::ParameterValueNames.Find(name);
  if (!numbered && name != keywords::kNodePoints && !IsScoringName(name)) {
    diagnostics.Report(messages::kIllegalParameterName, kAtReader);
    return StatementEnd::Skip;
  }
  // A ";" in place of the "=" ends the statement: skipping from it passes over nothing.
  if (StepEnd end = ExpectEquals(state, nullptr, Recovery::Skip)) return *end;
  if (StepEnd end = ReadValueToken(state, &messages::kMissingParameterValue)) return *end;
  std::string value(state.currentToken);
  ExpectSemicolon(state);
  // Must follow the semicolon: an include file with no further line is left here, so the value
  // errors below are reported after that switch.
  state.reader.CloseFinishedInclude();
  // Season and weather take names, so they branch off before the number is parsed. An empty
  // `numbered` equals neither.
  if (numbered == kSeason) {
    StoreSeason(state, value);
    return StatementEnd::Done;
  }
  if (numbered == kWeather) {
    StoreWeather(state, value);
    return StatementEnd::Done;
  }
  std::optional<int16_t> number = ParseNumber(value);
  if (!number) {
    diagnostics.Report(messages::kIllegalValue, kAtReader);
    return StatementEnd::Done;
  }
  if (name == keywords::kNodePoints) {
    state.nodes.defaultNodePoints = *number;
  } else if (numbered) {
    StoreNumbered(state, *numbered, *number);
  } else {
    StoreScoring(state, name, *number);
  }
  return StatementEnd::Done;
}

}  // namespace

// Values take every second word: 22 is word 44 of the low record, 23 is word 2 of the high one and
// 29 is word 14. The caller must keep k within 0..29.
ScoringPlace ScoringValuePlace(int k) {
  if (k <= 22) return {ItemTable::kScoringLow, 2 * k};
  return {ItemTable::kScoringHigh, 2 * (k - 22)};
}

StatementEnd CompileParameterStatement(CompileState& state) {
  std::string_view name = state.currentToken;
  if (auto bit = keywords::ParameterSwitchNames.Find(name)) {
    // Bits are added to those already set, and before the semicolon is checked, so the switch
    // holds even if that is missing.
    state.items.gameParameters().OrBits(parameter_word::kSwitches, BitMask(*bit));
    return CloseStatement(state);
  }
  if (name == keywords::kPrompt) return PromptStatement(state);
  if (name == keywords::kStatusLine) {
    state.items.gameParameters().OrBits(parameter_word::kStatusLine,
                                        parameter_word::kStatusLineBit);
    return CloseStatement(state);
  }
  return ValueStatement(state);
}

}  // namespace zyk
