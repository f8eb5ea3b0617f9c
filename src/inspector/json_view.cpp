/*
 * Turns a decoded game, or the difference between two, into one JSON document. The entry points at
 * the end create a JsonWriter and call the Write... functions, each of which emits one object or
 * array in key order straight into the writer's buffer. The writer tracks only whether a comma is
 * due, so callers must pair every opening with its closing and follow every key with exactly one
 * value. Given a sink, the buffer is emptied as containers close and Finish hands over the rest;
 * without one, Take returns the whole text.
 */
#include "inspector/json_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <span>

#include "inspector/consistency_check.h"
#include "inspector/data_file_diff.h"
#include "inspector/item_chains.h"
#include "inspector/record_names.h"
#include "inspector/spell_check.h"
#include "util/keyword_tables.h"
#include "util/utf8_encoder.h"

namespace zyk::inspector {
namespace {

// Writes the document as it goes, so that a full-size game needs no document tree in memory;
// JsonQuoted escapes every text.
class JsonWriter {
 public:
  // Without a sink the document collects in memory (Take); with one it is written to it in
  // blocks as it grows.
  explicit JsonWriter(TextSink* sink = nullptr) : sink_(sink) { Grow(2 * kBlock); }
  // Not copied: it points into its own buffer.
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // The writer keeps no stack of open containers: the caller pairs each Begin with the End of the
  // same kind, in nesting order.
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A key of the current object; the next value belongs to it.
  void Key(std::string_view key) {
    // Four bytes beyond the key: a possible comma, two quotes and the colon. The key is copied
    // without escaping, so it must be plain text with no quote, backslash or control character.
    char* to = Room(key.size() + 4);
    to = Separate(to);
    *to++ = '"';
    to = std::copy(key.begin(), key.end(), to);
    *to++ = '"';
    *to++ = ':';
    Advance(to);
    comma_ = false;  // its value follows the colon
  }

  // Room for 24 covers a comma and the longest int64_t, which is 20 characters with its sign, so
  // the 22 offered to to_chars cannot run out.
  void Number(int64_t value) {
    char* to = Separate(Room(24));
    // Over half the numbers of a game are one digit (exits, unset words): no conversion.
    if (value >= 0 && value <= 9) {
      *to++ = static_cast<char>('0' + value);
      Advance(to);
      return;
    }
    Advance(std::to_chars(to, to + 22, value).ptr);
  }
  // Like a number, the literal goes out unquoted through Raw, which also places the comma.
  void Bool(bool value) { Raw(value ? "true" : "false"); }
  // 8-bit text, read as Latin-1: plain printable ASCII is copied, anything else is encoded
  // and escaped.
  void Text(std::string_view bytes) {
    if (!NeedsNoEscape(bytes)) {
      // Encoding must come before quoting: JsonQuoted passes bytes from 0x80 up unchanged, so they
      // have to be UTF-8 by then. Its result already has its quotes, hence Raw.
      Raw(JsonQuoted(Utf8Encoder::Plain().Encode(bytes)));
      return;
    }
    char* to = Separate(Room(bytes.size() + 3));
    *to++ = '"';
    to = std::copy(bytes.begin(), bytes.end(), to);
    *to++ = '"';
    Advance(to);
  }

  // Lines of 8-bit text joined with "\n", as one text.
  void Lines(std::span<const std::string_view> lines) {
    bool plain = true;
    // Starts at 2 for the quotes; each line then adds its size and 2 for the escaped line break.
    // The last line needs no break, so this is an upper bound: "AB" and "C" count 2 + 4 + 3 = 9,
    // while "AB\nC" in its quotes takes 7. No lines at all give an empty text.
    size_t length = 2;
    for (std::string_view line : lines) {
      plain = plain && NeedsNoEscape(line);
      length += line.size() + 2;
    }
    // One line that needs escaping sends the whole message the slow way: the lines are joined with
    // real newline characters, which JsonQuoted then turns into the same two-character escape the
    // fast path writes itself.
    if (!plain) {
      std::string joined;
      for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) joined += '\n';
        joined.append(lines[k]);
      }
      Text(joined);
      return;
    }
    char* to = Separate(Room(length + 1));
    *to++ = '"';
    for (size_t k = 0; k < lines.size(); ++k) {
      if (k > 0) *to++ = '\\', *to++ = 'n';
      to = std::copy(lines[k].begin(), lines[k].end(), to);
    }
    *to++ = '"';
    Advance(to);
  }

