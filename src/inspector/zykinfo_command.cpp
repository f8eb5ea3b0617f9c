/*
 * Turns the command line into one run over a data file: parse and check the options, read and
 * decode the file, then compare it with an older one or print the chosen views. ParseOptions fills
 * an Options value, handing the map, review and walk options to their own modules, and later steps
 * only read it. Complaints and decode faults go to the error stream. The exit status comes from
 * the first step that fails, or else from what the views found.
 */
#include "inspector/zykinfo_command.h"

#include <optional>

#include "inspector/consistency_check.h"
#include "inspector/data_file_decoder.h"
#include "inspector/json_view.h"
#include "inspector/map_options.h"
#include "inspector/review_options.h"
#include "inspector/text_views.h"
#include "inspector/walk_options.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

#ifndef ZYK_VERSION
// Used only when the build does not define a version itself.
#define ZYK_VERSION "1.0"
#endif

namespace zyk::inspector {
namespace {

// Shared by the help text and the complaint about a missing file, so both show the same usage
// line.
constexpr const char* kUsage = "Usage: zykinfo [OPTIONS] FILE";

constexpr const char* kHelp[] = {
    kUsage,
    "Shows what a game data file (.DAT) holds, read as the game reads it.",
    "FILE is found whatever the case of its name on disk; \".DAT\" is added when it has no",
    "extension.  Without an option zykinfo prints a summary of the file.",
    "",
    "  --nodes        every node: flags, attributes, exits, items and messages",
    "  --words        the vocabulary: word, value and modifiers, in record order",
    "  --items        the items by place, players, unplaced items, noun chains, compounds",
    "  --menu         every menu entry with its values",
    "  --messages     every message with its full text",
    "  --message N    message N only",
    "  --check        report structural faults and author mistakes; exit status 1 if any",
    "  --json         everything as one JSON document",
    "  --map FILE     draw the map of the nodes and exits as an SVG picture",
    "  --dot FILE     write the map as a Graphviz graph, laid out (neato -n2 draws it)",
    "  --html FILE    write the game index page: summary, map, rooms, things, vocabulary,",
    "                 menu, messages and problems, linked, in one HTML file; a large",
    "                 game's index is in pages, in the folder NAME_files beside it",
    "  --around N     with --map, --dot or --html: draw only the nodes near node N,",
    "  --depth K      those within K exits of it (default 2)",
    "  --spell        check the spelling of every message, item name and the prompt with",
    "                 Hunspell; the game's words and those of GAME.DIC beside it are correct;",
    "                 exit status 1 if a word is misspelt",
    "  --proof [FILE.html]  the game as a reader meets it, node by node in map order, for",
    "                 proofreading; as a print-friendly HTML page when FILE.html is given",
    "  --diff OLD     what changed from the data file OLD to FILE: nodes, items, words,",
    "                 menu, parameters and message lines; exit status 0 equal, 1 different;",
    "                 with --spell only the words new since OLD are checked",
    "  --dict NAME    with --spell: the dictionary (default ZYK_SPELL_DICT, else en_US)",
    "  --walk         walk the world at a WALK> prompt (help lists the commands); input",
    "                 that is no terminal is read line by line and the walk's text written",
    "  --at N         with --walk or --walk-check: start at node N, not the first player's",
    "  --walk-check ROUTE... FILE   walk each ROUTE file and compare with ROUTE.out;",
    "                 exit status 1 if any differs",
    "  --update       with --walk-check: write the .out files (approve the world as it is)",
    "  --route A B    the shortest exit path from node A to node B; exit status 1 if none",
    "  --help         show this text",
    "  --version      show the version",
    "",
    "Exit status: 0 done, 1 --check or --spell found something (--diff: the files differ),",
    "2 bad usage, missing file or not a game data file.",
};

struct Options {
  bool help = false;
  bool version = false;
  bool nodes = false;
  bool words = false;
  bool items = false;
  bool menu = false;
  bool messages = false;
  // Optional because 0 is an accepted number: "--message 0" must differ from no --message at all.
  std::optional<int> message;
  bool check = false;
  bool json = false;
  MapRequest map;        // --map, --dot, --html, --around, --depth
  ReviewRequest review;  // --spell, --dict, --proof, --diff
  WalkRequest walk;      // --walk, --at, --walk-check, --update, --route
  std::string file;

