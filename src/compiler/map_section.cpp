#include "compiler/map_section.h"

#include <optional>

#include "compiler/compile_messages.h"
#include "util/diagnostics.h"
#include "util/file_helpers.h"
#include "util/keyword_tables.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

// Added to a direction number when a direction name is given as a value: direction 3 is stored as
// 8195.
constexpr int kDirectionValueBase = 8192;

// What the left side of an assignment names.
struct NodeTarget {
  enum Kind { Attribute, Direction, PDirection } kind;
  int number;  // attribute number 1..13 or direction 1..12
};

// `found`: the token's entries in the tables of keywords::NodeStatementNames.
std::optional<NodeTarget> FindTarget(std::string_view token,
                                     const KeywordSetIndex::Entries& found) {
  using keywords::kDirectionTable;
  using keywords::kNodeAttributeTable;
  if (auto attribute = keywords::NodeAttributeNames.AtEntry(found[kNodeAttributeTable])) {
    return NodeTarget{NodeTarget::Attribute, *attribute};
  }
  if (auto direction = keywords::DirectionNames.AtEntry(found[kDirectionTable])) {
    return NodeTarget{NodeTarget::Direction, *direction};
  }
  if (token.size() > keywords::kPExitPrefix.size() && token.starts_with(keywords::kPExitPrefix)) {
    std::string_view name = std::string_view(token).substr(keywords::kPExitPrefix.size());
    if (auto direction = keywords::DirectionNames.Find(name)) {
      return NodeTarget{NodeTarget::PDirection, *direction};
    }
  }
  return std::nullopt;
}

bool IsNodeNumber(int value) { return value >= 1 && value <= NodeTables::kHighestNode; }

// Fills every record from the highest written so far up to and including n with the
// default record, so that the file always holds HighestNodeNumber + 1 records and record n
// is a real record even if the statement fails. A failing write here is a fatal fault.
void ExtendNodeRecords(CompileState& state, int n, const NodeRecord& defaults) {
  NodeTables& nodes = state.nodes;
  if (n <= nodes.highestNodeNumber) return;
  // With records up to 3 in the file and n = 6, this writes records 4, 5 and 6.
  for (int k = nodes.highestNodeNumber + 1; k <= n; ++k)
    WriteNodeRecord(*state.dataFile, k, defaults);
  nodes.highestNodeNumber = static_cast<int16_t>(n);
}

class NodeStatement {
 public:
  NodeStatement(CompileState& state, int n)
      : state_(state),
        diagnostics_(state.diagnostics),
        n_(n),
        record_(NodeRecord::Default(state.nodes.defaultNodePoints)) {}

  StatementEnd Compile() {
    ExtendNodeRecords(state_, n_, record_);
    for (;;) {
      std::string_view token = state_.NextToken();
      if (token.empty()) return StatementEnd::UnexpectedEnd;
      if (token == ";") return WriteRecord();
      // One lookup for the flag, attribute and direction names.
      KeywordSetIndex::Entries found = keywords::NodeStatementNames.Find(KeywordKey(token));
      if (auto flag = keywords::NodeFlagNames.AtEntry(found[keywords::kNodeFlagTable])) {
        record_.OrBits(flag->first == 0 ? node_word::kFlags0 : node_word::kFlags1,
                       BitMask(flag->second));
        continue;
      }
      std::optional<NodeTarget> target = FindTarget(token, found);
      if (!target) {
        diagnostics_.Report(messages::kIllegalNodeAttribute, kAtReader, {.argument = token});
        return StatementEnd::Skip;
      }
      if (StepEnd end = Assign(*target)) return *end;
    }
  }

