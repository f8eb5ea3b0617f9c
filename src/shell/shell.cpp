#include "shell/shell.h"

#include "compiler/compile_command.h"
#include "graphics/graphics_command.h"
#include "help/help_command.h"
#include "shell/program_options.h"
#include "skeleton/skeleton_command.h"
#include "squeeze/squeeze_command.h"
#include "util/edit_string.h"
#include "util/exit_status.h"
#include "util/fault_catcher.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr size_t kMaxText = 255;
constexpr const char* kMakersNotice = "FENLO adventure development system - by the ZYK developers";

void PrintBanner(Host& host) {
  Console& console = host.console();
  DateTime now = host.Now();
  console.WriteLine(std::string("ZYK   ") + " " + kProgramVersion + " " +
                    SystemVersionString(host.OsVersion()) + " on " + DateString(now) + " at " +
                    TimeString(now));
  console.WriteLine("");
  console.WriteLine(kMakersNotice);
  console.WriteLine("");
}

// What one command line did: whether the program is to stop, and how its command ran.
struct Outcome {
  bool end = false;
  CommandResult result = CommandResult::Clean;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A command of the ZYK> prompt: the letter that starts it (or the "/" form that does too) and
// what runs it with the rest of the line.
struct ShellCommand {
  char letter;
  const char* slashForm;  // nullptr for none
  Outcome (*run)(Host& host, const std::string& argument);
};

constexpr ShellCommand kCommands[] = {
    {'H', "/H",
     [](Host& host, const std::string& argument) {
       RunHelp(host, argument);
       return Outcome{};
     }},
    {'?', nullptr,
     [](Host& host, const std::string&) {
       PrintCommandList(host.console());
       return Outcome{};
     }},
    {'G', nullptr,
     [](Host& host, const std::string& argument) {
       RunGraphics(host, argument);
       return Outcome{};
     }},
    {'M', nullptr,
     [](Host& host, const std::string& argument) {
       RunSkeleton(host, argument);
       return Outcome{};
     }},
    {'E', "/E", [](Host&, const std::string&) { return Outcome{.end = true}; }},
    {'S', nullptr,
     [](Host& host, const std::string& argument) {
       return Outcome{.result = RunSqueeze(host, argument)};
     }},
    {'C', nullptr,
     [](Host& host, const std::string& argument) {
       return Outcome{.result = RunCompile(host, argument)};
     }},
};

// Runs one edited command line; End when the program is to stop.
Outcome Dispatch(Host& host, const std::string& edited) {
  std::string line = edited + " ";
  size_t blank = line.find(' ');
  std::string word = line.substr(0, blank);
  std::string argument = line.substr(blank + 1);
  if (!argument.empty() && argument.back() == ' ') argument.pop_back();
  char first = word.empty() ? '\0' : word[0];
  for (const ShellCommand& command : kCommands) {
    if (first == command.letter ||
        (command.slashForm != nullptr && StartsWith(word, command.slashForm))) {
      return command.run(host, argument);
    }
  }
  host.console().WriteLine("?Illegal command");
  return Outcome{};
}

// Edits a command line and runs it unless it is empty.
Outcome RunCommandLine(Host& host, std::string line) {
  if (line.size() > kMaxText) line.resize(kMaxText);
  line = EditString(line, edit::kCommandLine);
  if (EditString(line, edit::kSqueezeAll).empty()) return Outcome{};
  return Dispatch(host, line);
}

// Runs the one-shot command or the prompt loop; returns how the one-shot command ran.
CommandResult RunSession(Host& host, const std::vector<std::string>& parameters) {
  if (RunProgramOption(host.console(), parameters)) return CommandResult::Clean;
  if (!parameters.empty()) {
    std::string line;
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (i > 0) line += ' ';
      line += parameters[i];
    }
    return RunCommandLine(host, line).result;
  }
  PrintBanner(host);
  for (;;) {
    host.console().Write("ZYK> ");
    std::string line;
    // The end of input ends the program like E.
    if (!host.console().ReadLineWithHistory(line, LineHistory::kCommands)) break;
    if (RunCommandLine(host, line).end) break;
  }
  return CommandResult::Clean;
}

bool ExitStatusRequested(Host& host, const std::vector<std::string>& parameters) {
  return !parameters.empty() && EnvironmentValue(host, "ZYK_EXIT_STATUS") == "errors";
}

// The fault goes on a line of its own, also after a progress display; the editor is told
// which file it befell.
void PrintFault(Host& host, const RunEnding& ending) {
  Console& console = host.console();
  std::string text = ending.fault + " at address " + PlaceText(ending.place);
  if (!console.AtLineStart()) console.WriteLine("");
  console.WriteLine(text);
  WriteFailureLine(host, ending.file, text);
}

}  // namespace

void PrintCommandList(Console& console) {
  static const char* const kLines[] = {"",
                                       "Valid commands:",
                                       "",
                                       "?    Print this text",
                                       "C    Compile a FENLO source file",
                                       "E    Exit ZYK",
                                       "G    Create/modify graphics file",
                                       "H    Provide help",
                                       "M    Make skeleton files for a new game",
                                       "S    Squeeze (compress) a text file",
                                       ""};
  for (const char* line : kLines) console.WriteLine(line);
}

int RunShell(Host& host, const std::vector<std::string>& parameters) {
  Console& console = host.console();
  bool statusRequested = ExitStatusRequested(host, parameters);
  if (statusRequested) host.SetBreakStatus(kExitFailure);
  int status = kExitClean;
  RunEnding ending = RunCatchingFaults([&] {
    if (RunSession(host, parameters) == CommandResult::Errors) status = kExitFindings;
  });
  if (ending.kind == RunEnding::Kind::kFault) {
    PrintFault(host, ending);
    status = kExitFailure;
  } else if (ending.kind == RunEnding::Kind::kProgramExit) {
    // The message that ends the program ("?Not enough memory", counted) was written where
    // it arose.
    status = kExitFindings;
  }
  if (ReportConsoleWriteFailure(console, "zyk")) status = kExitFailure;
  return statusRequested ? status : kExitClean;
}

}  // namespace zyk
