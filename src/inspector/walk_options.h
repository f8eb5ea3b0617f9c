// The walk options of zykinfo: --walk (with --at N), --walk-check ROUTE... [--update] and
// --route A B, which walk the compiled world, check kept walks and find exit paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

struct WalkRequest {
  bool walk = false;                // --walk
  std::optional<int> at;            // --at N
  bool check = false;               // --walk-check
  bool update = false;              // --update
  std::vector<std::string> routes;  // the route files of --walk-check
  std::optional<int> from, to;      // --route A B

  bool Any() const { return walk || check || from.has_value(); }
};

// When arguments[k] is one of these options, takes it and its values (advancing k) and
// returns true; a missing or bad value sets `complaint`. --walk-check takes the arguments
// after it that are no options: the route files, and last the data file, which `file` gets
// when it has none (TakeWalkGame, after all the arguments).
bool TakeWalkOption(const std::vector<std::string>& arguments, size_t& k, WalkRequest& request,
                    std::optional<std::string>& complaint);
void TakeWalkGame(WalkRequest& request, std::string& file);

// A complaint about options that make no sense together, or nothing.
std::optional<std::string> CheckWalkRequest(const WalkRequest& request);

// Runs the walk, the check or the route on the decoded `game`: the exit status (1 when a
// kept walk differs or no route exists, 2 for a node without a record or a missing file).
int RunWalkRequest(Host& host, const WalkRequest& request, const GameData& game);

}  // namespace zyk::inspector
