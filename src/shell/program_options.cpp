/*
 * Answers a request for help or the version when it is the sole parameter, and leaves any other
 * parameter list to the caller. RunSession calls RunProgramOption before it joins the parameters
 * into a command line: true ends the run as clean, false lets it go on to the one-shot command or
 * the prompt. The text goes only to the console passed in.
 */
#include "shell/program_options.h"

namespace zyk {
namespace {

// One element per line and without line ends, as WriteLine is called for each; an empty string
// makes a blank line. The command letters repeat those of kCommands and PrintCommandList in
// shell.cpp, so a changed command has to be changed here too.
constexpr const char* kUsage[] = {
    "Usage: zyk [COMMAND [ARGUMENT...]]",
    "       zyk --help | -h | --version",
    "",
    "The development tool of the FENLO text-adventure system. Without parameters it shows",
    "a banner and reads one command per line at the \"ZYK> \" prompt; with parameters it",
    "runs them as one command line, without the banner, and ends:  zyk C GAME /N",
    "",
    "Commands (only the first letter counts; a missing argument is asked for):",
    "  C [GAME [/N]]  compile GAME.FNS and GAME.TXT into GAME.DAT (/N: no warnings)",
    "  S [FILE]       squeeze the message text FILE.TXT into FILE.NEW",
    "  G [FILE]       create or modify the graphics image file FILE.IMG",
    "  M [NAME]       make the skeleton files of a new game from the templates",
    "  H [TOPIC...]   browse the help file ZYK.HLP",
    "  ?              list the commands",
    "  E              end the program",
    "",
    "File types:",
    "  .FNS game source (and INCLUDE files)   .TXT message text   .NEW squeezed text",
    "  .DAT game data file   .IMG graphics image file   .HLP help   .SRC templates",
    "",
    "Help files and templates are looked for in the current directory, the root",
    "directory, each directory of PATH, and then in the installed data directory",
    "(../share/zyk beside the program's bin directory).",
    "",
    "Environment:",
    "  PATH             directories searched for help files and templates",
    "  ZYK_DATA_DIR     the installed data directory, in place of the one beside the program",
    "  HOME             on a terminal, ~/.zyk_history keeps the commands typed at ZYK>",
    "  ZYK_DIAGNOSTICS  gnu: C and S also write each diagnostic to standard error as",
    "                   FILE:LINE: error: TEXT (or warning:)",
    "  ZYK_EXIT_STATUS  errors: a one-shot C or S ends with status 1 when it counted errors",
    "                   or could not open its files, 2 after a fatal fault",
    "",
    "Input that is not a terminal is read line by line as it comes: zyk C GAME < /dev/null",
    "takes every default. The exit status is 0, unless ZYK_EXIT_STATUS asks otherwise.",
};

}  // namespace

bool RunProgramOption(Console& console, const std::vector<std::string>& parameters) {
  // Also keeps parameters[0] below from being read in an empty list, the case that leads to the
  // prompt. With more than one parameter, as in "zyk --help C", the words are run as a command
  // line instead.
  if (parameters.size() != 1) return false;
  const std::string& option = parameters[0];
  // The match is exact and minds the case: "-H" is not taken as an option.
  if (option == "--help" || option == "-h") {
    for (const char* line : kUsage) console.WriteLine(line);
    return true;
  }
  if (option == "--version") {
    console.WriteLine(std::string("zyk ") + kProgramVersion);
    return true;
  }
  // A single parameter that is no option, such as "E", is not an error here; the shell runs it as
  // a command.
  return false;
}

}  // namespace zyk