  // When this is false, RunViews prints the summary. A new view has to be added here, or the
  // summary would appear in front of its output.
  bool AnyView() const {
    return nodes || words || items || menu || messages || message || check || json || map.Any() ||
           review.Any() || walk.Any();
  }
};

// The switch an option without a value sets, or nullptr when it is no such option.
bool* SwitchOf(const std::string& argument, Options& options) {
  // Built anew on each call because the pointers refer to the caller's `options`; the returned
  // pointer is valid as long as that object. Names must match in full, so "--nodes=1" is not a
  // switch.
  const std::pair<const char*, bool*> switches[] = {
      {"--help", &options.help},       {"-h", &options.help},
      {"--version", &options.version}, {"--nodes", &options.nodes},
      {"--words", &options.words},     {"--items", &options.items},
      {"--menu", &options.menu},       {"--messages", &options.messages},
      {"--check", &options.check},     {"--json", &options.json}};
  for (const auto& [name, flag] : switches) {
    if (argument == name) return flag;
  }
  return nullptr;
}

bool IsMessageOption(const std::string& argument) {
  // rfind with position 0 can match only at the start, which makes it a prefix test. "--messages"
  // passes neither test.
  return argument == "--message" || argument.rfind("--message=", 0) == 0;
}

// "--message N" or "--message=N" at arguments[k] (k moves past its value); the complaint
// when the number is missing or bad.
std::optional<std::string> TakeMessageOption(const std::vector<std::string>& arguments, size_t& k,
                                             Options& options) {
  const std::string& argument = arguments[k];
  std::string value;
  if (argument == "--message") {
    // Checked before k moves on, so the read of the next argument stays inside the vector.
    if (k + 1 == arguments.size()) return "option --message needs a message number";
    // Takes the next argument whatever it looks like, so in "--message --json" the value is
    // "--json" and is judged as a number.
    value = arguments[++k];
  } else {
    // 10 is the length of "--message=", so "--message=12" leaves "12".
    value = argument.substr(10);
  }
  std::optional<int16_t> number = ParseNumber(value);
  // ParseNumber yields an int16_t, which sets the upper end of 32767; negative numbers are refused
  // here.
  if (!number || *number < 0)
    return "option --message needs a message number 0..32767, not '" + value + "'";
  options.message = *number;
  return std::nullopt;
}

// Fills `options`; on a fault returns the one-line complaint.
std::optional<std::string> ParseOptions(const std::vector<std::string>& arguments,
                                        Options& options) {
  // k is shared with the Take functions, which advance it past the values they use; the loop's own
  // step then moves to the next argument.
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // Each argument goes to the first branch that accepts it. The file name comes last, so an
    // argument is taken as FILE only when no option claims it.
    if (bool* flag = SwitchOf(argument, options)) {
      *flag = true;
    } else if (IsMessageOption(argument)) {
      if (std::optional<std::string> complaint = TakeMessageOption(arguments, k, options))
        return complaint;
    } else if (std::optional<std::string> complaint;
               TakeMapOption(arguments, k, options.map, complaint) ||
               TakeReviewOption(arguments, k, options.review, complaint) ||
               TakeWalkOption(arguments, k, options.walk, complaint)) {
      // A Take function returns true for an option it recognises, even with a bad value, so the
      // complaint must be looked at separately.
      if (complaint) return complaint;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option '" + argument + "' (try zykinfo --help)";
    } else if (!options.file.empty()) {
      return "more than one FILE given: '" + options.file + "' and '" + argument + "'";
    } else {
      options.file = argument;
    }
  }
  // Has to wait for the end of the loop and come before the test for a missing file: after
  // --walk-check the data file may still be among the routes.
  TakeWalkGame(options.walk, options.file);
  // Help and version are answered without reading a file, so they need none.
  if (!options.help && !options.version && options.file.empty()) {
    return std::string("no data file given (") + kUsage + ")";
  }
  // Combinations can be judged only after the whole line is read, as options may come in any
  // order. These checks also run with --help, so a bad combination is reported instead of the
  // help.
  if (std::optional<std::string> complaint = CheckMapRequest(options.map)) return complaint;
  if (std::optional<std::string> complaint = CheckWalkRequest(options.walk)) return complaint;
  bool otherView = options.nodes || options.words || options.items || options.menu ||
                   options.messages || options.message || options.check || options.map.Any() ||
                   options.review.proof;
  // A non-empty oldFile is the sign that --diff was given.
  if (!options.review.oldFile.empty() && otherView) {
    return std::string("option --diff goes with --spell and --json only");
  }
  return CheckReviewRequest(options.review);
}

// Writes one line per fault, prefixed with the program and file name, to the error stream, which
// keeps it out of the output of the views.
void ReportFaults(Console& console, const std::string& name, const GameData& game) {
  for (const DecodeFault& fault : game.faults) {
    console.WriteErrorLine("zykinfo: " + name + ": " + fault.ToString());
  }
}

// Prints the chosen views in a fixed order, whatever their order on the command line. `game` has
// been accepted as a data file by the caller.
int RunViews(Host& host, const Options& options, const GameData& game) {
  Console& console = host.console();
  // Map files are written first and do not end the run: other views given with them still follow,
  // unless the writing fails.
  if (options.map.Any()) {
    if (int status = WriteMapFiles(host, game, DataFileName(options.file), options.map);
        status != kExitClean) {
      return status;
    }
  }
  // The walk and the JSON document each take over the rest of the run, so text views given with
  // them are not printed. With both, the walk wins.
  if (options.walk.Any()) return RunWalkRequest(host, options.walk, game);
  if (options.json) return RunJsonView(host, options.review, DataFileName(options.file), game);
  if (!options.AnyView()) WriteSummary(console, game);
  if (options.nodes) WriteNodes(console, game);
  if (options.words) WriteWords(console, game);
  if (options.items) WriteItems(console, game);
  if (options.menu) WriteMenu(console, game);
  if (options.messages) WriteMessages(console, game);
  // WriteMessage is called only when a number was given. A message without text ends the run with
  // status 2 before --check or a review starts, though the views above have already been printed.
  if (options.message && !WriteMessage(console, game, *options.message)) {
    console.WriteErrorLine("zykinfo: message " + std::to_string(*options.message) + " has no text");
    return kExitUsage;
  }
  // Findings of --check do not stop the run; they only set the status to return at the end.
  int status = kExitClean;
  if (options.check) {
    std::vector<std::string> findings = CheckDataFile(game);
    for (const std::string& finding : findings) console.WriteLine(finding);
    if (!findings.empty()) status = kExitFindings;
  }
  if (options.review.Any()) {
    int review = RunReviews(host, options.review, DataFileName(options.file), game);
    // A review that is not clean decides the status. A clean one leaves that of --check: with
    // findings there and no misspelt word, the result is still 1.
    if (review != kExitClean) return review;
  }
  return status;
}

}  // namespace

