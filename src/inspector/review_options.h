// The review options of zykinfo: --spell (with --dict), --proof and --diff OLD, which
// proofread a game, print it for reading and show what changed since an earlier build.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "inspector/data_file_decoder.h"
#include "inspector/spell_check.h"

namespace zyk::inspector {

struct ReviewRequest {
  bool spell = false;      // --spell
  std::string dictionary;  // --dict NAME
  bool proof = false;      // --proof, on standard output
  std::string proofFile;   // --proof FILE.html
  std::string oldFile;     // --diff OLD

  bool Any() const { return spell || proof || !oldFile.empty(); }
};

// When arguments[k] is one of these options, takes it and its value (advancing k) and
// returns true; a missing or bad value sets `complaint`. --proof takes the next argument as
// its file only when that ends in ".html" (or as --proof=FILE).
bool TakeReviewOption(const std::vector<std::string>& arguments, size_t& k, ReviewRequest& request,
                      std::optional<std::string>& complaint);

// A complaint about options that make no sense together, or nothing.
std::optional<std::string> CheckReviewRequest(const ReviewRequest& request);

// The spelling findings of `game`, read from `dataName`, in the order CheckSpelling gives;
// with `old`, of the words that `old` does not hold. Nothing, with a line on standard error,
// when the dictionary is missing.
std::optional<std::vector<SpellingFinding>> SpellGame(Host& host, const ReviewRequest& request,
                                                      const std::string& dataName,
                                                      const GameData& game,
                                                      const GameData* old = nullptr);

// --json, with the "spelling" key when --spell asks for it: the exit status, 1 when a word is
// misspelt.
int RunJsonView(Host& host, const ReviewRequest& request, const std::string& dataName,
                const GameData& game);

// --diff: reads the earlier data file request.oldFile and shows what changed from it to
// `game`, read from `dataName` (with --spell the misspelt words new since then; as JSON
// with `json`). The exit status: 0 equal, 1 different (or a word misspelt), 2 bad input.
int RunDiff(Host& host, const ReviewRequest& request, const std::string& dataName,
            const GameData& game, bool json);

// --spell and --proof on the decoded `game` read from `dataName` (--json aside): the exit
// status, 1 when a word is misspelt.
int RunReviews(Host& host, const ReviewRequest& request, const std::string& dataName,
               const GameData& game);

}  // namespace zyk::inspector
