/*
 * Turns an analysed game and its source index into the JSON answers an editor asks for. Hover,
 * Definition and References look up the mention at a line and byte column and work from its
 * SymbolKey, which Describe turns into markdown and the index into places in the source.
 * Completion instead reads the text typed before the cursor, while DocumentSymbols and
 * SemanticTokens go through a whole file. Columns are bytes inside and become client columns on
 * the way out, in AnswerContext::Position and in TokenEncoder. Nothing is kept between calls; the
 * answers share just the AnswerContext they are given.
 */
#include "lsp/answers.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "compiler/vocabulary.h"
#include "inspector/record_names.h"
#include "lsp/section_keywords.h"
#include "util/data_file_layout.h"
#include "util/keyword_tables.h"
#include "util/message_format.h"

namespace zyk::lsp {
namespace {

// The semantic token types and modifiers, in legend order.
enum TokenType { kKeyword, kProperty, kEnumMember, kNumber, kVariable, kComment, kString };
// A bit mask, not an index: bit 0 stands for the first name in the legend's tokenModifiers.
constexpr int kDeclaration = 1;
constexpr int kMenuSection = 1;  // DefinitionState::Menu

// LSP's SymbolKind and CompletionItemKind numbers.
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolClass = 5;
constexpr int kSymbolString = 15;
constexpr int kSymbolObject = 19;
constexpr int kSymbolKey = 20;
constexpr int kSymbolEvent = 24;
constexpr int kCompletionProperty = 10;
constexpr int kCompletionValue = 12;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionReference = 18;
constexpr int kCompletionEnumMember = 20;

// The cast to unsigned char matters because toupper is undefined for negative values, which bytes
// above 127 give where char is signed. The length stays the same, so columns in the result hold
// for the original text too.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The separators that TokenAt, SourceTokenizer and TokensBefore all cut words at. A change here
// moves the word limits for hover, colouring and completion together.
bool IsTokenEnd(char c) { return c == ' ' || c == '\t' || c == ';' || c == '=' || c == '@'; }

// A number outside the table gives an empty name. The range is checked on the long, before the
// cast, so that a large value cannot wrap round into the table.
std::string SectionName(long section) {
  std::optional<int> first =
      keywords::SectionNames.first <= section && section <= keywords::SectionNames.last
          ? std::optional<int>(static_cast<int>(section))
          : std::nullopt;
  return first ? std::string(keywords::SectionNames.Name(*first)) : std::string();
}

// Both bounds are excluded: kItemMessageBase + 1 is the lowest item message and kItemMessageBase +
// 4095 the highest.
bool IsItemMessage(long number) {
  return number > kItemMessageBase && number < kItemMessageBase + 4096;
}

const inspector::GameData& Game(const AnswerContext& context) { return context.analysis.game; }

// Takes null and a message without lines, giving an empty string for both, so callers can pass a
// lookup's result straight in.
std::string FirstLine(const inspector::Message* message) {
  if (message == nullptr || message->lines.empty()) return {};
  return std::string(message->lines.front());
}

// The title is the first line of the message that Message(0) names. An unknown node, a default one
// and one without that text all give an empty title, which callers test before adding punctuation.
std::string NodeTitle(const AnswerContext& context, long n) {
  const inspector::NodeRecord* node = Game(context).Node(static_cast<int>(n));
  if (node == nullptr || node->isDefault) return {};
  return FirstLine(Game(context).FindMessage(node->Message(0)));
}

std::string ItemName(const AnswerContext& context, long n) {
  const inspector::ItemRecord* item = Game(context).Item(static_cast<int>(n));
  return item == nullptr ? std::string() : item->name;
}

std::string MessageText(const AnswerContext& context, long m) {
  const inspector::Message* message = Game(context).FindMessage(static_cast<int>(m));
  return message == nullptr ? std::string() : message->Text();
}

std::string DescribeNode(const AnswerContext& context, long n) {
  const inspector::NodeRecord* node = Game(context).Node(static_cast<int>(n));
  std::string text = "**Node " + std::to_string(n) + "**";
  if (node == nullptr || node->isDefault) return text + "\n\nNo MAP statement defines it.";
  std::string title = NodeTitle(context, n);
  if (!title.empty()) text += ": " + title;
  // Exits and items are gathered into their own strings first, so that a heading appears just when
  // its list has something in it. The blank line before each heading starts a new markdown
  // paragraph.
  std::string exits;
  for (int d = 1; d <= inspector::kDirections; ++d) {
    // Values below 1 name a message shown in place of a way there.
    int16_t exit = node->Exit(d);
    // Numbers above kHighestNode are passed over as well, so what is listed lies between 1 and
    // kHighestNode.
    if (exit < 1 || exit > zyk::kHighestNode) continue;
    if (!exits.empty()) exits += ", ";
    exits +=
        inspector::DirectionName(d) + " " + inspector::ExitValueText(exit, node->ExitStarred(d));
  }
  if (!exits.empty()) text += "\n\nExits: " + exits;
  std::string items;
  // The items at a node are found from the item side, by comparing each item's Location with n;
  // spare records are skipped first.
  for (const inspector::ItemRecord& item : Game(context).items) {
    if (item.spare || item.Location() != n) continue;
    if (!items.empty()) items += ", ";
    items += "#" + std::to_string(item.number) + " " + item.name;
  }
  if (!items.empty()) text += "\n\nItems: " + items;
  return text;
}

std::string DescribeItem(const AnswerContext& context, long n) {
  const inspector::ItemRecord* item = Game(context).Item(static_cast<int>(n));
  std::string text = "**Item #" + std::to_string(n) + "**";
  if (item == nullptr) return text + "\n\nNo ITEMS statement defines it.";
  text += " " + item->name;
  std::string place;
  if (item->Location() > 0) {
    place = "At node " + std::to_string(item->Location());
    std::string title = NodeTitle(context, item->Location());
    if (!title.empty()) place += " (" + title + ")";
  }
  // A relation with a positive word replaces the place instead of adding to it. It therefore wins
  // over the node found above, and if several are set the last one in kRelations is shown.
  for (const inspector::Relation& relation : inspector::kRelations) {
    int16_t other = item->Word(relation.word);
    if (other <= 0) continue;
    place = std::string(relation.name) + " item #" + std::to_string(other) + " " +
            ItemName(context, other);
  }
  if (!place.empty()) text += "\n\n" + place;
  int description = item->DescriptionMessage();
  // Zero adds nothing to the text. Any other number whose message is absent or empty is reported
  // by number, so the reader can see that the reference leads nowhere.
  if (description != 0) {
    std::string words = MessageText(context, description);
    text += "\n\n" + (words.empty() ? "DESCRIPTION names message " + std::to_string(description) +
                                          ", which has no text"
                                    : words);
  }
  return text;
}

std::string DescribeMessage(const AnswerContext& context, long m) {
  std::string text = "**Message " + std::to_string(m) + "**";
  // Item messages also show the number counted from the base: kItemMessageBase + 12 reads "item
  // description 12".
  if (IsItemMessage(m)) {
    text += " (item description " + std::to_string(m - kItemMessageBase) + ")";
  }
  std::string words = MessageText(context, m);
  return text + "\n\n" + (words.empty() ? std::string("It has no text.") : words);
}

std::string DescribeWord(const AnswerContext& context, const std::string& word) {
  std::string text = "**Word " + word + "**";
  for (const inspector::WordEntry& entry : Game(context).words) {
    // The comparison is exact, case included, and the first matching entry ends the search. A word
    // the game does not list gets the bare heading.
    if (entry.word != word) continue;
    text += ": value " + std::to_string(entry.value);
    // Each name brings its own leading space, so a value of 5 with names X and Y reads ": value 5,
    // X Y", with one comma and none between the names.
    std::string modifiers;
    for (const std::string& name : inspector::WordModifierNames(entry.bits)) {
      modifiers += " " + name;
    }
    if (!modifiers.empty()) text += ",";
    text += modifiers;
    break;
  }
  return text;
}

std::string DescribeMenuEntry(const AnswerContext& context, long k) {
  std::string text = "**Menu entry " + std::to_string(k) + "**";
  const auto& menu = Game(context).menu;
  // Entries count from 0. A number outside the menu returns the heading alone, before anything is
  // read from the list.
  if (k < 0 || static_cast<size_t>(k) >= menu.size()) return text;
  const inspector::MenuEntry& entry = menu[static_cast<size_t>(k)];
  text += "\n\nValues:";
  // The entry's values are printed in index order: 0 to 6 in a row, 7 as the routine, then 8 and 9
  // after a semicolon.
  for (int i = 0; i < 7; ++i) text += " " + std::to_string(entry.values[static_cast<size_t>(i)]);
  text += "; routine " + std::to_string(entry.values[7]) + "; " + std::to_string(entry.values[8]) +
          " " + std::to_string(entry.values[9]);
  std::string flags;
  for (const std::string& name : inspector::MenuFlagNames(entry.Flags())) flags += " " + name;
  if (!flags.empty()) text += ";" + flags;
  return text;
}

std::string Describe(const AnswerContext& context, const SymbolKey& key) {
  switch (key.symbol) {
    case SourceSymbol::Node: return DescribeNode(context, key.number);
    case SourceSymbol::Item: return DescribeItem(context, key.number);
    case SourceSymbol::Message: return DescribeMessage(context, key.number);
    case SourceSymbol::Word: return DescribeWord(context, key.word);
    case SourceSymbol::MenuEntry: return DescribeMenuEntry(context, key.number);
    case SourceSymbol::Section: return context.help.About(SectionName(key.number));
  }
  return {};
}

// The token of the line that covers `column`: its first column and its text.
std::pair<long, std::string> TokenAt(const std::string& line, long column) {
  long size = static_cast<long>(line.size());
  // A column past the end is pulled back to it, so the token may still be the last word of the
  // line.
  if (column > size) column = size;
  // Looks left from the cursor, then right, so a cursor just behind a word still finds it. In
  // "NODE=5" column 4 gives start 0 and "NODE", and column 5 gives start 5 and "5". Between two
  // separators the token is empty.
  long start = column;
  while (start > 0 && !IsTokenEnd(line[static_cast<size_t>(start - 1)])) --start;
  long end = column;
  while (end < size && !IsTokenEnd(line[static_cast<size_t>(end)])) ++end;
  return {start, line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))};
}

