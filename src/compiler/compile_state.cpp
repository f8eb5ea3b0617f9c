#include "compiler/compile_state.h"

namespace zyk {

CompileState::CompileState(Host& host)
    : host(host),
      diagnostics(host.console(), position),
      reader(host.console(), diagnostics, position),
      vocabulary(host, diagnostics),
      menuTable(host, diagnostics) {}

const std::string& CompileState::NextToken() {
  reader.ReadToken(currentToken);
  return currentToken;
}

void CompileState::EnterSection(DefinitionState section) {
  definitionState_ = section;
  reader.SetQuotedLiterals(section == DefinitionState::Parameters);
}

}  // namespace zyk
