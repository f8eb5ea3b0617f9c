/*
 * Reads the walk options of the command line into a WalkRequest, checks that they fit together and
 * carries the request out: a route between two nodes, a check of route files against kept
 * transcripts, or a walk at the console. The calls build on each other: TakeWalkOption for each
 * argument, then TakeWalkGame, then CheckWalkRequest, and RunWalkRequest once the game is decoded.
 * Typed and filed commands go through the same Walk, which sees only a source of commands and a
 * sink for its text.
 */
#include "inspector/walk_options.h"

#include "inspector/world_walk.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

namespace zyk::inspector {
namespace {

constexpr int kExitDone = 0;
// Also the status for a transcript that cannot be opened and for two nodes with no route between
// them; kExitBad is for requests that could not be carried out.
constexpr int kExitDiffers = 1;
constexpr int kExitBad = 2;
constexpr const char* kPrompt = "WALK> ";

// The commands typed at the console: at a terminal after the prompt, with line editing and
// the walk's own history; otherwise line by line as they come, without a prompt.
class ConsoleWalkInput : public WalkInput {
 public:
  explicit ConsoleWalkInput(Console& console) : console_(console) {}
  bool ReadCommand(std::string& line) override {
    // The prompt goes out only at a terminal; with piped commands it would end up in the middle of
    // the output.
    if (console_.AtTerminal()) console_.Write(kPrompt);
    bool read = console_.ReadLineWithHistory(line, LineHistory::kWalk);
    // When the input ends at a terminal, the cursor still stands behind the prompt; the empty line
    // moves later output to a line of its own.
    if (!read && console_.AtTerminal()) console_.WriteLine("");
    return read;
  }

 private:
  Console& console_;
};

// The commands of a route file, line by line.
class FileWalkInput : public WalkInput {
 public:
  explicit FileWalkInput(TextInput& file) : file_(file) {}
  bool ReadCommand(std::string& line) override { return file_.ReadLine(line); }