  // Numbers and flags share a name, so a plain int argument would be ambiguous between int64_t and
  // bool; that is why callers write int64_t{...}. The braces also refuse a narrowing conversion at
  // compile time.
  void Field(std::string_view key, int64_t value) { Key(key), Number(value); }
  void Field(std::string_view key, bool value) { Key(key), Bool(value); }
  // Named apart from Field because a string literal passed there would convert to bool in
  // preference to a string_view, and be written as true.
  void TextField(std::string_view key, std::string_view bytes) { Key(key), Text(bytes); }

  // Takes anything a range-for can walk whose elements convert to int64_t, such as a vector of
  // item numbers or a fixed array. An empty one gives [].
  template <typename Numbers>
  void NumberList(const Numbers& numbers) {
    BeginArray();
    for (auto number : numbers) Number(number);
    EndArray();
  }
  void TextList(const std::vector<std::string>& texts) {
    BeginArray();
    for (const std::string& text : texts) Text(text);
    EndArray();
  }

  // For a writer without a sink: with one, the blocks already handed over are no longer in the
  // buffer.
  std::string Take() { return std::string(buffer_.data(), used_); }
  // Writes what is left to the sink, and a line end.
  void Finish() {
    // Must be the last call on a writer with a sink. Close hands over full blocks only and there
    // is no destructor to write the remainder, so without this call the end of the document would
    // be lost.
    if (sink_ != nullptr) sink_->WriteLine(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 private:
  // Printable ASCII but the quote and the backslash. A table and a loop without an early
  // exit, because the texts of a full-size game are megabytes and almost all plain.
  static bool NeedsNoEscape(std::string_view bytes) {
    static constexpr std::array<uint8_t, 256> kPlain = [] {
      // Starts as all zeros, so control characters, 0x7F and everything above stay marked as
      // needing the slow path.
      std::array<uint8_t, 256> plain{};
      for (int c = ' '; c <= '~'; ++c) plain[static_cast<size_t>(c)] = 1;
      plain['"'] = 0;
      plain['\\'] = 0;
      return plain;
    }();
    // Stays 1 only while every byte looked up is 1; a single 0 clears it for good. An empty text
    // leaves it at 1 and counts as plain.
    uint8_t all = 1;
    for (char c : bytes) all &= kPlain[static_cast<uint8_t>(c)];
    return all != 0;
  }

  // Room for `bytes` more bytes (a separator included); returns where they go. The start
  // and size of the buffer are kept at hand: this is asked for every element.
  char* Room(size_t bytes) {
    // Growing may move the bytes, which invalidates a pointer from an earlier call. Callers
    // therefore ask once for the worst case of a whole element, write it, and then call Advance.
    if (used_ + bytes > size_) Grow(bytes);
    return data_ + used_;
  }
  // At least doubles, so that repeated growth stays cheap; the other bound serves an element too
  // big even for that. data_ and size_ must be refreshed here, as resize may move the buffer.
  void Grow(size_t bytes) {
    buffer_.resize(std::max(2 * buffer_.size(), used_ + bytes));
    data_ = buffer_.data();
    size_ = buffer_.size();
  }
  // Takes the position just past the last byte written, not a count. Until it is called, what was
  // written through Room's pointer is not part of the document.
  void Advance(const char* to) { used_ = static_cast<size_t>(to - data_); }
  // For text that is already valid JSON: it is copied as it stands, with only the comma added
  // before it.
  void Raw(std::string_view text) {
    char* to = Separate(Room(text.size() + 1));
    Advance(std::copy(text.begin(), text.end(), to));
  }

  // Separate runs first, for the comma that the container itself may need inside its parent;
  // clearing the flag afterwards is for its own first element.
  void Open(char bracket) {
    char* to = Separate(Room(2));
    *to++ = bracket;
    Advance(to);
    comma_ = false;
  }
  // No Separate here, since a comma before a closing bracket is not valid JSON.
  void Close(char bracket) {
    *Room(1) = bracket;
    ++used_;
    comma_ = true;  // the container is an element of the one around it
    // Output leaves only when a container closes, so the buffer may grow past a block while a long
    // list is being written. comma_ is left alone: the next element still needs its comma,
    // although the text before it has gone.
    if (sink_ != nullptr && used_ >= kBlock) {
      sink_->Write(std::string_view(buffer_.data(), used_));
      used_ = 0;
    }
  }
  // The comma before every element but the first of its container, at `to`: one flag is
  // enough, as opening a container or writing a key clears it and every element sets it.
  char* Separate(char* to) {
    // For [1,2]: opening clears the flag, 1 goes out bare and sets it, 2 gets its comma, and
    // closing sets it again for whatever follows the array.
    if (comma_) *to++ = ',';
    comma_ = true;
    return to;
  }

  // 65536 bytes. The constructor asks for twice that, which leaves a block's worth of space for
  // what is written between reaching the threshold and the next closing bracket.
  static constexpr size_t kBlock = 1 << 16;

  // Not owned: it must outlive the writer. Null means that the document collects in the buffer.
  TextSink* sink_;
  std::vector<char> buffer_;
  char* data_ = nullptr;  // buffer_'s bytes
  size_t size_ = 0;       // and their number
  // Bytes written but not yet handed to the sink; the next element starts at data_ + used_.
  size_t used_ = 0;
  bool comma_ = false;  // the next element is not the first of its container
};

void WriteSegments(JsonWriter& json, const GameData& game) {
  json.BeginArray();
  for (const Segment& segment : game.segments) {
    json.BeginObject();
    json.TextField("name", segment.name);
    json.Field("offset", segment.offset);
    json.Field("size", segment.size);
    json.Field("record_size", int64_t{segment.recordBytes});
    json.Field("records", segment.records);
    json.TextField("given_by", segment.fields);
    json.Field("complete", segment.complete);
    json.EndObject();
  }
  json.EndArray();
}

// The table of fields supplies both the key and the member to read, so the keys and their order
// here follow header_field::kAll.
void WriteHeader(JsonWriter& json, const DataFileHeader& header) {
  json.BeginObject();
  for (const HeaderField& field : header_field::kAll) {
    json.Field(field.name, int64_t{header.*field.member});
  }
  json.EndObject();
}

// Named values come first, some as texts, then the scoring and words lists as bare numbers.
void WriteParameters(JsonWriter& json, const GameParameters& parameters) {
  using namespace parameter_word;
  json.BeginObject();
  json.TextField("prompt", parameters.Prompt());
  json.Key("switches");
  json.TextList(ParameterSwitchNames(parameters.Switches()));
  json.Field("status_line", parameters.StatusLine());
  json.Field("time", int64_t{parameters.Word(kTime)});
  json.Field("day", int64_t{parameters.Word(kDay)});
  json.TextField("season", SeasonName(parameters.Word(kSeason)));
  json.TextField("weather", WeatherName(parameters.Word(kWeather)));
  json.Field("highest_node", int64_t{parameters.Word(parameter_word::kHighestNode)});
  json.Field("highest_item_defined", int64_t{parameters.Word(kHighestItemDefined)});
  json.Field("deaths", int64_t{parameters.Word(kDeaths)});
  json.Field("items", int64_t{parameters.Word(kItems)});
  json.Field("stack", int64_t{parameters.Word(kStack)});
  json.Field("interval", int64_t{parameters.Word(kInterval)});
  json.Key("scoring");
  json.NumberList(parameters.scoring);
  json.Key("words");
  json.NumberList(parameters.words);
  json.EndObject();
}

// The keys of the exits and P-exits, d = 1..12.
constexpr std::array<std::string_view, kDirections + 1> kExitKeys = {
    "", "N", "S", "E", "W", "U", "D", "NE", "NW", "SE", "SW", "EN", "EX"};
// In the order of kExitKeys. Entry 0 is a filler in both, so that the direction, counted from 1,
// is the index: 7 gives NE here and PNE there, with the P in front.
constexpr std::array<std::string_view, kDirections + 1> kPExitKeys = {
    "", "PN", "PS", "PE", "PW", "PU", "PD", "PNE", "PNW", "PSE", "PSW", "PEN", "PEX"};

// Exits are written for all directions, including unset ones, so every node has the same keys; the
// starred lists name just the directions that carry a star, by the same keys.
void WriteNode(JsonWriter& json, const GameData& game, const NodeRecord& node) {
  json.BeginObject();
  json.Field("number", int64_t{node.number});
  json.Field("default", node.isDefault);
  json.Key("flags");
  json.TextList(NodeFlagNames(node));
  json.Key("attributes");
  json.BeginObject();
  for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
    json.Field(keywords::NodeAttributeNames.Name(a), int64_t{node.Word(NodeAttributeWord(a))});
  }
  json.EndObject();
  json.Key("exits");
  json.BeginObject();
  for (int d = 1; d <= kDirections; ++d)
    json.Field(kExitKeys[static_cast<size_t>(d)], int64_t{node.Exit(d)});
  json.EndObject();
  json.Key("starred_exits");
  json.BeginArray();
  for (int d = 1; d <= kDirections; ++d) {
    if (node.ExitStarred(d)) json.Text(kExitKeys[static_cast<size_t>(d)]);
  }
  json.EndArray();
  json.Key("pexits");
  json.BeginObject();
  for (int d = 1; d <= kDirections; ++d)
    json.Field(kPExitKeys[static_cast<size_t>(d)], int64_t{node.PExit(d)});
  json.EndObject();
  json.Key("starred_pexits");
  json.BeginArray();
  for (int d = 1; d <= kDirections; ++d) {
    if (node.PExitStarred(d)) json.Text(kPExitKeys[static_cast<size_t>(d)]);
  }
  json.EndArray();
  json.Key("items");
  // Only the items are written, not how the walk ended. A chain 5, 9 and back to 5 gives [5,9],
  // and one that leaves the table gives the items before the bad link.
  json.NumberList(NodeItems(game, node).items);
  json.Key("messages");
  json.NumberList(std::array<int16_t, 2>{node.Message(0), node.Message(1)});
  json.EndObject();
}

// The readings of one attribute: its record word, source name, number and value name.
void WriteReadings(JsonWriter& json, const std::vector<AttributeReading>& readings) {
  json.BeginArray();
  for (const AttributeReading& reading : readings) {
    json.BeginObject();
    json.Field("word", int64_t{reading.word});
    json.TextField("name", reading.name);
    json.Field("value", int64_t{reading.value});
    // The key is left out when the value has no name, so readers of the JSON must treat it as
    // optional.
    if (!reading.valueName.empty()) json.TextField("value_name", reading.valueName);
    json.EndObject();
  }
  json.EndArray();
}

void WriteItem(JsonWriter& json, const GameData& game, const ItemRecord& item) {
  json.BeginObject();
  json.Field("number", int64_t{item.number});
  json.TextField("name", item.name);
  json.Field("location", int64_t{item.Location()});
  json.Field("pointer", int64_t{item.Pointer()});
  json.Field("next_item", int64_t{item.NextItem()});
  json.Field("spare", item.spare);
  json.Field("player", item.IsPlayer());
  json.Key("flags");
  json.TextList(ItemFlagNames(item));
  // Used for two parallel arrays: the entry at a given position in "attributes" is the text of the
  // readings at the same position in "readings".
  std::vector<std::vector<AttributeReading>> attributes = ItemAttributeReadings(item);
  json.Key("attributes");
  json.BeginArray();
  for (const auto& readings : attributes) json.Text(AttributeText(readings));
  json.EndArray();
  json.Key("readings");
  json.BeginArray();
  for (const auto& readings : attributes) WriteReadings(json, readings);
  json.EndArray();
  json.Key("related");
  json.BeginObject();
  for (size_t r = 0; r < kRelations.size(); ++r) {
    // Skipping here saves a walk and changes nothing in the output, as WalkChain returns no items
    // for a first link of 0 or below.
    if (item.Word(kRelations[r].listHead) <= 0) continue;  // no list: most items, most relations
    Chain chain = RelatedItems(game, item, r);
    // A list head above 0 can still give nothing, when it names a number without a record or a
    // spare one. The test has to come before Key, because a key once written must get a value.
    if (chain.items.empty()) continue;
    json.Key(kRelations[r].name);
    json.NumberList(chain.items);
  }
  json.EndObject();
  if (int description = item.DescriptionMessage(); description > 0) {
    json.Field("description_message", int64_t{description});
  }
  json.EndObject();
}

void WriteWords(JsonWriter& json, const GameData& game) {
  json.BeginArray();
  for (const WordEntry& entry : game.words) {
    json.BeginObject();
    json.TextField("word", entry.word);
    json.Field("value", int64_t{entry.value});
    json.Field("bits", int64_t{entry.bits});
    json.Key("modifiers");
    // The modifier names are derived from the same bits that are written as a number just above.
    json.TextList(WordModifierNames(entry.bits));
    json.Field("record", int64_t{entry.record});
    json.EndObject();
  }
  json.EndArray();
}

void WriteMessages(JsonWriter& json, const GameData& game) {
  json.BeginArray();
  for (const Message& message : game.messages) {
    json.BeginObject();
    json.Field("number", int64_t{message.number});
    json.Key("text");
    json.Lines(message.lines);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

// The short escapes where JSON has one, else \u00XX for a control character.
std::string JsonQuoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\b': quoted += "\\b"; break;
      case '\f': quoted += "\\f"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
        // as a control character and index kHex out of range.
        if (static_cast<unsigned char>(c) < 0x20) {
          quoted += "\\u00";
          quoted += kHex[static_cast<unsigned char>(c) >> 4];
          quoted += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

namespace {

void WriteSpelling(JsonWriter& json, const std::vector<SpellingFinding>& findings) {
  // Indexed by the numeric value of SpellingFinding::Place, so the order must match that enum, and
  // a new place needs an entry here.
  static constexpr const char* kPlaces[] = {"message", "item", "prompt"};
  json.BeginArray();
  for (const SpellingFinding& finding : findings) {
    json.BeginObject();
    json.TextField("place", kPlaces[static_cast<size_t>(finding.place)]);
    // Keys that do not apply are left out: a prompt finding has no number, and only a message
    // finding has a line.
    if (finding.place != SpellingFinding::Place::kPrompt)
      json.Field("number", int64_t{finding.number});
    if (finding.place == SpellingFinding::Place::kMessage)
      json.Field("line", int64_t{finding.line});
    json.Field("column", int64_t{finding.column});
    json.TextField("word", finding.word);
    json.Key("suggestions");
    json.TextList(finding.suggestions);
    json.EndObject();
  }
  json.EndArray();
}

void WriteRecordChange(JsonWriter& json, const RecordChange& record) {
  json.BeginObject();
  json.TextField("kind", record.kind);
  json.TextField("key", record.key);
  json.TextField("change", ChangeName(record.change));
  json.TextField("label", record.label);
  json.Key("fields");
  json.BeginArray();
  for (const FieldChange& field : record.fields) {
    json.BeginObject();
    json.TextField("field", field.field);
    json.TextField("old", field.before);
    json.TextField("new", field.after);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteMessageChange(JsonWriter& json, const MessageChange& message) {
  json.BeginObject();
  json.Field("number", int64_t{message.number});
  json.TextField("change", ChangeName(message.change));
  json.Key("lines");
  json.BeginArray();
  for (const LineChange& line : message.lines) {
    json.BeginObject();
    json.Field("line", int64_t{line.line});
    // A side without the line has no key at all, which keeps it distinct from an empty line,
    // written as an empty text. A changed line present on both sides carries both keys.
    if (line.before) json.TextField("old", line.oldText);
    if (line.after) json.TextField("new", line.newText);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// Shared by JsonDocument and WriteJson, so both give the same keys in the same order. The writer
// only appends, so the order of the calls is the order of the document.
void WriteDocument(JsonWriter& json, const GameData& game,
                   const std::vector<SpellingFinding>* spelling) {
  json.BeginObject();
  json.Field("file_size", game.fileSize);
  json.Field("data_file", game.isDataFile);
  json.Field("scrambled", game.scrambled);
  json.Key("segments");
  WriteSegments(json, game);
  json.Key("header");
  WriteHeader(json, game.header);
  json.Key("parameters");
  WriteParameters(json, game.parameters);
  json.Key("nodes");
  json.BeginArray();
  for (const NodeRecord& node : game.nodes) WriteNode(json, game, node);
  json.EndArray();
  json.Key("words");
  WriteWords(json, game);
  json.Key("items");
  json.BeginArray();
  for (const ItemRecord& item : game.items) WriteItem(json, game, item);
  json.EndArray();
  json.Key("players");
  json.NumberList(Players(game).items);
  json.Key("menu");
  json.BeginArray();
  for (const MenuEntry& entry : game.menu) json.NumberList(entry.values);
  json.EndArray();
  json.Key("messages");
  WriteMessages(json, game);
  json.Field("first_text_record", game.firstTextRecord);
  json.Key("problems");
  // The consistency check runs here, as part of writing; its findings are plain texts, and a game
  // with none gives an empty list.
  json.TextList(CheckDataFile(game));
  // Null leaves the key out, while an empty list of findings is written as []; the two cases stay
  // distinguishable for the reader.
  if (spelling != nullptr) {
    json.Key("spelling");
    WriteSpelling(json, *spelling);
  }
  json.EndObject();
}

}  // namespace

// With no sink, Close never empties the buffer, so Take has the whole document. Unlike WriteJson's
// output, it does not end with a line end.
std::string JsonDocument(const GameData& game) {
  JsonWriter json;
  WriteDocument(json, game, nullptr);
  return json.Take();
}

void WriteJson(TextSink& out, const GameData& game, const std::vector<SpellingFinding>* spelling) {
  JsonWriter json(&out);
  WriteDocument(json, game, spelling);
  json.Finish();
}

// Writes its own top-level object instead of using WriteDocument. Here "messages" holds changes,
// not texts, and both lists are written even when empty; "spelling" follows the same null rule as
// in a game's document.
void WriteDiffJson(TextSink& out, const DiffNames& names, const GameDiff& diff,
                   const std::vector<SpellingFinding>* spelling) {
  JsonWriter json(&out);
  json.BeginObject();
  json.TextField("old", names.old);
  json.TextField("new", names.now);
  json.Field("equal", diff.Equal());
  json.Key("changes");
  json.BeginArray();
  for (const RecordChange& record : diff.records) WriteRecordChange(json, record);
  json.EndArray();
  json.Key("messages");
  json.BeginArray();
  for (const MessageChange& message : diff.messages) WriteMessageChange(json, message);
  json.EndArray();
  if (spelling != nullptr) {
    json.Key("spelling");
    WriteSpelling(json, *spelling);
  }
  json.EndObject();
  json.Finish();
}

}  // namespace zyk::inspector
