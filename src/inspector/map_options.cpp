/*
 * Takes the map options from the command line into a MapRequest, checks that they fit together,
 * and writes the pictures asked for. TakeMapOption handles one option at a time and reports a bad
 * value through `complaint`. CheckMapRequest is for the finished request, because --depth may come
 * before the --around it depends on. WriteMapFiles then builds one graph and one layout, which the
 * SVG, DOT and HTML outputs share.
 */
#include "inspector/map_options.h"

#include <cstring>

#include "inspector/dot_map.h"
#include "inspector/html_index.h"
#include "inspector/map_layout.h"
#include "inspector/map_of_game.h"
#include "inspector/output_file.h"
#include "inspector/svg_map.h"
#include "util/exit_status.h"
#include "util/file_helpers.h"

namespace zyk::inspector {
namespace {

// A whole decimal number within [low, high], or nothing.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  // Six digits at most keep the value at 999999 or below, so the sum cannot overflow an int. Signs
  // and blanks are refused as non-digits.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The option's value: the next argument, or the text after "=".
std::optional<std::string> ValueOf(const std::vector<std::string>& arguments, size_t& k,
                                   const std::string& option) {
  // Relies on Matches having accepted the argument: anything longer than the option then has "="
  // right after it. For "--map=a.svg" the option has 5 characters and the value starts at 6;
  // "--map=" gives an empty value, not a missing one. In the two-argument form `k` moves on to the
  // value, so the caller does not read it again as an option.
  const std::string& argument = arguments[k];
  if (argument.size() > option.size()) return argument.substr(option.size() + 1);
  if (k + 1 == arguments.size()) return std::nullopt;
  return arguments[++k];
}

// The search is tied to position 0 and includes the "=", so "--mapx" does not match "--map".
bool Matches(const std::string& argument, const std::string& option) {
  return argument == option || argument.rfind(option + "=", 0) == 0;
}

// The index page `name` and, for a large game, the folder of its pages beside it: "GAME.html"
// has "GAME_files".
bool WriteIndex(Host& host, const std::string& name, const std::string& dataName,
                const GameData& game, const MapGraph& graph, const MapLayout& layout) {
  // "out/GAME.html" splits into directory "out/", main file "GAME.html" and stem "GAME". A name
  // without a dot is its own stem, and one such as ".html", whose stem would be empty, keeps the
  // whole name.
  size_t slash = name.find_last_of("/\\");
  std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string mainFile = name.substr(directory.size());
  std::string stem = mainFile.substr(0, mainFile.rfind('.'));
  if (stem.empty()) stem = mainFile;
  IndexNames names{dataName, mainFile, stem + "_files"};
  // Standard output ("-") takes the one page: a folder cannot go there.
  bool onePage = name == "-";
  if (!onePage && IsSplitIndex(game)) {
    int systemError = 0;
    if (!host.files().MakeDirectory(directory + names.folder, systemError)) {
      host.console().WriteErrorLine("zykinfo: cannot make the folder " + directory + names.folder +
                                    ": " + std::strerror(systemError));
      return false;
    }
  }
  // The main page was checked with the other outputs; each page beside it is checked before
  // it is written.
  return WriteIndexFiles(names, game, graph, layout, onePage,
                         [&](const std::string& file, const std::function<void(TextSink&)>& text) {
                           // An empty file name stands for the main page, which goes to the output
                           // the user named; other names are taken relative to its directory.
                           if (file.empty()) return WriteOutputBy(host, name, text);
                           const OutputKind& kind =
                               file.ends_with(".svg") ? kSvgOutput : kHtmlOutput;
                           return MayWriteOutput(host, directory + file, kind, dataName) &&
                                  WriteOutputBy(host, directory + file, text);
                         });
}

}  // namespace

namespace {

// "--around N" or "--depth N" at arguments[k]: the node to draw around or the number of exits
// to go out from it.
void TakeAroundOrDepth(const std::vector<std::string>& arguments, size_t& k, MapRequest& request,
                       std::optional<std::string>& complaint) {
  const std::string& argument = arguments[k];
  bool around = Matches(argument, "--around");
  std::string option = around ? "--around" : "--depth";
  std::optional<std::string> value = ValueOf(arguments, k, option);
  // Node numbers start at 1, but a depth of 0 is accepted. A missing value and a malformed one
  // both end as no number; the complaint quotes the value if there was one. The request is changed
  // only when the number is good.
  std::optional<int> number =
      value ? WholeNumber(*value, around ? 1 : 0, around ? kHighestNode : 32767) : std::nullopt;
  if (!number) {
    complaint = "option " + option +
                (around ? " needs a node number 1..8191" : " needs a number of exits") +
                (value ? ", not '" + *value + "'" : std::string());
  } else if (around) {
    request.around = number;
  } else {
    request.depth = *number;
  }
}

}  // namespace

bool TakeMapOption(const std::vector<std::string>& arguments, size_t& k, MapRequest& request,
                   std::optional<std::string>& complaint) {
  const std::string& argument = arguments[k];
  // Each option is paired with a pointer to the request field it fills, so one loop serves all
  // three. A repeated option overwrites the earlier name.
  for (auto [option, file] :
       {std::pair{"--map", &request.svgFile}, std::pair{"--dot", &request.dotFile},
        std::pair{"--html", &request.htmlFile}}) {
    if (!Matches(argument, option)) continue;
    std::optional<std::string> value = ValueOf(arguments, k, option);
    if (!value || value->empty()) {
      complaint = std::string("option ") + option + " needs a file name";
    } else {
      *file = *value;
    }
    // True means the argument was a map option, even when its value was bad: the caller has to
    // look at `complaint` as well.
    return true;
  }
  if (Matches(argument, "--around") || Matches(argument, "--depth")) {
    TakeAroundOrDepth(arguments, k, request, complaint);
    return true;
  }
  return false;
}

std::optional<std::string> CheckMapRequest(const MapRequest& request) {
  if (request.around && !request.Any()) {
    return std::string("option --around needs --map, --dot or --html");
  }
  // This tests whether a depth was given, not its value, so "--depth 0" without --around is
  // refused too.
  if (request.depth && !request.around) return std::string("option --depth needs --around");
  return std::nullopt;
}

int WriteMapFiles(Host& host, const GameData& game, const std::string& dataName,
                  const MapRequest& request) {
  MapGraph graph = MapOfGame(game);
  if (request.around) {
    // Checked first because AroundRoom answers an unknown centre with an empty graph, which would
    // be drawn as an empty picture instead of reported.
    if (graph.RoomIndex(*request.around) < 0) {
      host.console().WriteErrorLine("zykinfo: node " + std::to_string(*request.around) +
                                    " is not on the map of " + dataName);
      return kExitFailure;
    }
    graph = AroundRoom(graph, *request.around, request.depth.value_or(2));
  }
  const std::pair<const std::string&, const OutputKind&> outputs[] = {
      {request.svgFile, kSvgOutput},
      {request.dotFile, kDotOutput},
      {request.htmlFile, kHtmlOutput}};
  // Every output is checked before the first is written, so a refused HTML name does not leave a
  // new SVG file behind.
  for (const auto& [name, kind] : outputs) {
    if (!name.empty() && !MayWriteOutput(host, name, kind, dataName)) return kExitFailure;
  }
  // The layout refers to rooms and exits by their index in `graph`, so it is made after the graph
  // has been cut down, and the graph must not change from here on.
  MapLayout layout = LayOutMap(graph);
  if (!request.svgFile.empty() && !WriteOutputBy(host, request.svgFile, [&](TextSink& out) {
        WriteSvgMap(graph, layout, SvgOptions{}, out);
      })) {
    return kExitFailure;
  }
  if (!request.dotFile.empty() && !WriteOutput(host, request.dotFile, DotMap(graph, layout))) {
    return kExitFailure;
  }
  if (!request.htmlFile.empty() &&
      !WriteIndex(host, request.htmlFile, dataName, game, graph, layout)) {
    return kExitFailure;
  }
  return kExitClean;
}

}  // namespace zyk::inspector