// The order matters: options are checked before the file is touched, and the file must prove to be
// a data file before a view or the comparison runs.
int RunZykInfo(Host& host, const std::vector<std::string>& arguments) {
  Console& console = host.console();
  Options options;
  if (std::optional<std::string> complaint = ParseOptions(arguments, options)) {
    console.WriteErrorLine("zykinfo: " + *complaint);
    return kExitUsage;
  }
  // Comes before the version, so with both options given only the help is shown.
  if (options.help) {
    for (const char* line : kHelp) console.WriteLine(line);
    return kExitClean;
  }
  if (options.version) {
    console.WriteLine(std::string("zykinfo ") + ZYK_VERSION);
    return kExitClean;
  }
  std::string name = DataFileName(options.file);
  // Declared before `game` and so destroyed after it, which the message lines viewing these bytes
  // depend on.
  DataFileBytes data;
  int error = io::kOk;
  if (!ReadDataFile(host.files(), name, data, error)) {
    console.WriteErrorLine("zykinfo: cannot open " + name + ": " + IoErrorText(error));
    return kExitUsage;
  }
  // The views read the texts from the messages, which read them in the file's bytes (kept
  // here to the end); the text records are not needed.
  GameData game =
      DecodeDataFile(data.bytes, DecodeOptions{.keepTextRecords = false, .linesViewBytes = true});
  // --check and --json report the faults themselves; a --diff document does not.
  bool diff = !options.review.oldFile.empty();
  // With --check alone this is false and the faults are left to that view; with --nodes alone it
  // is true and they are written before the nodes.
  bool faultsReported = diff || (!options.check && !options.json);
  if (faultsReported) ReportFaults(console, name, game);
  if (!game.isDataFile) {
    // The views that would have reported the faults will not run now, so they are written here.
    // The flag prevents a second copy when they are already out.
    if (!faultsReported) ReportFaults(console, name, game);
    console.WriteErrorLine("zykinfo: " + name + " is not a game data file");
    return kExitUsage;
  }
  // The comparison replaces the views; --json is passed along as a choice of its output form.
  if (diff) return RunDiff(host, options.review, name, game, options.json);
  return RunViews(host, options, game);
}

}  // namespace zyk::inspector