 private:
  // One assignment "target = value".
  StepEnd Assign(const NodeTarget& target) {
    if (StepEnd end =
            ExpectEquals(state_, &messages::kMissingAttributeValue, Recovery::ExpectSemicolon)) {
      return end;
    }
    if (StepEnd end = ReadValueToken(state_, &messages::kMissingAttributeValue)) return end;
    std::string_view text = state_.currentToken;
    bool starred = text[0] == '*';
    if (starred) text.remove_prefix(1);
    int16_t value = 0;
    if (text.empty()) {
      // A star with nothing after it names no value.
      diagnostics_.Report(messages::kIllegalAttributeValue, kAtReader, {.argument = "*"});
      return StatementEnd::Skip;
    } else if (auto number = ParseNumber(text)) {
      // Most values are numbers, read before the direction names are asked: no direction
      // name starts with a digit, "-" or "$", and ParseNumber turns any other first byte down.
      value = *number;
    } else if (auto direction = keywords::DirectionNames.Find(text)) {
      value = static_cast<int16_t>(kDirectionValueBase + *direction);
    } else if (target.kind == NodeTarget::Attribute &&
               node_word::ForAttribute(target.number) == node_word::kNodePlace) {
      auto place = keywords::PlaceNames.Find(text);
      if (!place) {
        diagnostics_.Report(messages::kIllegalPlaceValue, kAtReader, {.argument = text});
        return StatementEnd::Skip;
      }
      value = static_cast<int16_t>(*place);
    } else {
      diagnostics_.Report(messages::kIllegalAttributeValue, kAtReader, {.argument = text});
      return StatementEnd::Skip;
    }
    if (state_.observer != nullptr) MentionValue(target, value, text);
    return Store(target, value, starred, text);
  }

  // An exit or P-exit names a node, MESSAGE(0) and MESSAGE(1) a message.
  void MentionValue(const NodeTarget& target, int16_t value, std::string_view text) {
    // Direction names have become numbers by now, so the text is tested again. Without this,
    // direction 3 given for MESSAGE(0) would be mentioned as message 8195.
    if (!ParseNumber(text)) return;
    if (target.kind != NodeTarget::Attribute) {
      if (IsNodeNumber(value)) state_.Mention(SourceMention::Use(SourceSymbol::Node, value, text));
      return;
    }
    int word = node_word::ForAttribute(target.number);
    if (word == node_word::kMessage0 || word == node_word::kMessage1) {
      state_.Mention(SourceMention::Use(SourceSymbol::Message, value, text));
    }
  }

  StepEnd Store(const NodeTarget& target, int16_t value, bool starred, std::string_view text) {
    switch (target.kind) {
      case NodeTarget::Direction:
        record_.SetWord(node_word::Exit(target.number), value);
        if (starred) record_.OrBits(node_word::kExitMarks, BitMask(target.number));
        if (IsNodeNumber(value)) state_.nodes.referenced[static_cast<size_t>(value)] = true;
        break;
      case NodeTarget::PDirection:
        record_.SetWord(node_word::PExit(target.number), value);
        if (starred) record_.OrBits(node_word::kPExitMarks, BitMask(target.number));
        break;
      case NodeTarget::Attribute:
        if (starred) {
          std::string starredText = "*";
          starredText += text;
          diagnostics_.Report(messages::kIllegalAttributeValue, kAtReader,
                              {.argument = starredText});
          return Recover(state_, Recovery::ExpectSemicolon);
        }
        record_.SetWord(node_word::ForAttribute(target.number), value);
        break;
    }
    return kGoOn;
  }

  StatementEnd WriteRecord() {
    try {
      WriteNodeRecord(*state_.dataFile, n_, record_);
    } catch (const IoFault& fault) {
      std::string failure = IoErrorText(fault.code);
      diagnostics_.Report({Severity::Failure, failure}, kAtReaderLine);
      return StatementEnd::Done;
    }
    state_.nodes.defined[static_cast<size_t>(n_)] = true;
    return StatementEnd::Done;
  }

  CompileState& state_;
  Diagnostics& diagnostics_;
  int n_;
  // Starts with the default node points and collects the statement's flags and values until the
  // ";".
  NodeRecord record_;
};

}  // namespace

StatementEnd CompileNodeStatement(CompileState& state) {
  std::optional<int16_t> number = ParseNumber(state.currentToken);
  if (!number || !IsNodeNumber(*number)) {
    state.diagnostics.Report(messages::kIllegalNodeNumber, kAtReader);
    return StatementEnd::Skip;
  }
  int n = *number;
  if (state.nodes.defined[static_cast<size_t>(n)]) {
    state.diagnostics.Report(messages::kMultiplyDefinedNode, kAtReader);
    return StatementEnd::Skip;
  }
  state.Mention(SourceMention::Definition(SourceSymbol::Node, n, state.currentToken));
  // The data file is addressed by byte offset, so placing it at record n cannot fail.
  return NodeStatement(state, n).Compile();
}

}  // namespace zyk