 private:
  // Only a reference: the file must stay open for as long as the walk reads from it. WalkRoute
  // holds both as locals, the file first.
  TextInput& file_;
};

// Gives nothing both for text that is no number and for a number out of range, so callers need one
// test. Zero is never a node, which RunWalkRequest relies on.
std::optional<int> NodeValue(const std::string& text) {
  std::optional<int16_t> number = ParseNumber(text);
  if (!number || *number < 1 || *number > kHighestNode) return std::nullopt;
  return *number;
}

// The node the option's next argument names, or a complaint.
std::optional<int> TakeNode(const std::vector<std::string>& arguments, size_t& k,
                            const std::string& option, std::optional<std::string>& complaint) {
  if (k + 1 == arguments.size()) {
    complaint = "option " + option + " needs a node number 1..8191";
    return std::nullopt;
  }
  // The argument is used up even when it is wrong, so that arguments[k] in the complaint below is
  // the text that was refused.
  std::optional<int> node = NodeValue(arguments[++k]);
  if (!node) {
    complaint = "option " + option + " needs a node number 1..8191, not '" + arguments[k] + "'";
  }
  return node;
}

// Splits at line feeds. One at the very end adds no empty line, so "a" and "b" each followed by a
// line feed give two lines, while empty lines in between are kept. Empty text gives no lines at
// all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The transcript of the walk a route file holds, or nothing (with a line) when it cannot be
// read.
std::optional<std::string> WalkRoute(Host& host, const GameData& game, int start,
                                     const std::string& route) {
  int error = io::kOk;
  std::unique_ptr<TextInput> file = host.files().OpenText(route, error);
  if (file == nullptr) {
    host.console().WriteErrorLine("zykinfo: cannot open " + route + ": " + IoErrorText(error));
    return std::nullopt;
  }
  std::string transcript;
  StringSink sink(transcript);
  FileWalkInput input(*file);
  Walk(game, start, input, sink);
  return transcript;
}

bool WriteTranscript(Host& host, const std::string& name, const std::vector<std::string>& lines) {
  int error = io::kOk;
  std::unique_ptr<TextOutput> file = host.files().CreateText(name, error);
  if (file == nullptr) {
    host.console().WriteErrorLine("zykinfo: cannot create " + name + ": " + IoErrorText(error));
    return false;
  }
  for (const std::string& line : lines) file->WriteLine(line);
  file->Close();
  host.console().WriteLine(name + ": written");
  return true;
}

// Compares the walk with the kept transcript: the first line that differs, or that the
// walk is as it was.
int CompareTranscript(Host& host, const std::string& name, const std::vector<std::string>& now) {
  Console& console = host.console();
  int error = io::kOk;
  std::unique_ptr<TextInput> file = host.files().OpenText(name, error);
  if (file == nullptr) {
    // A missing transcript counts as a difference, not as a failure, so CheckRoutes goes on to the
    // other routes.
    console.WriteLine(name + ": cannot open it: " + IoErrorText(error) +
                      " (--walk-check --update writes it)");
    return kExitDiffers;
  }
  std::string kept;
  for (size_t k = 0;; ++k) {
    bool more = file->ReadLine(kept);
    if (!more && k == now.size()) break;
    std::string where = name + ":" + std::to_string(k + 1) + ": ";
    if (more && k < now.size() && kept == now[k]) continue;
    console.WriteLine(where + (more ? "expected '" + kept + "'" : "expected the end"));
    console.WriteLine(where +
                      (k < now.size() ? "the walk gives '" + now[k] + "'" : "the walk ends there"));
    return kExitDiffers;
  }
  console.WriteLine(name + ": the walk matches");
  return kExitDone;
}

// A difference is remembered and the remaining routes are still compared, so one run shows them
// all. A route that cannot be read or a transcript that cannot be created ends the run at once.
int CheckRoutes(Host& host, const WalkRequest& request, const GameData& game, int start) {
  int status = kExitDone;
  for (const std::string& route : request.routes) {
    std::optional<std::string> transcript = WalkRoute(host, game, start, route);
    if (!transcript) return kExitBad;
    std::vector<std::string> lines = Lines(*transcript);
    // The transcript lies beside its route: "cave.txt" is compared with "cave.txt.out".
    std::string kept = route + ".out";
    if (request.update) {
      if (!WriteTranscript(host, kept, lines)) return kExitBad;
    } else if (CompareTranscript(host, kept, lines) != kExitDone) {
      status = kExitDiffers;
    }
  }
  return status;
}

}  // namespace

// False means that the argument is no walk option and k has not moved. True means it was taken,
// with k on the last argument used, but it may still have been wrong, so the caller has to look at
// the complaint too.
bool TakeWalkOption(const std::vector<std::string>& arguments, size_t& k, WalkRequest& request,
                    std::optional<std::string>& complaint) {
  const std::string& argument = arguments[k];
  if (argument == "--walk") {
    request.walk = true;
  } else if (argument == "--update") {
    request.update = true;
  } else if (argument == "--at") {
    request.at = TakeNode(arguments, k, argument, complaint);
  } else if (argument == "--route") {
    request.from = TakeNode(arguments, k, argument, complaint);
    // The second node is read only if the first was good; otherwise its complaint would replace
    // the first one.
    if (!complaint) request.to = TakeNode(arguments, k, argument, complaint);
  } else if (argument == "--walk-check") {
    request.check = true;
    // Takes each argument up to the next one that begins with a dash, and so also a data file
    // named last, which TakeWalkGame takes back out.
    while (k + 1 < arguments.size() && arguments[k + 1].rfind('-', 0) != 0) {
      request.routes.push_back(arguments[++k]);
    }
  } else {
    return false;
  }
  return true;
}

// For "--walk-check a b game.dat" the routes hold all three names, and the last one moves to the
// file. If a file was already named, the routes stay as they are. This has to run before
// CheckWalkRequest: with a single name the list becomes empty here, and only then can the lack of
// route files be noticed.
void TakeWalkGame(WalkRequest& request, std::string& file) {
  if (!file.empty() || !request.check || request.routes.empty()) return;
  file = request.routes.back();
  request.routes.pop_back();
}

std::optional<std::string> CheckWalkRequest(const WalkRequest& request) {
  int modes = (request.walk ? 1 : 0) + (request.check ? 1 : 0) + (request.from ? 1 : 0);
  if (modes > 1) return std::string("options --walk, --walk-check and --route go one at a time");
  if (request.at && !request.walk && !request.check) {
    return std::string("option --at goes with --walk or --walk-check");
  }
  if (request.update && !request.check)
    return std::string("option --update goes with --walk-check");
  if (request.check && request.routes.empty()) {
    return std::string("option --walk-check needs route files and then the data file");
  }
  return std::nullopt;
}

int RunWalkRequest(Host& host, const WalkRequest& request, const GameData& game) {
  Console& console = host.console();
  if (request.from) {
    // Whenever the first node is set the second must be too. TakeWalkOption leaves it unset only
    // along with a complaint, so a request with a complaint must not get this far.
    for (int node : {*request.from, *request.to}) {
      if (HasNode(game, node)) continue;
      console.WriteErrorLine("zykinfo: node " + std::to_string(node) + " has no record");
      return kExitBad;
    }
    return WriteRoute(game, *request.from, *request.to, console) ? kExitDone : kExitDiffers;
  }
  int start = request.at.value_or(StartNode(game));
  if (!HasNode(game, start)) {
    // Zero can come only from StartNode, as --at accepts nothing below 1, and so it gets a message
    // of its own.
    console.WriteErrorLine(start == 0
                               ? std::string("zykinfo: the file has no node to walk")
                               : "zykinfo: node " + std::to_string(start) + " has no record");
    return kExitBad;
  }
  if (request.check) return CheckRoutes(host, request, game, start);
  ConsoleWalkInput input(console);
  Walk(game, start, input, console);
  return kExitDone;
}

}  // namespace zyk::inspector