// The index is not checked here, so it must come from a mention; the context's own file may be -1
// and must not be passed.
const std::string& FileName(const AnswerContext& context, int file) {
  return context.analysis.index->fileNames()[static_cast<size_t>(file)];
}

Json Locations(const AnswerContext& context, const std::vector<const Mention*>& mentions) {
  Json locations = Json::array();
  for (const Mention* mention : mentions) locations.push_back(context.LocationOf(*mention));
  return locations;
}

// The name an outline gives a definition.
std::string SymbolName(const AnswerContext& context, const Mention& mention) {
  const SymbolKey& key = mention.key;
  switch (key.symbol) {
    case SourceSymbol::Section: return "DEFINE " + SectionName(key.number);
    case SourceSymbol::Node: {
      std::string title = NodeTitle(context, key.number);
      return "node " + std::to_string(key.number) + (title.empty() ? "" : ": " + title);
    }
    // The noun in brackets tells apart the several nouns that can define one item number.
    case SourceSymbol::Item:
      return "#" + std::to_string(key.number) + " " + ItemName(context, key.number) + " (" +
             mention.noun + ")";
    case SourceSymbol::Word: return key.word;
    case SourceSymbol::MenuEntry: {
      // A menu entry is named by its own source text, cut out at the mention's place. If the file
      // or line cannot be found the name ends after the colon. The column must lie within the
      // line, since substr throws when it starts past the end.
      const auto* lines = context.analysis.index->Lines(mention.place.file);
      std::string first;
      if (lines != nullptr && static_cast<size_t>(mention.place.line) < lines->size()) {
        first = (*lines)[static_cast<size_t>(mention.place.line)].substr(
            static_cast<size_t>(mention.place.column), static_cast<size_t>(mention.place.length));
      }
      return "menu entry " + std::to_string(key.number) + ": " + Upper(first);
    }
    case SourceSymbol::Message: {
      std::string first = FirstLine(Game(context).FindMessage(static_cast<int>(key.number)));
      return "message " + std::to_string(key.number) + (first.empty() ? "" : ": " + first);
    }
  }
  return {};
}

