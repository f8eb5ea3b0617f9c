/*
 * Wires one compile's parts together and keeps the reader's literal mode in step with the section.
 */
#include "compiler/compile_state.h"

namespace zyk {

// Initialization follows the header's declaration order, so position and diagnostics must stay
// declared before the members built from them.
CompileState::CompileState(Host& compileHost)
    : host(compileHost),
      diagnostics(compileHost.console(), position),
      reader(compileHost.console(), diagnostics, position),
      vocabulary(compileHost, diagnostics),
      menuTable(compileHost, diagnostics) {}

void CompileState::EnterSection(DefinitionState section) {
  definitionState_ = section;
  reader.SetQuotedLiterals(section == DefinitionState::Parameters);
}

}  // namespace zyk
