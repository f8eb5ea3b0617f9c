// The answers to the editor's requests on an analysed game: hover, definition, references,
// completion, document and workspace symbols, semantic tokens and code actions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/game_analysis.h"
#include "lsp/help_topics.h"
#include "lsp/text_positions.h"

namespace zyk::lsp {

using Json = nlohmann::json;

// What every answer needs: the game, the file asked about and how to name files to the client.
struct AnswerContext {
  const GameAnalysis& analysis;
  const HelpTopics& help;
  PositionEncoding encoding;
  std::function<std::string(const std::string&)> uriOf;
  std::string path;  // the file asked about, as the analysis names it
  int file = -1;     // its index in the source index, -1 when nothing was found in it

  const std::vector<std::string>* Lines() const { return analysis.Lines(path); }
  // A protocol position of `line` and byte `column` of a file of the analysis, and back.
  Json Position(const std::string& name, long line, long column) const;
  Json RangeOf(const std::string& name, long line, long column, long endColumn) const;
  Json LocationOf(const Mention& mention) const;
  long ByteColumnAt(long line, long clientColumn) const;
};

Json Hover(const AnswerContext& context, long line, long column);
Json Definition(const AnswerContext& context, long line, long column);
Json References(const AnswerContext& context, long line, long column, bool withDeclaration);
Json Completion(const AnswerContext& context, long line, long column);
Json DocumentSymbols(const AnswerContext& context);
Json SemanticTokens(const AnswerContext& context);
// The code actions of the findings in the file whose range meets lines `first`..`last`.
Json CodeActions(const AnswerContext& context, long first, long last);
// The definitions of every game whose name holds `query` (ignoring case).
void AddWorkspaceSymbols(const AnswerContext& context, const std::string& query, Json& symbols);

// The token types and modifiers of the semantic tokens, in legend order.
Json SemanticTokensLegend();

// The findings of a game in the protocol's form, by the file they are in; every file the
// compile read has an entry, empty when nothing was found in it.
std::vector<std::pair<std::string, Json>> DiagnosticsByFile(const AnswerContext& context);

}  // namespace zyk::lsp