int SymbolKind(SourceSymbol symbol) {
  switch (symbol) {
    case SourceSymbol::Section: return kSymbolNamespace;
    case SourceSymbol::Node: return kSymbolClass;
    case SourceSymbol::Item: return kSymbolObject;
    case SourceSymbol::Word: return kSymbolKey;
    case SourceSymbol::MenuEntry: return kSymbolEvent;
    case SourceSymbol::Message: return kSymbolString;
  }
  return kSymbolKey;
}

// A definition the outline lists: an item by its noun only, not again by its number.
bool IsOutlined(const Mention& mention) {
  if (!mention.definition) return false;
  return mention.key.symbol != SourceSymbol::Item || !mention.noun.empty();
}

Json CompletionItem(const std::string& label, int kind, const std::string& detail = {}) {
  Json item = {{"label", label}, {"kind", kind}};
  // An empty detail is left out of the object instead of being sent as an empty string.
  if (!detail.empty()) item["detail"] = detail;
  return item;
}

void AddNodeCompletions(const AnswerContext& context, Json& items) {
  for (const inspector::NodeRecord& node : Game(context).nodes) {
    if (node.isDefault) continue;
    // The label is the bare number because a client inserts the label when an item has no
    // insertText; the title is there to help choose.
    items.push_back(CompletionItem(std::to_string(node.number), kCompletionReference,
                                   NodeTitle(context, node.number)));
  }
}

void AddItemCompletions(const AnswerContext& context, Json& items) {
  for (const inspector::ItemRecord& item : Game(context).items) {
    if (item.spare) continue;
    items.push_back(CompletionItem(std::to_string(item.number), kCompletionReference, item.name));
  }
}

