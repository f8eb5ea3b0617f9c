// The proof listing: the game as a reader meets it, for proofreading on screen or paper. Every
// node in map order with its texts, exits in words and the items there with their
// descriptions; then the items elsewhere; then the messages no node or item names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_sink.h"
#include "inspector/data_file_decoder.h"
#include "inspector/markup_writer.h"

namespace zyk::inspector {

// The texts are views of the game's own (GameData outlives the listing) or of literals.
struct ProofText {
  int number = 0;                           // the message
  std::string_view label;                   // "MESSAGE(0)", "MESSAGE(1)", "Description"
  std::span<const std::string_view> lines;  // empty when the message has no text
};

struct ProofExit {
  std::string_view direction;  // "North", "P-North", ...
  bool conditional = false;    // star-marked
  int target = 0;              // the node, 0 for a value that names none
  std::string value;           // the value as the source writes it, for one that names no node
  std::string_view title;      // the target's title ("" when it has no record)
  bool missing = false;        // a node number without a record
};

struct ProofItem {
  int number = 0;
  std::string_view name;
  std::string_view relation;  // "" at the top, "In it", "On it", ... below
  int depth = 0;
  ProofText description;  // number 0 when it has none
};

struct ProofNode {
  int number = 0;
  std::string_view title;
  std::vector<ProofText> texts;
  std::vector<ProofExit> exits;
  std::vector<ProofItem> items;  // in chain order, related items after theirs
};

struct ProofListing {
  std::vector<ProofNode> nodes;         // in map order
  std::vector<ProofItem> elsewhere;     // items no node holds, by number
  std::vector<ProofText> unreferenced;  // messages no node or item names, by number
};

ProofListing MakeProofListing(const GameData& game);
// The same with the nodes in `order`, the walk order of the game's map (WalkOrder).
ProofListing MakeProofListing(const GameData& game, const std::vector<int>& order);

// The listing as plain text.
void WriteProofListing(TextSink& out, const std::string& fileName, const ProofListing& listing);

// The listing's nodes, items elsewhere and unreferenced messages as HTML elements, for a page
// or a section of one: a node's heading is h`level`, and every id (node-N, item-N,
// message-N) and link to one begins with `idPrefix`, a literal of letters and "-" written as
// it stands.
void WriteProofBody(MarkupWriter& w, const ProofListing& listing, std::string_view idPrefix,
                    int level);

// The listing as one print-friendly HTML page (A4 and Letter), well-formed XML as well,
// without script, fetching nothing.
std::string ProofPage(const std::string& fileName, const ProofListing& listing);

}  // namespace zyk::inspector
