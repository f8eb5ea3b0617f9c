// The map options of zykinfo: --map, --dot and --html with the files they write, and
// --around N --depth K, which narrow the map to the nodes near one node.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

struct MapRequest {
  std::string svgFile;   // --map FILE.svg
  std::string dotFile;   // --dot FILE.dot
  std::string htmlFile;  // --html FILE.html
  std::optional<int> around;
  int depth = 2;

  bool Any() const { return !svgFile.empty() || !dotFile.empty() || !htmlFile.empty(); }
};

// When arguments[k] is one of these options, takes it and its value (advancing k) and
// returns true; a missing or bad value sets `complaint`.
bool TakeMapOption(const std::vector<std::string>& arguments, size_t& k, MapRequest& request,
                   std::optional<std::string>& complaint);

// A complaint about options that make no sense together, or nothing.
std::optional<std::string> CheckMapRequest(const MapRequest& request);

// Writes `text` as the file `name`, which must not be the data file `dataName` being read;
// false, with a line on standard error, when it cannot.
bool WriteWholeFile(Host& host, const std::string& name, const std::string& dataName,
                    const std::string& text);
// The same with the text given to a sink by `write`, a block at a time.
bool WriteFileBy(Host& host, const std::string& name, const std::string& dataName,
                 const std::function<void(TextSink&)>& write);

// Writes the files asked for from the decoded game read from `dataName`; returns the exit
// status (2, with a line on standard error, when a file cannot be written or --around names
// no node of the map).
int WriteMapFiles(Host& host, const GameData& game, const std::string& dataName,
                  const MapRequest& request);

}  // namespace zyk::inspector