// Messages as MESSAGE(0) names them, or (`forItems`) as an item's DESCRIPTION does.
void AddMessageCompletions(const AnswerContext& context, bool forItems, Json& items) {
  for (const inspector::Message& message : Game(context).messages) {
    // Keeps one of the two groups of messages: ordinary ones when forItems is false, item
    // descriptions when it is true.
    if (forItems != IsItemMessage(message.number)) continue;
    // DESCRIPTION counts from the base, so message kItemMessageBase + 7 has to be offered as 7.
    long shown = forItems ? message.number - kItemMessageBase : message.number;
    items.push_back(
        CompletionItem(std::to_string(shown), kCompletionReference, FirstLine(&message)));
  }
}

void AddAdjectiveCompletions(const AnswerContext& context, Json& items) {
  for (const inspector::WordEntry& word : Game(context).words) {
    // Tests bit 15 through the sign of a 16-bit value: bits of 0x8001 become -32767, so the word
    // is left out even if its adjective bit is set.
    bool special = static_cast<int16_t>(word.bits) < 0;
    if ((word.bits & word_bits::kAdjective) == 0 || special) continue;
    items.push_back(
        CompletionItem(word.word, kCompletionValue, "value " + std::to_string(word.value)));
  }
}

// The completions of an assignment's value.
void AddValueCompletions(const AnswerContext& context, ValueTarget target, Json& items) {
  // None adds nothing here, but Completion can still offer the option's keyword values afterwards.
  switch (target) {
    case ValueTarget::Node: return AddNodeCompletions(context, items);
    case ValueTarget::Item: return AddItemCompletions(context, items);
    case ValueTarget::Message: return AddMessageCompletions(context, false, items);
    case ValueTarget::ItemMessage: return AddMessageCompletions(context, true, items);
    case ValueTarget::Adjective: return AddAdjectiveCompletions(context, items);
    case ValueTarget::None: return;
  }
}

int CompletionKind(KeywordKind kind) {
  switch (kind) {
    case KeywordKind::Statement:
    case KeywordKind::Section: return kCompletionKeyword;
    case KeywordKind::Option: return kCompletionProperty;
    case KeywordKind::Flag:
    case KeywordKind::Value: return kCompletionEnumMember;
  }
  return kCompletionKeyword;
}

// The prefixes are optional but their order is fixed: "*", then "-", then "$" for hexadecimal. So
// "*-12" and "$1F" are numbers, while "-*12", "-" and "$" are not, the last two because no digit
// is left.
bool IsNumberToken(std::string_view token) {
  if (!token.empty() && token[0] == '*') token.remove_prefix(1);
  if (!token.empty() && token[0] == '-') token.remove_prefix(1);
  if (!token.empty() && token[0] == '$') {
    token.remove_prefix(1);
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
  }
  return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

int TokenTypeOf(const Mention& mention) {
  switch (mention.key.symbol) {
    case SourceSymbol::Section: return kKeyword;
    case SourceSymbol::Word: return kVariable;
    // An item mentioned through a noun is coloured as a word, one mentioned without a noun as a
    // number.
    case SourceSymbol::Item: return mention.noun.empty() ? kNumber : kVariable;
    default: return kNumber;
  }
}

int TokenTypeOf(KeywordKind kind) {
  switch (kind) {
    case KeywordKind::Statement:
    case KeywordKind::Section: return kKeyword;
    case KeywordKind::Option: return kProperty;
    case KeywordKind::Flag:
    case KeywordKind::Value: return kEnumMember;
  }
  return kKeyword;
}

// Builds the relative encoding of the semantic tokens.
class TokenEncoder {
 public:
  // Keeps references to both arguments, so they must outlive the encoder.
  TokenEncoder(const AnswerContext& context, const std::vector<std::string>& lines)
      : context_(context), lines_(lines) {}
  // Tokens must be added in reading order, by line and then by column, because each is stored
  // relative to the one before. The line must exist in lines_, as it is used as an index
  // unchecked.
  void Add(long line, long column, long length, int type, int modifiers = 0) {
    // An empty token is dropped before the last position moves, so the next token is still
    // measured from the one really stored.
    if (length <= 0) return;
    const std::string& text = lines_[static_cast<size_t>(line)];
    long start = ClientColumn(text, column, context_.encoding);
    // The end is converted separately and the length taken from the difference, because a
    // character of several bytes can take fewer units in the client's encoding.
    long end = ClientColumn(text, column + length, context_.encoding);
    long deltaLine = line - lastLine_;
    long deltaStart = deltaLine == 0 ? start - lastStart_ : start;
    data_.insert(data_.end(), {deltaLine, deltaStart, end - start, type, modifiers});
    lastLine_ = line;
    lastStart_ = start;
  }
  Json Result() const { return {{"data", data_}}; }

 private:
  const AnswerContext& context_;
  const std::vector<std::string>& lines_;
  std::vector<long> data_;
  long lastLine_ = 0;
  long lastStart_ = 0;
};

void MessageTextTokens(const std::vector<std::string>& lines, TokenEncoder& tokens) {
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    auto at = static_cast<long>(n);
    // On a line that starts with a dot the first word alone is marked, up to a space or tab or
    // else to the line's end. The commas in such a line are not looked at.
    if (line.starts_with(".")) {
      tokens.Add(at, 0,
                 static_cast<long>(line.find_first_of(" \t") == std::string::npos
                                       ? line.size()
                                       : line.find_first_of(" \t")),
                 kKeyword);
      continue;
    }
    size_t comma = line.find(',');
    // The part before the first comma is marked as a declared number without checking that it
    // holds digits: "12,You are here" marks columns 0 to 2. A line with no comma, or with one at
    // its start, gets no token.
    if (comma != std::string::npos && comma > 0) {
      tokens.Add(at, 0, static_cast<long>(comma), kNumber, kDeclaration);
    }
  }
}

