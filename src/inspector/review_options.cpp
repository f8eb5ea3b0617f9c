/*
 * Collects the review options of the command line into a ReviewRequest and carries them out: it
 * spell-checks a game, lists it for proofreading or compares it with an earlier data file.
 * TakeReviewOption handles one argument at a time, and CheckReviewRequest judges the finished
 * request, since --dict may come before --spell. The three Run functions share SpellGame and
 * return the exit status; results go to standard output or the proof file, failures to standard
 * error.
 */
#include "inspector/review_options.h"

#include "inspector/data_file_diff.h"
#include "inspector/json_view.h"
#include "inspector/map_options.h"
#include "inspector/proof_listing.h"
#include "util/file_helpers.h"

namespace zyk::inspector {
namespace {

// 1 means the run worked but found a difference or a misspelt word; 2 means it could not be
// carried out.
constexpr int kExitDone = 0;
constexpr int kExitFound = 1;
constexpr int kExitBad = 2;

// The "=" is part of the test so that a longer option is not taken for this one: "--dict=en_GB"
// matches "--dict", "--dictionary" does not.
bool Matches(const std::string& argument, const std::string& option) {
  return argument == option || argument.rfind(option + "=", 0) == 0;
}

// Case does not matter, so "LIST.HTML" counts. The size test comes first because size() - 5 would
// wrap round for a shorter name.
bool EndsInHtml(const std::string& name) {
  if (name.size() < 5) return false;
  std::string end = LowerCaseWord(name.substr(name.size() - 5));
  return end == ".html";
}

// The value of an option that needs one: the text after "=" or the next argument.
std::optional<std::string> ValueOf(const std::vector<std::string>& arguments, size_t& k,
                                   const std::string& option) {
  // Relies on Matches having passed: a longer argument then has "=" right after the option, so
  // "--dict=en_GB" gives the text from position 7.
  const std::string& argument = arguments[k];
  if (argument.size() > option.size()) return argument.substr(option.size() + 1);
  if (k + 1 == arguments.size()) return std::nullopt;
  return arguments[++k];
}

}  // namespace

bool TakeReviewOption(const std::vector<std::string>& arguments, size_t& k, ReviewRequest& request,
                      std::optional<std::string>& complaint) {
  const std::string& argument = arguments[k];
  if (argument == "--spell") {
    request.spell = true;
    return true;
  }
  // A bare --proof is settled before the table below because its file is optional; the table would
  // demand one. Only --proof=FILE gets that far.
  if (argument == "--proof") {
    request.proof = true;
    if (k + 1 < arguments.size() && EndsInHtml(arguments[k + 1]))
      request.proofFile = arguments[++k];
    return true;
  }
  for (auto [option, value, needs] :
       {std::tuple{"--proof", &request.proofFile, "a file name"},
        std::tuple{"--dict", &request.dictionary, "a dictionary name"},
        std::tuple{"--diff", &request.oldFile, "the earlier data file"}}) {
    if (!Matches(argument, option)) continue;
    if (std::string(option) == "--proof") request.proof = true;
    std::optional<std::string> text = ValueOf(arguments, k, option);
    // An empty value, as in "--diff=", is refused like a missing one, because an empty string in
    // the request means that the option was not given.
    if (!text || text->empty()) {
      complaint = std::string("option ") + option + " needs " + needs;
    } else {
      *value = *text;
    }
    // True even after a complaint, since the argument was recognised; the caller has to look at
    // `complaint` as well.
    return true;
  }
  return false;
}

std::optional<std::string> CheckReviewRequest(const ReviewRequest& request) {
  if (!request.dictionary.empty() && !request.spell) {
    return std::string("option --dict needs --spell");
  }
  return std::nullopt;
}

std::optional<std::vector<SpellingFinding>> SpellGame(Host& host, const ReviewRequest& request,
                                                      const std::string& dataName,
                                                      const GameData& game, const GameData* old) {
  std::string complaint;
  std::unique_ptr<Speller> speller =
      Speller::Open(host, DictionaryName(host, request.dictionary), complaint);
  if (speller == nullptr) {
    host.console().WriteErrorLine("zykinfo: " + complaint);
    return std::nullopt;
  }
  // The game's vocabulary and the author's list go in before the check, or their words would be
  // reported as misspelt.
  AcceptGameWords(*speller, game);
  AcceptWordList(*speller, host, WordListName(dataName));
  if (old == nullptr) return CheckSpelling(*speller, game);
  // Every word of the old game counts as known, misspelt or not, so only words new since then are
  // reported.
  std::unordered_set<std::string> known = WordsOfGame(*old);
  return CheckSpelling(*speller, game, &known);
}

int RunJsonView(Host& host, const ReviewRequest& request, const std::string& dataName,
                const GameData& game) {
  if (!request.spell) {
    WriteJson(host.console(), game);
    return kExitDone;
  }
  // The check comes before any JSON is written, so a missing dictionary leaves standard output
  // empty.
  std::optional<std::vector<SpellingFinding>> spelling = SpellGame(host, request, dataName, game);
  if (!spelling) return kExitBad;
  WriteJson(host.console(), game, &*spelling);
  return spelling->empty() ? kExitDone : kExitFound;
}

int RunDiff(Host& host, const ReviewRequest& request, const std::string& dataName,
            const GameData& game, bool json) {
  Console& console = host.console();
  std::string oldName = DataFileName(request.oldFile);
  DataFileBytes data;
  int error = io::kOk;
  if (!ReadDataFile(host.files(), oldName, data, error)) {
    console.WriteErrorLine("zykinfo: cannot open " + oldName + ": " + IoErrorText(error));
    return kExitBad;
  }
  GameData old =
      DecodeDataFile(data.bytes, DecodeOptions{.keepTextRecords = false, .linesViewBytes = true});
  // Faults in the earlier file are reported but do not stop the comparison; only a file that is no
  // data file at all does.
  for (const DecodeFault& fault : old.faults) {
    console.WriteErrorLine("zykinfo: " + oldName + ": " + fault.ToString());
  }
  if (!old.isDataFile) {
    console.WriteErrorLine("zykinfo: " + oldName + " is not a game data file");
    return kExitBad;
  }
  GameDiff diff = DiffGames(old, game);
  std::optional<std::vector<SpellingFinding>> spelling;
  if (request.spell) {
    // Done before the differences are written, so that a failure here leaves no partial result.
    spelling = SpellGame(host, request, dataName, game, &old);
    if (!spelling) return kExitBad;
  }
  if (json) {
    WriteDiffJson(console, DiffNames{oldName, dataName}, diff, spelling ? &*spelling : nullptr);
  } else {
    WriteDiff(console, diff);
    if (spelling) {
      for (const SpellingFinding& finding : *spelling) console.WriteLine(finding.ToString());
    }
  }
  return diff.Equal() && (!spelling || spelling->empty()) ? kExitDone : kExitFound;
}

int RunReviews(Host& host, const ReviewRequest& request, const std::string& dataName,
               const GameData& game) {
  int status = kExitDone;
  // The listing does not change the status unless its file cannot be written, and then the
  // spelling check is not run.
  if (request.proof) {
    ProofListing listing = MakeProofListing(game);
    if (request.proofFile.empty()) {
      WriteProofListing(host.console(), dataName, listing);
    } else if (!WriteWholeFile(host, request.proofFile, dataName, ProofPage(dataName, listing))) {
      return kExitBad;
    }
  }
  if (request.spell) {
    std::optional<std::vector<SpellingFinding>> findings = SpellGame(host, request, dataName, game);
    if (!findings) return kExitBad;
    for (const SpellingFinding& finding : *findings) host.console().WriteLine(finding.ToString());
    if (!findings->empty()) status = kExitFound;
  }
  return status;
}

}  // namespace zyk::inspector
