#include "compiler/compile_state.h"

namespace zyk {

CompileState::CompileState(Host& host)
    : host(host),
      diagnostics(host.console(), position),
      reader(host.console(), diagnostics, position, definitionState),
      vocabulary(host, diagnostics),
      menuTable(host, diagnostics) {}

const std::string& CompileState::NextToken() {
  currentToken = reader.NextToken();
  return currentToken;
}

}  // namespace zyk