// The game source's tokens line by line: comments (which run over lines), quoted texts of
// PARAMETERS, and words and numbers classed by what the index and the section say of them.
class SourceTokenizer {
 public:
  SourceTokenizer(const AnswerContext& context, TokenEncoder& tokens) : tokens_(tokens) {
    std::vector<const Mention*> mentions = context.analysis.index->InFile(context.file);
    // The mentions are pointers into the index, which has to outlive the tokenizer. Within a line
    // they keep the order InFile gives, which MentionAt depends on.
    for (const Mention* mention : mentions) byLine_[mention->place.line].push_back(mention);
    // Until a section mention is met, the first mention's section applies, so a file that starts
    // in the middle of a section still has its keywords recognised. Without mentions the section
    // is -1.
    section_ = mentions.empty() ? -1 : mentions.front()->section;
  }

  // Lines must be passed in file order, since the section reached on one line carries over to the
  // next and the encoder needs rising positions.
  void Line(long line, const std::string& text) {
    line_ = line;
    size_t at = 0;
    while (at < text.size()) at = Step(text, at);
  }

 private:
  // Classifies what starts at `at`; the place after it.
  size_t Step(const std::string& text, size_t at) {
    if (inComment_) {
      size_t close = text.find('@', at);
      size_t end = close == std::string::npos ? text.size() : close + 1;
      Add(at, end, kComment);
      inComment_ = close == std::string::npos;
      return end;
    }
    char c = text[at];
    if (c == '@') {
      inComment_ = true;
      return at;
    }
    if (IsTokenEnd(c)) return at + 1;
    // Quotes count as such in this section alone; elsewhere they are part of a word. The closing
    // mark must be the same character, so an apostrophe inside double quotes does not end the
    // text. Without a closing mark the string runs to the end of the line.
    if (section_ == kParametersSection && (c == '"' || c == '\'')) {
      size_t close = text.find(c, at + 1);
      size_t end = close == std::string::npos ? text.size() : close + 1;
      Add(at, end, kString);
      return end;
    }
    size_t end = at + 1;
    while (end < text.size() && !IsTokenEnd(text[end])) ++end;
    // The word is upper-cased before it is looked up, so keywords are found however the source
    // writes them.
    Word(at, Upper(std::string_view(text).substr(at, end - at)));
    return end;
  }

  void Word(size_t at, const std::string& token) {
    // Works because upper-casing keeps the length, so the token's size is also its length in the
    // source line.
    size_t end = at + token.size();
    KeywordKind kind = KeywordKind::Statement;
    // The index is asked first, then the section's keywords, then the form of a number. A word
    // that fits none of these gets no token and keeps the editor's plain colour.
    if (const Mention* mention = MentionAt(static_cast<long>(at))) {
      // The section changes as soon as its name is read, so the words after it, even on the same
      // line, are looked up among the new section's keywords.
      if (mention->key.symbol == SourceSymbol::Section) {
        section_ = static_cast<int>(mention->key.number);
      }
      // A numeral is coloured as a number whatever it refers to; other words take the type of
      // their mention.
      int type = IsNumberToken(token) ? kNumber : TokenTypeOf(*mention);
      Add(at, end, type, mention->definition ? kDeclaration : 0);
    } else if (FindKeyword(section_, token, kind)) {
      Add(at, end, TokenTypeOf(kind));
    } else if (IsNumberToken(token)) {
      Add(at, end, kNumber);
    }
  }

  // The last mention of the token: a menu entry's first value is its word after the entry.
  const Mention* MentionAt(long column) {
    const Mention* found = nullptr;
    // The lookup adds an empty list for a line without mentions, which is why this method cannot
    // be const.
    for (const Mention* mention : byLine_[line_]) {
      if (mention->place.column == column) found = mention;
    }
    return found;
  }

