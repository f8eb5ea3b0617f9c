#include "inspector/json_view.h"

#include <array>
#include <charconv>
#include <iterator>
#include <nlohmann/json.hpp>

#include "inspector/consistency_check.h"
#include "inspector/item_chains.h"
#include "inspector/record_names.h"
#include "util/keyword_tables.h"

namespace zyk::inspector {
namespace {

// Writes the document as it goes, so that a full-size game needs no document tree in memory;
// the library escapes every text.
class JsonWriter {
 public:
  // Without a console the document collects in memory (Take); with one it is written out in
  // blocks as it grows.
  explicit JsonWriter(Console* console = nullptr) : console_(console) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A key of the current object; the next value belongs to it.
  void Key(std::string_view key) {
    Separate();
    out_ += '"';
    out_ += key;
    out_ += "\":";
    afterKey_ = true;
  }

  void Number(int64_t value) {
    Separate();
    char digits[24];
    auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    out_.append(digits, end);
  }
  void Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
  }
  // 8-bit text, read as Latin-1. Plain printable ASCII needs no escape and is copied.
  void Text(std::string_view bytes) {
    Separate();
    if (NeedsNoEscape(bytes)) {
      out_ += '"';
      out_ += bytes;
      out_ += '"';
      return;
    }
    out_ += nlohmann::json(Latin1ToUtf8(bytes)).dump();
  }

  void Field(std::string_view key, int64_t value) { Key(key), Number(value); }
  void Field(std::string_view key, bool value) { Key(key), Bool(value); }
  void TextField(std::string_view key, std::string_view bytes) { Key(key), Text(bytes); }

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

  std::string Take() { return std::move(out_); }
  // Writes what is left to the console.
  void Finish() {
    if (console_ != nullptr) console_->WriteLine(out_);
    out_.clear();
  }

 private:
  static bool NeedsNoEscape(std::string_view bytes) {
    for (char c : bytes) {
      if (c < ' ' || c > '~' || c == '"' || c == '\\') return false;
    }
    return true;
  }

  void Open(char bracket) {
    Separate();
    out_ += bracket;
    first_.push_back(true);
  }
  void Close(char bracket) {
    out_ += bracket;
    first_.pop_back();
    if (console_ != nullptr && out_.size() >= kBlock) {
      console_->Write(out_);
      out_.clear();
    }
  }
  // The comma before every element but the first of its container.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }

  static constexpr size_t kBlock = 1 << 16;

  Console* console_;
  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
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

void WriteHeader(JsonWriter& json, const DataFileHeader& header) {
  json.BeginObject();
  json.Field("NodesSizeHigh", int64_t{header.NodesSizeHigh()});
  json.Field("ItemRecordCount", int64_t{header.ItemRecordCount()});
  json.Field("WordsSize", int64_t{header.WordsSize()});
  json.Field("NamesSize", int64_t{header.NamesSize()});
  json.Field("MenuSize", int64_t{header.MenuSize()});
  json.Field("ItemsFill", int64_t{header.ItemsFill()});
  json.Field("IndexSize", int64_t{header.IndexSize()});
  json.Field("NodesSizeLow", int64_t{header.NodesSizeLow()});
  json.Field("TextSizeLow", int64_t{header.TextSizeLow()});
  json.Field("TextSizeHigh", int64_t{header.TextSizeHigh()});
  json.EndObject();
}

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

void WriteNode(JsonWriter& json, const GameData& game, const NodeRecord& node) {
  static constexpr int kWordOf[] = {0, 0, 4, 5, 14, 7, 8, 9, 10, 11, 16, 17, 1, 15};
  json.BeginObject();
  json.Field("number", int64_t{node.number});
  json.Field("default", node.isDefault);
  json.Key("flags");
  json.TextList(NodeFlagNames(node));
  json.Key("attributes");
  json.BeginObject();
  for (int a = 1; a <= keywords::NodeAttributeNames.last; ++a) {
    json.Field(keywords::NodeAttributeNames.Name(a), int64_t{node.Word(kWordOf[a])});
  }
  json.EndObject();
  std::vector<std::string> starred;
  std::vector<std::string> pstarred;
  json.Key("exits");
  json.BeginObject();
  for (int d = 1; d <= kDirections; ++d) {
    json.Field(DirectionName(d), int64_t{node.Exit(d)});
    if (node.ExitStarred(d)) starred.push_back(DirectionName(d));
    if (node.PExitStarred(d)) pstarred.push_back("P" + DirectionName(d));
  }
  json.EndObject();
  json.Key("starred_exits");
  json.TextList(starred);
  json.Key("pexits");
  json.BeginObject();
  for (int d = 1; d <= kDirections; ++d) json.Field("P" + DirectionName(d), int64_t{node.PExit(d)});
  json.EndObject();
  json.Key("starred_pexits");
  json.TextList(pstarred);
  json.Key("items");
  json.NumberList(NodeItems(game, node).items);
  json.Key("messages");
  json.NumberList(std::array<int16_t, 2>{node.Message(0), node.Message(1)});
  json.EndObject();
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
  json.Key("attributes");
  json.TextList(ItemAttributeTexts(item));
  json.Key("related");
  json.BeginObject();
  for (size_t r = 0; r < kRelations.size(); ++r) {
    Chain chain = RelatedItems(game, item, r);
    if (chain.items.empty()) continue;
    json.Key(kRelations[r].name);
    json.NumberList(chain.items);
  }
  json.EndObject();
  if (int description = item.DescriptionMessage(); description > 0) {
    json.Field("description_message", int64_t{description});
  }
  json.Key("words");
  json.NumberList(item.words);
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
    json.TextField("text", message.Text());
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

namespace {

void WriteDocument(JsonWriter& json, const GameData& game) {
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
  json.TextList(CheckDataFile(game));
  json.EndObject();
}

}  // namespace

std::string JsonDocument(const GameData& game) {
  JsonWriter json;
  WriteDocument(json, game);
  return json.Take();
}

void WriteJson(Console& console, const GameData& game) {
  JsonWriter json(&console);
  WriteDocument(json, game);
  json.Finish();
}

}  // namespace zyk::inspector
