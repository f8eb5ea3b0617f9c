// SourceReader: the game source tokenizer, with include switching, comments, quoted
// literals in PARAMETERS, line counting and the progress display.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

// The section a compile is in; the tokenizer reads quoted literals only in PARAMETERS.
enum class DefinitionState { Items = 0, Menu = 1, Map = 2, Parameters = 3, None = 4, Words = 5 };

class SourceReader {
 public:
  SourceReader(Console& console, Diagnostics& diagnostics, SourcePosition& position,
               const DefinitionState& state)
      : console_(console), diagnostics_(diagnostics), position_(position), state_(state) {}

  // `name` is the file's name as the diagnostics give it.
  void OpenMain(std::unique_ptr<TextInput> main, const std::string& name);
  // Switches reading to an include file until its end; the next line comes from it.
  void BeginInclude(std::unique_ptr<TextInput> include, const std::string& name);
  bool includeActive() const { return position_.includeActive; }
  // Closes the include file now when it has no further line, as the next line read would.
  void CloseFinishedInclude();
  // Closes both files.
  void Close();

  // The next token; the empty text at the end of input, and from then on at every call.
  std::string NextToken();

  // The part of the current line not yet turned into tokens (INCLUDE takes it whole).
  std::string& sourceLine() { return sourceLine_; }
  const SourcePosition& position() const { return position_; }

 private:
  // Reads one physical line, switching back from an include file at its end, counting it
  // and showing its number. False at the end of input.
  bool ReadRawLine(std::string& line);
  // Makes sure `sourceLine_` holds text; false at the end of input.
  bool EnsureLine();
  std::string ReadLiteral(char quote);
  bool literalsOn() const { return state_ == DefinitionState::Parameters; }

  Console& console_;
  Diagnostics& diagnostics_;
  SourcePosition& position_;
  const DefinitionState& state_;
  std::unique_ptr<TextInput> main_;
  std::unique_ptr<TextInput> include_;
  std::string sourceLine_;
  char progressPrefix_ = ' ';
};

}  // namespace zyk