  void Add(size_t from, size_t to, int type, int modifiers = 0) {
    tokens_.Add(line_, static_cast<long>(from), static_cast<long>(to - from), type, modifiers);
  }

  // Compared with section_, so it must stay equal to the number the index uses for this section.
  static constexpr int kParametersSection = 3;
  TokenEncoder& tokens_;
  std::unordered_map<long, std::vector<const Mention*>> byLine_;
  int section_ = -1;
  bool inComment_ = false;
  long line_ = 0;
};

void SourceTokens(const AnswerContext& context, const std::vector<std::string>& lines,
                  TokenEncoder& tokens) {
  SourceTokenizer tokenizer(context, tokens);
  for (size_t n = 0; n < lines.size(); ++n) tokenizer.Line(static_cast<long>(n), lines[n]);
}

bool IsMessageText(const AnswerContext& context) {
  for (const Mention* mention : context.analysis.index->InFile(context.file)) {
    // The first mention decides for the whole file: it is message text if that mention defines a
    // message. A file without mentions falls through and is treated as game source.
    return mention->key.symbol == SourceSymbol::Message && mention->definition;
  }
  return false;
}

// The severity goes out as the enumeration's own number, so its values have to keep to LSP's
// numbering. Both ends of the range lie on the finding's line.
Json Diagnostic(const AnswerContext& context, const Finding& finding) {
  Json diagnostic = {{"range", context.RangeOf(finding.file, finding.range.line,
                                               finding.range.column, finding.range.endColumn)},
                     {"severity", static_cast<int>(finding.severity)},
                     {"source", finding.source},
                     {"message", finding.message}};
  return diagnostic;
}

}  // namespace

// If the file or the line is not known, the byte column is passed on unconverted, so a position
// comes back in every case.
Json AnswerContext::Position(const std::string& name, long line, long column) const {
  const std::vector<std::string>* lines = analysis.Lines(name);
  long character = column;
  if (lines != nullptr && line >= 0 && static_cast<size_t>(line) < lines->size()) {
    character = ClientColumn((*lines)[static_cast<size_t>(line)], column, encoding);
  }
  return {{"line", line}, {"character", character}};
}

// Both ends use the same line, so a range built here cannot run over several lines.
Json AnswerContext::RangeOf(const std::string& name, long line, long column, long endColumn) const {
  return {{"start", Position(name, line, column)}, {"end", Position(name, line, endColumn)}};
}

Json AnswerContext::LocationOf(const Mention& mention) const {
  const std::string& name = FileName(*this, mention.place.file);
  return {{"uri", uriOf(name)},
          {"range", RangeOf(name, mention.place.line, mention.place.column,
                            mention.place.column + mention.place.length)}};
}

// The reverse of Position, for the file asked about only. A line that does not exist gives column
// 0.
long AnswerContext::ByteColumnAt(long line, long clientColumn) const {
  const std::vector<std::string>* lines = Lines();
  if (lines == nullptr || line < 0 || static_cast<size_t>(line) >= lines->size()) return 0;
  return ByteColumn((*lines)[static_cast<size_t>(line)], clientColumn, encoding);
}

// Expects a byte column, so a client's column has to go through ByteColumnAt first. A null result
// is LSP's way to say there is nothing to show.
Json Hover(const AnswerContext& context, long line, long column) {
  const std::vector<std::string>* lines = context.Lines();
  if (lines == nullptr || line < 0 || static_cast<size_t>(line) >= lines->size()) return nullptr;
  const SourceIndex& index = *context.analysis.index;
  std::string text;
  Json range;
  // A mention takes precedence over a keyword. If it has no description the answer is null; the
  // keyword help is not tried after it.
  if (const Mention* mention = index.At(context.file, line, column)) {
    text = Describe(context, mention->key);
    range = context.RangeOf(context.path, line, mention->place.column,
                            mention->place.column + mention->place.length);
  } else {
    auto [start, token] = TokenAt((*lines)[static_cast<size_t>(line)], column);
    KeywordKind kind = KeywordKind::Statement;
    std::string upper = Upper(token);
    // Keywords depend on the section, so the same word can have help in one section and none in
    // another. The range uses the token as written, which is as long as its upper-cased form.
    if (FindKeyword(index.SectionAt(context.file, line), upper, kind)) {
      text = context.help.About(upper);
      range = context.RangeOf(context.path, line, start, start + static_cast<long>(token.size()));
    }
  }
  if (text.empty()) return nullptr;
  Json hover = {{"contents", {{"kind", "markdown"}, {"value", text}}}};
  if (!range.is_null()) hover["range"] = range;
  return hover;
}

