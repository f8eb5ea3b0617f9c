#include "compiler/compile_command.h"

#include <memory>
#include <optional>

#include "compiler/compile_messages.h"
#include "compiler/cross_reference.h"
#include "compiler/data_file.h"
#include "compiler/data_file_format.h"
#include "compiler/items_section.h"
#include "compiler/map_section.h"
#include "compiler/menu_section.h"
#include "compiler/message_text.h"
#include "compiler/parameters_section.h"
#include "compiler/statement.h"
#include "compiler/words_section.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/keyword_tables.h"

namespace zyk {
namespace {

constexpr const char* kDefaultSource = "FENLO.FNS";

// What the source-name dialogue settled: nothing to do, or a source name to compile.
struct SourceChoice {
  std::optional<std::string> name;
  bool noWarnings = false;
};

SourceChoice ChooseSource(Host& host, const std::string& argument) {
  Console& console = host.console();
  std::string name = argument.empty() ? console.Ask("Source file <FENLO.FNS> : ") : argument;
  name = EditString(name, edit::kFileName);
  SourceChoice choice;
  size_t switchAt = name.find("/N");
  if (switchAt != std::string::npos) {
    choice.noWarnings = true;
    name.resize(switchAt);
  }
  if (name.empty()) name = kDefaultSource;
  if (name.rfind("/E", 0) == 0) return choice;
  if (name == "?") {
    console.WriteLine("Enter the name of the source file.  Valid switches:");
    console.WriteLine("/N = Do not display warning messages");
    return choice;
  }
  choice.name = WithDefaultExtension(name, ".FNS");
  return choice;
}

std::string TextSourceName(Console& console, const std::string& base) {
  std::string answer = console.Ask("Text source file <" + base + ".TXT> : ");
  if (answer.empty()) return base + ".TXT";
  return WithDefaultExtension(answer, ".TXT");
}

std::string ObjectName(Console& console, const std::string& base) {
  std::string answer =
      EditString(console.Ask("Object file <" + base + ".DAT> : "), edit::kFileName);
  if (answer.empty()) return base;
  return BaseName(answer);
}

bool NamesSameFile(Host& host, const std::string& a, const std::string& b) {
  return EditString(a, edit::kUpperCase) == EditString(b, edit::kUpperCase) ||
         host.files().SameFile(a, b);
}

// True when creating the data file would replace the source or the text source, which the
// compile is about to read.
bool DataFileReplacesInput(Host& host, const CompileNames& names) {
  return NamesSameFile(host, names.source, names.dataFile) ||
         NamesSameFile(host, names.textSource, names.dataFile);
}

// True when the data file would replace an include file the compile has read.
bool DataFileReplacesInclude(Host& host, const CompileNames& names) {
  for (const std::string& include : names.includes) {
    if (NamesSameFile(host, include, names.dataFile)) return true;
  }
  return false;
}

// INCLUDE: the rest of the line names the include file.
StatementEnd IncludeStatement(CompileState& state) {
  if (state.reader.includeActive()) {
    state.diagnostics.Report(messages::kNestedInclude, kAtReader);
    return StatementEnd::Done;
  }
  std::string name = IncludeFileName(state.reader.TakeRestOfLine(), ".FNS");
  int error = 0;
  auto include = state.host.files().OpenText(name, error);
  if (include == nullptr) {
    std::string failure = IoErrorText(error) + " - " + name;
    state.diagnostics.Report({Severity::Failure, failure}, kAtReaderLine);
    return StatementEnd::Done;
  }
  state.names.includes.push_back(name);
  state.reader.BeginInclude(std::move(include), state.host.files().DiskName(name));
  return StatementEnd::Done;
}

// DEFINE and a section name; ITEMS and WORDS take a ";", MAP, PARAMETERS and MENU none.
StatementEnd DefineStatement(CompileState& state) {
  std::optional<int> section = keywords::SectionNames.Find(state.NextToken());
  if (!section) {
    state.diagnostics.Report(messages::kIllegalDefinition, kAtReader);
    return StatementEnd::Skip;
  }
  auto entered = static_cast<DefinitionState>(*section);
  state.Mention(SourceMention::Definition(SourceSymbol::Section, *section, state.currentToken));
  state.EnterSection(entered);
  if (entered == DefinitionState::Items || entered == DefinitionState::Words) {
    ExpectSemicolon(state);
  }
  return StatementEnd::Done;
}

// One statement whose first token is in `state.currentToken`.
StatementEnd CompileStatement(CompileState& state) {
  std::string_view token = state.currentToken;
  if (token == keywords::kInclude) return IncludeStatement(state);
  if (token == keywords::kDefine) return DefineStatement(state);
  switch (state.definitionState()) {
    case DefinitionState::Words: return CompileWordStatement(state);
    case DefinitionState::Items: return CompileItemStatement(state);
    case DefinitionState::Map: return CompileNodeStatement(state);
    case DefinitionState::Parameters: return CompileParameterStatement(state);
    case DefinitionState::Menu: return CompileMenuStatement(state);
    case DefinitionState::None: break;
  }
  state.diagnostics.Report(messages::kNotWithinDefinition, kAtReader);
  return StatementEnd::Skip;
}

// The message text stage: compiles the text source into the Text and Index segments. The
// zero fill before the Text segment belongs to the Menu segment.
void CompileMessageTextStage(CompileState& state) {
  MessageTextResult text = CompileMessageText(
      state.host, state.diagnostics, state.position, std::move(state.textSource),
      state.host.files().DiskName(state.names.textSource), *state.dataFile,
      state.items.gameParameters().Word(parameter_word::kSwitches), state.observer);
  state.sizes.menuSize += text.textFill;
  state.sizes.textRecords = text.recordCount;
  state.sizes.indexSize = text.indexSize;
  state.names.includes.insert(state.names.includes.end(), text.includes.begin(),
                              text.includes.end());
}

// The stages after the end of the source, in their fixed order.
void RunLaterStages(CompileState& state) {
  state.host.console().WriteLine(" lines");
  RunCrossReferenceChecks(state);
  WriteDataSegments(state);
  CompileMessageTextStage(state);
  // The data file is written to a file of its own until it is closed, so an include file of
  // the same name was read whole; it is not to be replaced now.
  if (DataFileReplacesInclude(state.host, state.names)) {
    state.diagnostics.Report(messages::kDataFileIsSource, kNowhere,
                             {.argument = state.names.dataFile});
    state.keepDataFile = false;
  }
  FinishDataFile(state);
}

}  // namespace

void CompileSource(CompileState& state) {
  for (;;) {
    std::string_view token = state.NextToken();
    if (token == ";") continue;
    if (token.empty()) return;
    StatementEnd end = CompileStatement(state);
    if (end == StatementEnd::Skip) end = SkipStatement(state);
    if (end == StatementEnd::UnexpectedEnd) {
      // The editor is shown the line where a literal left open began.
      const FileLine* literal = state.reader.unclosedLiteral();
      state.diagnostics.Report(messages::kUnexpectedEnd, literal ? BegunAt(*literal) : kAtReader);
      return;
    }
  }
}

bool InitializeCompileTables(CompileState& state) {
  state.EnterSection(DefinitionState::None);
  // The tables of a new state are empty as made: they are not zeroed a second time.
  for (int n : {ItemTable::kParameters, ItemTable::kScoringHigh, ItemTable::kScoringLow}) {
    if (!ObtainBlock(state.host, state.diagnostics, ItemRecord::kBytes)) return false;
    state.items.Create(n);
  }
  ItemRecord& parameters = state.items.gameParameters();
  parameters.SetWord(parameter_word::kPromptLength, 2);
  parameters.SetWord(parameter_word::kPromptFirst, '>');
  parameters.SetWord(parameter_word::kPromptFirst + 1, ' ');
  return true;
}

CommandResult RunCompile(Host& host, const std::string& argument, SourceObserver* observer) {
  Console& console = host.console();
  SourceChoice choice = ChooseSource(host, argument);
  if (!choice.name) return CommandResult::Clean;
  CompileNames names;
  names.source = *choice.name;
  int error = 0;
  auto source = host.files().OpenText(names.source, error);
  if (source == nullptr) {
    console.WriteLine(IoErrorText(error) + " - while opening source file");
    WriteFailureLine(host, names.source, IoErrorText(error));
    return CommandResult::Errors;
  }
  names.base = BaseName(names.source);
  names.textSource = TextSourceName(console, names.base);
  auto textSource = host.files().OpenText(names.textSource, error);
  if (textSource == nullptr) {
    console.WriteLine(IoErrorText(error) + " - while opening text source");
    WriteFailureLine(host, names.textSource, IoErrorText(error));
    return CommandResult::Errors;
  }
  names.dataFile = ObjectName(console, names.base) + ".DAT";

  auto state = std::make_unique<CompileState>(host);
  state->diagnostics.noWarnings = choice.noWarnings;
  state->diagnostics.machineReadable = MachineDiagnosticsRequested(host);
  state->names = names;
  state->observer = observer;
  if (!InitializeCompileTables(*state)) throw ProgramExit{};
  if (DataFileReplacesInput(host, names)) {
    ReportRefusal(host, messages::kDataFileIsSource, names.dataFile);
    return CommandResult::Errors;
  }
  state->dataFile = host.files().CreateBinary(names.dataFile, error);
  if (state->dataFile == nullptr) {
    console.WriteLine(IoErrorText(error) + " while opening data file");
    // The console keeps its one text for every failure to create; the editor gets the reason.
    WriteFailureLine(host, names.dataFile, SystemErrorText(host.files().LastFailure(), error));
    return CommandResult::Errors;
  }
  state->dataFile->Write(0, std::string(kHeaderBytes, '\0'));
  state->textSource = std::move(textSource);
  state->reader.OpenMain(std::move(source), host.files().DiskName(names.source));

  CompileSource(*state);
  RunLaterStages(*state);

  state->reader.Close();
  state->textSource.reset();
  // Closing the data file puts it in place of the previous one; a data file given up is
  // removed and the previous one stays.
  if (state->keepDataFile) state->dataFile->Close();
  state->dataFile.reset();
  return state->diagnostics.errorCount > 0 ? CommandResult::Errors : CommandResult::Clean;
}

}  // namespace zyk