// Null stands both for nothing under the cursor and for a symbol that has no definition. A symbol
// defined in several places yields all the places the index returns.
Json Definition(const AnswerContext& context, long line, long column) {
  const Mention* mention = context.analysis.index->At(context.file, line, column);
  if (mention == nullptr) return nullptr;
  std::vector<const Mention*> found = context.analysis.index->Definitions(mention->key);
  if (found.empty()) return nullptr;
  return Locations(context, found);
}

Json References(const AnswerContext& context, long line, long column, bool withDeclaration) {
  const Mention* mention = context.analysis.index->At(context.file, line, column);
  // Unlike Definition this gives an empty list, not null, when the cursor is on nothing.
  if (mention == nullptr) return Json::array();
  std::vector<const Mention*> found = context.analysis.index->References(mention->key);
  // Definitions are part of what is searched, so they are taken out here when the client does not
  // want them. This changes the local list of pointers, not the index.
  if (!withDeclaration) {
    std::erase_if(found, [](const Mention* each) { return each->definition; });
  }
  return Locations(context, found);
}

namespace {

// The tokens of `text` before the word being typed; a ";" starts them again.
std::vector<std::string> TokensBefore(const std::string& text) {
  // The last word is dropped because it is still being typed: "NODE=" and "NODE=1" both give
  // "NODE" and "=", while "NODE=1 " also gives "1".
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (!IsTokenEnd(c)) {
      current.push_back(c);
      continue;
    }
    if (!current.empty()) tokens.push_back(current);
    current.clear();
    // The equals sign is the one separator kept as a token, since Completion recognises an
    // assignment by it.
    if (c == '=') tokens.emplace_back("=");
    // Clearing comes after the word before the semicolon was stored, so that word goes too and
    // "A=1;B" leaves no tokens.
    if (c == ';') tokens.clear();
  }
  return tokens;
}

void AddSectionNameCompletions(Json& items) {
  for (int s = keywords::SectionNames.first; s <= keywords::SectionNames.last; ++s) {
    std::string_view name = keywords::SectionNames.Name(s);
    // A number in the range can have an empty name, which would make a blank entry in the list.
    if (!name.empty()) items.push_back(CompletionItem(std::string(name), kCompletionKeyword));
  }
}

void AddKeywordCompletions(const AnswerContext& context, int section, Json& items) {
  for (const Keyword& keyword : SectionKeywords(section)) {
    items.push_back(CompletionItem(keyword.name, CompletionKind(keyword.kind)));
  }
  // In the menu section the game's own words are offered after the keywords; other sections stop
  // here.
  if (section != kMenuSection) return;
  for (const inspector::WordEntry& word : Game(context).words) {
    items.push_back(
        CompletionItem(word.word, kCompletionValue, "value " + std::to_string(word.value)));
  }
}

}  // namespace

Json Completion(const AnswerContext& context, long line, long column) {
  Json items = Json::array();
  const std::vector<std::string>* lines = context.Lines();
  if (lines == nullptr || line < 0 || static_cast<size_t>(line) >= lines->size()) {
    // Saying the list is complete lets the client filter it as typing goes on, so the word begun
    // under the cursor is not used to narrow it here.
    return {{"isIncomplete", false}, {"items", items}};
  }
  const std::string& text = (*lines)[static_cast<size_t>(line)];
  std::vector<std::string> tokens =
      TokensBefore(Upper(text.substr(0, std::min(static_cast<size_t>(column), text.size()))));
  int section = context.analysis.index->SectionAt(context.file, line);
  if (!tokens.empty() && tokens.back() == keywords::kDefine) {
    AddSectionNameCompletions(items);
  } else if (tokens.size() >= 2 && tokens.back() == "=") {
    const std::string& option = tokens[tokens.size() - 2];
    // An option can take both records of the game and fixed words, so both lists are added, the
    // records first.
    AddValueCompletions(context, AssignmentTarget(section, option), items);
    for (const std::string& value : KeywordValues(section, option)) {
      items.push_back(CompletionItem(value, kCompletionEnumMember));
    }
  } else {
    AddKeywordCompletions(context, section, items);
  }
  return {{"isIncomplete", false}, {"items", items}};
}

Json DocumentSymbols(const AnswerContext& context) {
  Json symbols = Json::array();
  Json* section = nullptr;
  for (const Mention* mention : context.analysis.index->InFile(context.file)) {
    if (!IsOutlined(*mention)) continue;
    const Place& place = mention->place;
    const std::vector<std::string>* lines = context.Lines();
    // The range covers the whole line and the selection range just the mention, because LSP wants
    // the second inside the first. Without the line's text the mention's end serves for both.
    long end = lines != nullptr && static_cast<size_t>(place.line) < lines->size()
                   ? static_cast<long>((*lines)[static_cast<size_t>(place.line)].size())
                   : place.column + place.length;
    Json symbol = {{"name", SymbolName(context, *mention)},
                   {"kind", SymbolKind(mention->key.symbol)},
                   {"range", context.RangeOf(context.path, place.line, 0, end)},
                   {"selectionRange", context.RangeOf(context.path, place.line, place.column,
                                                      place.column + place.length)}};
    if (mention->key.symbol == SourceSymbol::Section) {
      symbol["children"] = Json::array();
      symbols.push_back(std::move(symbol));
      // Points into the array, whose elements can move when it grows. The pointer holds because,
      // once it is set, the top level grows by sections alone, and each of those sets it anew.
      section = &symbols.back();
      continue;
    }
    // Definitions ahead of any section stay at the top level. Later ones go under the latest
    // section, whose end is moved to theirs so that it encloses them; that end is copied before
    // the symbol is moved away.
    if (section == nullptr) {
      symbols.push_back(std::move(symbol));
      continue;
    }
    (*section)["range"]["end"] = symbol["range"]["end"];
    (*section)["children"].push_back(std::move(symbol));
  }
  return symbols;
}

Json SemanticTokens(const AnswerContext& context) {
  const std::vector<std::string>* lines = context.Lines();
  // A file the analysis has no text for gets an empty token list, not null.
  if (lines == nullptr) return {{"data", Json::array()}};
  TokenEncoder tokens(context, *lines);
  if (IsMessageText(context)) {
    MessageTextTokens(*lines, tokens);
  } else {
    SourceTokens(context, *lines, tokens);
  }
  return tokens.Result();
}

// Tokens carry numbers only, so the names must stay in the order of TokenType and of the modifier
// bits: kNumber is 3, and "number" stands at index 3.
Json SemanticTokensLegend() {
  return {{"tokenTypes",
           {"keyword", "property", "enumMember", "number", "variable", "comment", "string"}},
          {"tokenModifiers", {"declaration"}}};
}

Json CodeActions(const AnswerContext& context, long first, long last) {
  Json actions = Json::array();
  for (const Finding& finding : context.analysis.findings) {
    // Both line bounds are included, and the finding's starting line is what is compared with
    // them.
    if (finding.file != context.path || finding.range.line < first || finding.range.line > last) {
      continue;
    }
    // Each fix becomes an action of its own. The edit goes under the URI of the fix's file, which
    // may differ from the file with the finding, and the finding is attached so that the client
    // can link the two.
    for (const Fix& fix : finding.fixes) {
      Json edit = {{"range", context.RangeOf(fix.file, fix.range.line, fix.range.column,
                                             fix.range.endColumn)},
                   {"newText", fix.newText}};
      actions.push_back({{"title", fix.title},
                         {"kind", "quickfix"},
                         {"diagnostics", {Diagnostic(context, finding)}},
                         {"edit", {{"changes", {{context.uriOf(fix.file), {edit}}}}}}});
    }
  }
  return actions;
}

// Adds to the list it is given and does not clear it, so the results of several games can be
// gathered in one list.
void AddWorkspaceSymbols(const AnswerContext& context, const std::string& query, Json& symbols) {
  std::string wanted = Upper(query);
  for (const Mention& mention : context.analysis.index->mentions()) {
    if (!IsOutlined(mention) || mention.key.symbol == SourceSymbol::Section) continue;
    std::string name = SymbolName(context, mention);
    // The search runs over the outline name, number and title included, so "node 12" finds node 12
    // but also node 120. An empty query matches everything.
    if (!wanted.empty() && Upper(name).find(wanted) == std::string::npos) continue;
    symbols.push_back({{"name", name},
                       {"kind", SymbolKind(mention.key.symbol)},
                       {"location", context.LocationOf(mention)},
                       {"containerName", mention.section >= 0 ? SectionName(mention.section)
                                                              : std::string("message text")}});
  }
}

std::vector<std::pair<std::string, Json>> DiagnosticsByFile(const AnswerContext& context) {
  std::vector<std::pair<std::string, Json>> files;
  // Finds the file's list or adds an empty one at the end. The reference holds until the next
  // call, since adding a file can move the others, so use it at once and do not store it.
  auto entry = [&](const std::string& file) -> Json& {
    for (auto& [name, diagnostics] : files) {
      if (name == file) return diagnostics;
    }
    files.emplace_back(file, Json::array());
    return files.back().second;
  };
  // The files read are entered before the findings, because sending a client an empty list is what
  // clears the diagnostics it showed earlier. A finding in some other file adds an entry after
  // these.
  for (const std::string& file : context.analysis.FilesRead()) entry(file);
  for (const Finding& finding : context.analysis.findings) {
    entry(finding.file).push_back(Diagnostic(context, finding));
  }
  return files;
}

}  // namespace zyk::lsp
