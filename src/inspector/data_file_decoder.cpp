/*
 * Turns the bytes of a game data file into a GameData and lists structural faults beside the
 * result, so that a damaged file still yields what can be read. Decoder::Run takes the header
 * first, because segment offsets are sums of its sizes, and a rejected header ends the run. Items
 * come next, since their reserved records carry the parameters that give the node count and tell
 * whether texts are scrambled. Text precedes the index, which is compared with entries worked out
 * from the text records. The accessors further down query the finished GameData, and ReadDataFile
 * loads a file's bytes.
 */
#include "inspector/data_file_decoder.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "util/little_endian.h"

namespace zyk::inspector {
namespace {

constexpr size_t kFaultsOfOneKind = 20;  // further faults of a kind are only counted

// The default node record, NODE_POINTS aside (it follows the parameter of the moment).
constexpr std::array<int16_t, 42> kDefaultNode = DefaultNodeWords(0);

int16_t SignedWord(std::string_view bytes, int64_t at) {
  return static_cast<int16_t>(WordAt(bytes, static_cast<size_t>(at)));
}

// The unsigned cast matters where char is signed: the marker byte 255 would otherwise read as -1
// and never equal 255.
uint8_t ByteAt(std::string_view bytes, int64_t at) {
  return static_cast<uint8_t>(bytes[static_cast<size_t>(at)]);
}

// Compared a block at a time with zero bytes: the fill of every text record is checked.
bool AllZero(std::string_view bytes, int64_t from, int64_t to) {
  static constexpr std::array<char, 256> kZeros{};
  // A range of 600 bytes takes three comparisons, of 256, 256 and 88 bytes. An empty range counts
  // as zero. The range itself is not checked here, so callers first compare it with FileSize() or
  // pass it through Clip().
  for (int64_t at = from; at < to; at += static_cast<int64_t>(kZeros.size())) {
    size_t count = static_cast<size_t>(std::min<int64_t>(to - at, kZeros.size()));
    if (std::memcmp(bytes.data() + at, kZeros.data(), count) != 0) return false;
  }
  return true;
}

template <size_t N>
std::array<int16_t, N> WordsAt(std::string_view bytes, int64_t at) {
  std::array<int16_t, N> words{};
  // A record inside the bytes, as every record of a whole file is, is read without a check of
  // each byte's place.
  if (at >= 0 && static_cast<uint64_t>(at) + 2 * N <= bytes.size()) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    for (size_t n = 0; n < N; ++n) {
      // Low byte first: the bytes 34 12 (hex) give 0x1234, and FF FF give -1 once narrowed to a
      // signed word.
      words[n] = static_cast<int16_t>(record[2 * n] | record[2 * n + 1] << 8);
    }
    return words;
  }
  // A record that begins before the bytes or runs past them goes word by word through WordAt
  // instead.
  for (size_t n = 0; n < N; ++n) words[n] = SignedWord(bytes, at + 2 * static_cast<int64_t>(n));
  return words;
}

// Collects the faults, keeping the first few of each kind and counting the rest.
class FaultLog {
 public:
  // Keeps a reference to the result's own fault list, so that list must outlive the log.
  explicit FaultLog(std::vector<DecodeFault>& faults) : faults_(faults) {}

  void Note(const std::string& kind, const std::string& segment, int64_t offset,
            const std::string& text) {
    // The kind is only the counting key and is not stored in the fault. With 25 faults of kind
    // "text fill", the first 20 are kept with their offsets and the count goes on to 25, from
    // which Summarise makes "5 more faults like: text fill".
    size_t& seen = seen_[kind];
    ++seen;
    if (seen <= kFaultsOfOneKind) faults_.push_back({segment, offset, text});
  }

  // One closing line per kind that had more faults than were kept.
  void Summarise() {
    // Run calls this once, as its last step; a second call would append the same lines again. The
    // map yields the kinds in alphabetical order. The empty segment name makes
    // DecodeFault::ToString print the text without a place.
    for (const auto& [kind, seen] : seen_) {
      if (seen > kFaultsOfOneKind) {
        faults_.push_back(
            {"", 0, std::to_string(seen - kFaultsOfOneKind) + " more faults like: " + kind});
      }
    }
  }

 private:
  std::vector<DecodeFault>& faults_;
  std::map<std::string, size_t> seen_;
};

// The decoding of one file: the bytes, the result and the fault log.
class Decoder {
 public:
  // Only a view of the bytes and a reference to the result are kept, so both must outlive the
  // Decoder. fileSize is set here because the bounds checks, Clip's included, go by FileSize().
  Decoder(std::string_view bytes, const DecodeOptions& options, GameData& game)
      : bytes_(bytes), options_(options), game_(game), log_(game.faults) {
    game_.fileSize = static_cast<int64_t>(bytes.size());
  }

  void Run() {
    // A rejected header leaves the segment list empty, and the later steps look segments up by
    // name, so none of them may run.
    if (!DecodeHeader()) {
      log_.Summarise();
      return;
    }
    game_.isDataFile = true;
    LayOutSegments();
    DecodeItems();
    DecodeNodes();
    DecodeWords();
    DecodeNames();
    DecodeMenu();
    DecodeText();
    DecodeIndex();
    log_.Summarise();
  }

 private:
  int64_t FileSize() const { return game_.fileSize; }
  // The part of [from, to) that lies inside the file.
  int64_t Clip(int64_t at) const { return std::clamp<int64_t>(at, 0, FileSize()); }
  // The name must be in kSegmentNames and LayOutSegments must have run, as neither is checked. The
  // references handed out stay valid because no segment is added after the layout.
  Segment& SegmentNamed(const char* name) { return game_.segments[Position(name)]; }

  static size_t Position(std::string_view name) {
    return static_cast<size_t>(std::find(kSegmentNames.begin(), kSegmentNames.end(), name) -
                               kSegmentNames.begin());
  }

  bool DecodeHeader() {
    // The size test has to come first: the zero checks below read up to kHeaderBytes without a
    // bounds test of their own.
    if (FileSize() < kHeaderBytes) {
      log_.Note("short", "Header", 0,
                "the file has " + std::to_string(FileSize()) + " bytes, fewer than the " +
                    std::to_string(kHeaderBytes) + " of the header");
      return false;
    }
    game_.header = DecodeDataFileHeader(bytes_.substr(0, kHeaderBytes));
    // The words outside kFirstAt to kEndAt serve as a signature: a single byte there that is not 0
    // rejects the file.
    bool reservedClear = AllZero(bytes_, 0, header_field::kFirstAt) &&
                         AllZero(bytes_, header_field::kEndAt, kHeaderBytes);
    if (!reservedClear) {
      log_.Note(
          "reserved", "Header", 0,
          "the words that are always 0 in a data file's header are not: not a game data file");
      return false;
    }
    const DataFileHeader& header = game_.header;
    game_.nodesEnd = header.NodesEnd();
    // The header occupies the start of the first block, so the Nodes end is at least one block:
    // 256, 512 and 768 pass, while 0 and 300 are rejected.
    if (game_.nodesEnd < kBlockBytes || game_.nodesEnd % kBlockBytes != 0) {
      log_.Note("nodes end", "Header", header_field::kNodesSizeHigh.offset,
                "NodesSizeHigh and NodesSizeLow give the Nodes end " +
                    std::to_string(game_.nodesEnd) +
                    ", which is no multiple of 256 from 256 on: not a game data file");
      return false;
    }
    // A low half that is too large is noted but does not reject the file, since the sizes can
    // still be added up and the layout tried.
    for (const HeaderField& field : {header_field::kNodesSizeLow, header_field::kTextSizeLow}) {
      uint16_t value = header.*field.member;
      if (value < kSizeSplitUnit) continue;
      log_.Note("split", "Header", static_cast<int64_t>(field.offset),
                std::string(field.name) + " " + std::to_string(value) + " is not below " +
                    std::to_string(kSizeSplitUnit));
    }
    return true;
  }

  // Adds the segment even when the file is cut before its end. `complete` records that, and the
  // decoding steps still have to stop at the end of the file themselves. A recordBytes of 0, as
  // for the index, switches the alignment check off.
  void AddSegment(const char* name, int64_t offset, int64_t size, int recordBytes,
                  const char* fields) {
    Segment segment;
    segment.name = name;
    segment.offset = offset;
    segment.size = size;
    segment.recordBytes = recordBytes;
    segment.fields = fields;
    segment.complete = offset + size <= FileSize();
    if (!segment.complete) {
      log_.Note("past end", name, offset,
                "the segment's " + std::to_string(size) + " bytes pass the end of the file (" +
                    std::to_string(FileSize()) + " bytes)");
    }
    if (recordBytes > 0 && offset % recordBytes != 0) {
      log_.Note("alignment", name, offset,
                "the segment does not start at a multiple of its record size " +
                    std::to_string(recordBytes));
    }
    game_.segments.push_back(segment);
  }

  void LayOutSegments() {
    const DataFileHeader& header = game_.header;
    // The Nodes end is counted from the start of the file, so it is also the offset of Words. From
    // there each segment starts where the one before it ends, and one wrong size shifts everything
    // behind it.
    int64_t words = game_.nodesEnd;
    int64_t items = words + header.wordsSize;
    int64_t itemRecords = header.itemRecordCount;
    int64_t names = items + kItemBytes * itemRecords + header.itemsFill;
    int64_t menu = names + header.namesSize;
    int64_t text = menu + header.menuSize;
    int64_t textSize = header.TextSize();
    int64_t index = text + textSize;
    // These calls must follow the order of kSegmentNames, because SegmentNamed uses a name's
    // position in that list as the index into game_.segments.
    AddSegment("Header", 0, kHeaderBytes, kHeaderBytes, "");
    AddSegment("Nodes", kHeaderBytes, game_.nodesEnd - kHeaderBytes, kNodeBytes,
               "NodesSizeHigh, NodesSizeLow");
    AddSegment("Words", words, header.wordsSize, kWordRecordBytes, "WordsSize");
    AddSegment("Items", items, kItemBytes * itemRecords + header.itemsFill, kItemBytes,
               "ItemRecordCount, ItemsFill");
    AddSegment("Names", names, header.namesSize, kNameBlockBytes, "NamesSize");
    AddSegment("Menu", menu, header.menuSize, kMenuBytes, "MenuSize");
    AddSegment("Text", text, textSize, kTextBytes, "TextSizeLow, TextSizeHigh");
    AddSegment("Index", index, header.indexSize, 0, "IndexSize");
    SegmentNamed("Header").records = 1;
    if (index + header.indexSize != FileSize()) {
      log_.Note("length", "Header", header_field::kNodesSizeHigh.offset,
                "the header's sizes add up to " + std::to_string(index + header.indexSize) +
                    " bytes, the file has " + std::to_string(FileSize()));
    }
    if (textSize % kTextBytes != 0) {
      log_.Note("text size", "Header", header_field::kTextSizeLow.offset,
                "TextSizeLow and TextSizeHigh give " + std::to_string(textSize) +
                    " bytes, no multiple of " + std::to_string(kTextBytes));
    }
    if (header.indexSize < kIndexBytes) {
      log_.Note("index size", "Header", header_field::kIndexSize.offset,
                "IndexSize " + std::to_string(header.indexSize) + " is smaller than the index's " +
                    std::to_string(kIndexBytes) + " bytes");
    }
    // Whole word records end at the last multiple of kWordRecordBytes. What is left of WordsSize
    // is fill that brings Items to a multiple of its record size, so it should be shorter than one
    // item record.
    CheckFill("Words", words + header.wordsSize / kWordRecordBytes * kWordRecordBytes,
              words + header.wordsSize, kItemBytes);
    CheckFill("Items", items + kItemBytes * itemRecords, names, kNameBlockBytes);
  }

  // The zero fill [from, to) must be zero bytes and shorter than `block`.
  void CheckFill(const char* segment, int64_t from, int64_t to, int block) {
    // Fill only has to reach the next multiple of `block`: with a block of 256, 255 bytes are in
    // order and 256 are a fault. The bytes are tested only as far as the file goes, so a cut file
    // is not read past its end.
    if (to - from >= block) {
      log_.Note("fill", segment, from,
                "the zero fill of " + std::to_string(to - from) + " bytes is longer than needed");
    }
    if (from < to && !AllZero(bytes_, Clip(from), Clip(to))) {
      log_.Note("fill", segment, from, "the zero fill holds bytes that are not 0");
    }
  }

  void DecodeItems() {
    Segment& segment = SegmentNamed("Items");
    int64_t count = game_.header.itemRecordCount;
    if (count < 3) {
      log_.Note("items", "Header", header_field::kItemRecordCount.offset,
                "ItemRecordCount " + std::to_string(count) +
                    " leaves no room for the three reserved records -2, -1 and 0");
      return;
    }
    // The records stand for the numbers -2, -1, 0, 1 and so on, so 103 records give 100 as the
    // highest number and 101 slots. A slot of -1 means no item, and slot 0 keeps that value.
    game_.highestItemNumber = static_cast<int>(count - 3);
    game_.itemSlots.assign(static_cast<size_t>(game_.highestItemNumber) + 1, -1);
    game_.items.reserve(static_cast<size_t>(game_.highestItemNumber));
    int64_t start = segment.offset;
    if (start + 3 * kItemBytes <= FileSize()) {
      DecodeParameters(start);
      segment.records = 3;
    }
    for (int n = 1; n <= game_.highestItemNumber; ++n) {
      // Item 1 is the fourth record, so it lies three records past the start.
      int64_t at = start + kItemBytes * (n + 2);
      if (at + kItemBytes > FileSize()) break;
      ++segment.records;
      // An all-zero record is counted in segment.records but makes no ItemRecord here. The items
      // list can therefore have gaps in its numbers and must be reached through itemSlots, not by
      // number.
      if (AllZero(bytes_, at, at + kItemBytes)) continue;
      ItemRecord item;
      item.number = n;
      item.words = WordsAt<56>(bytes_, at);
      if (item.Word(item_word::kAlwaysZero) != 0) {
        log_.Note("item word 52", "Items", at + 2 * item_word::kAlwaysZero,
                  "item #" + std::to_string(n) + ": word 52, always 0, holds " +
                      std::to_string(item.Word(item_word::kAlwaysZero)));
      }
      game_.itemSlots[static_cast<size_t>(n)] = static_cast<int>(game_.items.size());
      game_.items.push_back(item);
    }
    // A last item without a slot means an all-zero record only if that record was really read; in
    // a cut file it would just be absent. The 3 stands for the reserved records.
    MarkSpareItems(segment.records == game_.highestItemNumber + 3);
  }

  void DecodeParameters(int64_t start) {
    GameParameters& parameters = game_.parameters;
    parameters.words = WordsAt<56>(bytes_, start + 2 * kItemBytes);
    std::array<int16_t, 56> low = WordsAt<56>(bytes_, start);
    std::array<int16_t, 56> high = WordsAt<56>(bytes_, start + kItemBytes);
    // The scoring values are even words of the two records: k = 0 to 22 takes words 0 to 44 of
    // record -2, and k = 23 to 29 takes words 2 to 14 of record -1, leaving out its word 0.
    for (size_t k = 0; k <= 22; ++k) parameters.scoring[k] = low[2 * k];
    for (size_t k = 23; k < 30; ++k) parameters.scoring[k] = high[2 * (k - 22)];
    // The result decides later whether ReadRecordText descrambles the texts. The range checks
    // below come after this call, so they see the words as it leaves them.
    game_.scrambled = parameters.Decrypt();
    int16_t items = parameters.Word(parameter_word::kItems);
    if (items < game_.highestItemNumber) {
      log_.Note("parameters", "Items", start + 2 * kItemBytes + 2 * parameter_word::kItems,
                "the ITEMS parameter " + std::to_string(items) + " is below the " +
                    std::to_string(game_.highestItemNumber) + " items of ItemRecordCount");
    }
    int16_t defined = parameters.Word(parameter_word::kHighestItemDefined);
    if (defined < 0 || defined > game_.highestItemNumber) {
      log_.Note("parameters", "Items",
                start + 2 * kItemBytes + 2 * parameter_word::kHighestItemDefined,
                "the highest item defined, " + std::to_string(defined) + ", is not among the " +
                    std::to_string(game_.highestItemNumber) + " items of ItemRecordCount");
    }
  }

  // Records above the highest item defined that hold nothing but ITEM_LINK, and the end of
  // their chain: the highest item number, above the highest item defined and DEATHS, whose
  // record is all zeros.
  void MarkSpareItems(bool lastRecordRead) {
    int16_t defined = game_.parameters.Word(parameter_word::kHighestItemDefined);
    for (ItemRecord& item : game_.items) {
      if (item.number <= defined) continue;
      bool onlyLink = true;
      for (int n = 0; n < 56; ++n) {
        if (n != item_word::kItemLink && item.Word(n) != 0) onlyLink = false;
      }
      item.spare = onlyLink;
    }
    int last = game_.highestItemNumber;
    int16_t deaths = game_.parameters.Word(parameter_word::kDeaths);
    // DecodeItems skipped the all-zero record that ends the chain, so it gets its slot here, as a
    // spare record with only a number. Nothing is added when the last item already has a slot or
    // its number is not above both limits. Adding it at the back keeps the items in ascending
    // order.
    if (!lastRecordRead || last < 1 || last <= std::max(defined, deaths) ||
        game_.Item(last) != nullptr) {
      return;
    }
    ItemRecord end;
    end.number = last;
    end.spare = true;
    game_.itemSlots[static_cast<size_t>(last)] = static_cast<int>(game_.items.size());
    game_.items.push_back(end);
  }

  // N: GameParameters word 5 when the Nodes end agrees with it, else the record slots that
  // the Nodes end leaves, trailing zero slots of its fill dropped.
  int NodeCount() {
    // With 84-byte records (42 words) and a Nodes end of 1024, 1024 / 84 is 12, and one slot is
    // the header's, so at most 11 nodes fit. Fewer than 9 would leave 256 or more bytes of fill,
    // so `lowest` is 852 / 84 - 1 = 9. Parameter word 5 is accepted if it is 9, 10 or 11.
    int64_t slots = game_.nodesEnd / kNodeBytes - 1;
    int64_t lowest = std::max<int64_t>(
        0, (game_.nodesEnd - (kBlockBytes - 1) + kNodeBytes - 1) / kNodeBytes - 1);
    int16_t highest = game_.parameters.Word(parameter_word::kHighestNode);
    if (highest >= lowest && highest <= slots) return highest;
    int64_t count = std::min<int64_t>(slots, kHighestNode);
    // Only trailing zero slots are dropped, and never below `lowest`, where the fill would grow to
    // a whole block. Slots past the end of the file cannot be tested and stay counted, so
    // DecodeNodes reports them as missing.
    while (count > lowest && count * kNodeBytes + kNodeBytes <= FileSize() &&
           AllZero(bytes_, count * kNodeBytes, count * kNodeBytes + kNodeBytes)) {
      --count;
    }
    log_.Note("node count", "Items",
              SegmentNamed("Items").offset + 2 * kItemBytes + 2 * parameter_word::kHighestNode,
              "the highest node number " + std::to_string(highest) +
                  " does not agree with the Nodes end " + std::to_string(game_.nodesEnd) +
                  "; taking " + std::to_string(count) + " node records");
    return static_cast<int>(count);
  }

  void DecodeNodes() {
    Segment& segment = SegmentNamed("Nodes");
    int count = NodeCount();
    // NodeCount caps only its own estimate. A parameter that agrees with the Nodes end is returned
    // as it stands and can still exceed the limit.
    if (count > kHighestNode) {
      log_.Note("node count", "Nodes", segment.offset,
                std::to_string(count) + " node records, more than 8191");
      count = kHighestNode;
    }
    game_.nodes.reserve(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
      // The header takes the place of record 0, so node n lies n record sizes from the start of
      // the file.
      int64_t at = int64_t{kNodeBytes} * n;
      // The loop stops at the first record that does not fit and skips none before it:
      // GameData::Node finds node n at index n - 1, which needs a list without gaps.
      if (at + kNodeBytes > FileSize()) {
        log_.Note("node missing", "Nodes", at,
                  "node records " + std::to_string(n) + " to " + std::to_string(count) +
                      " lie past the end of the file");
        break;
      }
      NodeRecord node;
      node.number = n;
      node.words = WordsAt<42>(bytes_, at);
      node.isDefault = IsDefaultNode(node);
      CheckMarks(node, at);
      game_.nodes.push_back(node);
    }
    segment.records = static_cast<int64_t>(game_.nodes.size());
    int64_t used = kNodeBytes * (static_cast<int64_t>(game_.nodes.size()) + 1);
    // When nodes are missing, `used` is not where the fill begins, so the check would report node
    // data as fill.
    if (static_cast<int64_t>(game_.nodes.size()) == count) {
      CheckFill("Nodes", used, game_.nodesEnd, kBlockBytes);
    }
  }

  static bool IsDefaultNode(const NodeRecord& node) {
    for (size_t n = 0; n < kDefaultNode.size(); ++n) {
      if (static_cast<int>(n) == node_word::kNodePoints) continue;
      if (node.words[n] != kDefaultNode[n]) return false;
    }
    return true;
  }

  void CheckMarks(const NodeRecord& node, int64_t at) {
    constexpr uint16_t kUnusedBits = 0xE001;  // bits 0, 13, 14 and 15
    for (int word : {node_word::kExitMarks, node_word::kPExitMarks}) {
      // Bits 1 to 12 are the directions that can carry a star: marks of 0x0002 pass, while 0x2000
      // is noted at the offset of its word.
      if ((static_cast<uint16_t>(node.Word(word)) & kUnusedBits) != 0) {
        log_.Note(
            "marks", "Nodes", at + 2 * word,
            "node " + std::to_string(node.number) + ": star marks on bits that name no direction");
      }
    }
  }

  void DecodeWords() {
    Segment& segment = SegmentNamed("Words");
    int64_t records = segment.size / kWordRecordBytes;
    constexpr size_t kShortestEntry = 7;  // a one-letter word, its marks, value and bits
    // Half the number of shortest entries that the bytes present could hold, 7 bytes being one
    // letter, the end mark, two bytes of value, two of bits and the next entry mark. It only sizes
    // the reservation; the list can grow beyond it.
    game_.words.reserve(static_cast<size_t>(
        std::max<int64_t>(0, std::min(segment.size, FileSize() - segment.offset)) / kShortestEntry /
        2));
    for (int64_t r = 0; r < records; ++r) {
      int64_t at = segment.offset + r * kWordRecordBytes;
      if (at + kWordRecordBytes > FileSize()) break;
      DecodeWordRecord(static_cast<int>(r), at);
      ++game_.wordRecords;
    }
    segment.records = game_.wordRecords;
  }

  void DecodeWordRecord(int record, int64_t at) {
    // A record is a length byte, the mark 255, then entries that each close with 255. A lone entry
    // GO takes 255, G, O, the end mark, two bytes of value, two of bits and 255: the length is 9
    // and `end` is at + 10.
    int64_t length = ByteAt(bytes_, at);
    int64_t end = at + 1 + length;  // one past the last used byte
    std::string where = "Words record " + std::to_string(record);
    if (length == 0 || ByteAt(bytes_, at + 1) != kWordEntryMark) {
      log_.Note("word record", "Words", at,
                where + " does not begin with the length and the character 255");
      return;
    }
    if (!AllZero(bytes_, end, at + kWordRecordBytes)) {
      log_.Note("word record", "Words", end, where + ": the bytes after its length are not 0");
    }
    int64_t mark = at + 1;  // the 255 before the next entry
    // The 255 that closes one entry also opens the next. For the lone entry GO, `mark` moves from
    // at + 1 to at + 9, and the loop ends because no byte follows within the length.
    while (mark + 1 < end) {
      int64_t wordStart = mark + 1;
      int64_t wordEnd = wordStart;
      while (wordEnd < end && ByteAt(bytes_, wordEnd) != kWordEndMark &&
             ByteAt(bytes_, wordEnd) != kWordEntryMark) {
        ++wordEnd;
      }
      // The bounds test must stand before the read at wordEnd + 5. An empty word or a misplaced
      // mark gives up the rest of the record, since the next entry is found only through the
      // closing mark; entries already decoded are kept.
      if (wordEnd == wordStart || wordEnd + 5 >= end || ByteAt(bytes_, wordEnd) != kWordEndMark ||
          ByteAt(bytes_, wordEnd + 5) != kWordEntryMark) {
        log_.Note("word entry", "Words", wordStart, where + ": an entry does not decode");
        return;
      }
      WordEntry entry;
      entry.word.assign(
          bytes_.substr(static_cast<size_t>(wordStart), static_cast<size_t>(wordEnd - wordStart)));
      entry.value = WordAt(bytes_, static_cast<size_t>(wordEnd + 1));
      entry.bits = WordAt(bytes_, static_cast<size_t>(wordEnd + 3));
      entry.record = record;
      entry.offset = wordStart;
      game_.words.push_back(entry);
      mark = wordEnd + 5;
    }
  }

  void DecodeNames() {
    Segment& segment = SegmentNamed("Names");
    int64_t from = Clip(segment.offset);
    int64_t to = Clip(segment.offset + segment.size);
    game_.names.assign(bytes_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    segment.records = segment.size / kNameBlockBytes;  // the fill to 22 is shorter than a block
    int64_t itemsAt = SegmentNamed("Items").offset;
    for (ItemRecord& item : game_.items) {
      if (item.spare) continue;
      // Both words are read as unsigned, so a position above 32767 does not turn negative and slip
      // past the test against the end of the names. An item whose name does not fit is left
      // without one.
      int64_t length = static_cast<uint16_t>(item.Word(item_word::kNameLength));
      int64_t position = static_cast<uint16_t>(item.Word(item_word::kNamePosition));
      if (position + length > static_cast<int64_t>(game_.names.size())) {
        log_.Note("name", "Items",
                  itemsAt + kItemBytes * (item.number + 2) + 2 * item_word::kNameLength,
                  "item #" + std::to_string(item.number) + ": its name (position " +
                      std::to_string(position) + ", length " + std::to_string(length) +
                      ") passes the end of the Names segment");
        continue;
      }
      item.name = game_.names.substr(static_cast<size_t>(position), static_cast<size_t>(length));
    }
  }

  void DecodeMenu() {
    Segment& segment = SegmentNamed("Menu");
    int64_t end = Clip(segment.offset + segment.size);
    int64_t at = segment.offset;
    bool terminated = false;
    // The all-zero record ends the menu and is not counted as an entry. `at` moves past it so that
    // the check below starts with the bytes after it.
    for (; at + kMenuBytes <= end; at += kMenuBytes) {
      if (AllZero(bytes_, at, at + kMenuBytes)) {
        terminated = true;
        at += kMenuBytes;
        break;
      }
      MenuEntry entry;
      entry.values = WordsAt<11>(bytes_, at);
      game_.menu.push_back(entry);
    }
    segment.records = static_cast<int64_t>(game_.menu.size());
    if (!terminated) {
      log_.Note("menu", "Menu", at, "the menu has no terminator record of 22 zero bytes");
      return;
    }
    for (; at < end; at += kMenuBytes) {
      // The last stretch may be shorter than a record, hence the min. The check stops at the first
      // stretch that is not zero, so one fault covers all the trailing bytes.
      if (!AllZero(bytes_, at, std::min(end, at + kMenuBytes))) {
        log_.Note("menu", "Menu", at,
                  "bytes after the terminator record are not 0; the game never reads them");
        return;
      }
    }
  }

  void DecodeText() {
    Segment& segment = SegmentNamed("Text");
    game_.firstTextRecord = segment.offset / kTextBytes;
    // There is one slot for each message number, -1 for none, so FindMessage needs no search.
    game_.messageSlots.assign(kMessageNumbers, -1);
    int64_t end = Clip(segment.offset + segment.size);
    int last = -1;
    // The message lines point into this block. It lives on the heap, so its address stays the same
    // when game_.texts takes it over and when the GameData itself is moved.
    auto texts = std::make_shared<MessageTexts>();
    if (end > segment.offset) {
      size_t records = static_cast<size_t>((end - segment.offset) / kTextBytes);
      if (options_.keepTextRecords) game_.textRecords.reserve(records);
      game_.messages.reserve(records);
      // No text is longer than its record's capacity and there is one line per record, so
      // neither block moves and the views into them stay valid.
      if (!ViewsBytes()) texts->bytes.reserve(records * kTextCapacity);
      texts->lines.reserve(records);
    }
    for (int64_t at = segment.offset; at + kTextBytes <= end; at += kTextBytes) {
      int16_t number = SignedWord(bytes_, at);
      // Records with the same number are the lines of one message, so an equal number is in order
      // and only a smaller one is noted. `last` keeps the highest number so far: in 5, 9, 7, 8
      // both 7 and 8 are noted.
      if (number < 0) {
        log_.Note("text number", "Text", at,
                  "text record of message number " + std::to_string(number) + ", outside 0..32767");
      } else if (number < last) {
        log_.Note("text order", "Text", at,
                  "message " + std::to_string(number) + " follows message " + std::to_string(last));
      }
      last = std::max<int>(last, number);
      NoteInIndex(number);
      std::string_view text = ReadRecordText(at, number, texts->bytes);
      texts->lines.push_back(text);
      AddToMessages(number, texts->lines);
      if (options_.keepTextRecords) game_.textRecords.push_back({number, std::string(text), at});
      // Raised last, because until here the count is the zero-based place of the current record,
      // which NoteInIndex and AddToMessages rely on.
      ++textRecordCount_;
    }
    game_.texts = std::move(texts);
    segment.records = textRecordCount_;
  }

  // The index entry the record would set: the first record of each decade.
  void NoteInIndex(int16_t number) {
    if (number < 0) return;
    // An entry holds a record number counted from 1 over the whole file, and 0 means not set. With
    // ten messages to an entry and Text starting after 40 records, message 25 in the third text
    // record sets entry 2 to 40 + 2 + 1 = 43. A later message 27 leaves it alone.
    uint16_t& entry = expectedIndex_[static_cast<size_t>(number / kMessagesPerIndexEntry)];
    if (entry == 0) entry = static_cast<uint16_t>(game_.firstTextRecord + textRecordCount_ + 1);
  }

  // Whether the lines view the decoded bytes themselves.
  bool ViewsBytes() const { return options_.linesViewBytes && !game_.scrambled; }

  // The text of the record at `at`: appended, descrambled, to `texts`, and a view of it
  // there returned; or, when the lines view the bytes, the view of it in them.
  std::string_view ReadRecordText(int64_t at, int16_t number, std::string& texts) {
    int length = ByteAt(bytes_, at + kTextLengthAt);
    if (length > kTextCapacity) {
      log_.Note("text length", "Text", at + kTextLengthAt,
                "text record of message " + std::to_string(number) + ": length " +
                    std::to_string(length) + " is above " + std::to_string(kTextCapacity));
      // After the fault is noted, the capped length keeps the text inside its record and within
      // the room that DecodeText reserved.
      length = kTextCapacity;
    }
    if (!AllZero(bytes_, at + kTextAt + length, at + kTextBytes)) {
      log_.Note("text fill", "Text", at + kTextAt + length,
                "text record of message " + std::to_string(number) +
                    ": the bytes after its text are not 0");
    }
    std::string_view stored =
        bytes_.substr(static_cast<size_t>(at + kTextAt), static_cast<size_t>(length));
    // This view points into the caller's bytes, which must then outlive the GameData.
    if (ViewsBytes()) return stored;
    // DecodeText reserved the room, so appending does not move the text that earlier lines view.
    // Descrambling works on this copy and leaves the file's bytes untouched.
    size_t from = texts.size();
    texts.append(stored);
    char* text = texts.data() + from;
    if (game_.scrambled) DescrambleText(text, static_cast<size_t>(length), number);
    return {text, static_cast<size_t>(length)};
  }

  // The last of `lines` joins the last message or starts one.
  void AddToMessages(int16_t number, const std::vector<std::string_view>& lines) {
    // Only neighbouring records of one number are joined. If a number comes back later, it starts
    // a second Message, but the slot keeps the first, which is what FindMessage returns. A
    // negative number gets a Message and no slot.
    if (game_.messages.empty() || game_.messages.back().number != number) {
      Message message;
      message.number = number;
      message.firstRecord = static_cast<size_t>(textRecordCount_);
      if (number >= 0 && game_.messageSlots[static_cast<size_t>(number)] < 0) {
        game_.messageSlots[static_cast<size_t>(number)] = static_cast<int>(game_.messages.size());
      }
      game_.messages.push_back(message);
    }
    std::span<const std::string_view>& messageLines = game_.messages.back().lines;
    if (messageLines.empty()) {
      messageLines = {&lines.back(), 1};
    } else {
      // The lines of one message lie side by side in `lines`, so widening the span by one takes in
      // the newest. This needs exactly one push_back before each call and a vector that does not
      // reallocate.
      messageLines = {messageLines.data(), messageLines.size() + 1};
    }
  }

  void DecodeIndex() {
    Segment& segment = SegmentNamed("Index");
    if (!segment.complete || segment.size < kIndexBytes || FileSize() < kIndexBytes) return;
    // The index is taken to be the last kIndexBytes of the file. What the segment holds before it
    // is zero fill, which should be shorter than the index itself.
    int64_t at = FileSize() - kIndexBytes;
    segment.records = 1;
    CheckFill("Index", segment.offset, at, kIndexBytes);
    if (at % kIndexBytes != 0) {
      log_.Note("alignment", "Index", at,
                "the index does not start at a multiple of " + std::to_string(kIndexBytes));
    }
    game_.messageIndex.resize(kIndexEntries);
    for (size_t d = 0; d < kIndexEntries; ++d) {
      game_.messageIndex[d] = WordAt(bytes_, static_cast<size_t>(at) + 2 * d);
    }
    const std::vector<uint16_t>& expected = expectedIndex_;
    for (size_t d = 0; d < kIndexEntries; ++d) {
      // A range of messages with no text record expects the entry 0.
      if (static_cast<uint16_t>(expected[d]) != game_.messageIndex[d]) {
        log_.Note("index entry", "Index", at + 2 * static_cast<int64_t>(d),
                  "entry " + std::to_string(d) + " (messages " +
                      std::to_string(kMessagesPerIndexEntry * d) + " to " +
                      std::to_string(kMessagesPerIndexEntry * d + kMessagesPerIndexEntry - 1) +
                      ") is " + std::to_string(game_.messageIndex[d]) + ", the text records give " +
                      std::to_string(static_cast<uint16_t>(expected[d])));
      }
    }
  }

  std::string_view bytes_;
  DecodeOptions options_;
  int64_t textRecordCount_ = 0;
  std::vector<uint16_t> expectedIndex_ = std::vector<uint16_t>(kIndexEntries, 0);
  GameData& game_;
  FaultLog log_;
};

}  // namespace

std::string DecodeFault::ToString() const {
  if (segment.empty()) return text;
  return segment + " at offset " + std::to_string(offset) + ": " + text;
}

// Direction d is bit d of the word, so marks of 0x000A star directions 1 and 3.
bool NodeRecord::ExitStarred(int d) const {
  return (static_cast<uint16_t>(Word(node_word::kExitMarks)) >> d & 1) != 0;
}

bool NodeRecord::PExitStarred(int d) const {
  return (static_cast<uint16_t>(Word(node_word::kPExitMarks)) >> d & 1) != 0;
}

uint16_t NodeRecord::Flags(int group) const {
  return static_cast<uint16_t>(Word(group == 0 ? node_word::kFlags0 : node_word::kFlags1));
}

bool ItemRecord::IsPlayer() const {
  return (static_cast<uint16_t>(Word(item_word::kAttribute5)) & item_word::kPlayerBit) != 0;
}

bool ItemRecord::IsCharacter() const {
  // One sign is enough: the player bit, a NEXT_PLAYER word other than 0, or any of words 29 to 32
  // not being 0.
  if (IsPlayer() || Word(item_word::kNextPlayer) != 0) return true;
  for (int n = 29; n <= 32; ++n) {
    if (Word(n) != 0) return true;
  }
  return false;
}

int ItemRecord::DescriptionMessage() const {
  constexpr int kItemMessageBase = 12287;
  int16_t description = Word(item_word::kDescription);
  // The result 0 means no description message, which also covers spare records and characters.
  if (spare || IsCharacter() || description <= 0) return 0;
  // Description 1 gives message 12288. Description 30000 would give 42287 and is capped at the
  // highest message number, so the result always fits messageSlots.
  return std::min(kItemMessageBase + description, kMessageNumbers - 1);
}

bool GameParameters::StatusLine() const {
  return (static_cast<uint16_t>(Word(parameter_word::kStatusLine)) &
          parameter_word::kStatusLineBit) != 0;
}

std::string GameParameters::Prompt() const {
  // The length comes from the file, so it is clamped to the words set aside for the prompt; a
  // negative length gives an empty prompt. Each word supplies one character, from its low byte.
  int length = std::clamp<int>(Word(parameter_word::kPromptLength), 0,
                               parameter_word::kPromptLast - parameter_word::kPromptFirst + 1);
  std::string prompt;
  for (int n = 0; n < length; ++n) {
    prompt += static_cast<char>(Word(parameter_word::kPromptFirst + n) & 0xFF);
  }
  return prompt;
}

std::string Message::Text() const {
  std::string text;
  for (size_t k = 0; k < lines.size(); ++k) {
    // The line break goes between lines only: one line gives no break, and a message without lines
    // gives an empty string.
    if (k > 0) text += '\n';
    text.append(lines[k]);
  }
  return text;
}

const NodeRecord* GameData::Node(int n) const {
  // Node numbers start at 1, so node 1 is at index 0. The pointer returned here, like those of
  // Item and FindMessage, points into the GameData's own list and is invalid once that list
  // changes or is destroyed.
  if (n < 1 || n > static_cast<int>(nodes.size())) return nullptr;
  return &nodes[static_cast<size_t>(n - 1)];
}

const ItemRecord* GameData::Item(int n) const {
  // The bounds test also covers an empty itemSlots, which is what a file with too few item records
  // leaves. Number 0 is refused because that record holds the parameters.
  if (n < 1 || n >= static_cast<int>(itemSlots.size())) return nullptr;
  int slot = itemSlots[static_cast<size_t>(n)];
  return slot < 0 ? nullptr : &items[static_cast<size_t>(slot)];
}

const Message* GameData::FindMessage(int number) const {
  if (number < 0 || number >= static_cast<int>(messageSlots.size())) return nullptr;
  int slot = messageSlots[static_cast<size_t>(number)];
  return slot < 0 ? nullptr : &messages[static_cast<size_t>(slot)];
}

const Segment* GameData::FindSegment(std::string_view name) const {
  for (const Segment& segment : segments) {
    if (segment.name == name) return &segment;
  }
  // Null is also the answer for every name when the header was rejected, as no segments were laid
  // out.
  return nullptr;
}

GameData DecodeDataFile(std::string_view bytes, const DecodeOptions& options) {
  GameData game;
  Decoder(bytes, options, game).Run();
  return game;
}

std::string DataFileName(const std::string& name) {
  // The dot is looked for after the last slash or backslash only, so games.old/CAVE becomes
  // games.old/CAVE.DAT, while CAVE.OLD stays as it is.
  size_t base = name.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  if (name.find('.', base) == std::string::npos) return name + ".DAT";
  return name;
}

bool ReadDataFile(FileSystem& files, const std::string& name, DataFileBytes& data, int& error) {
  data.file = files.OpenBinary(DataFileName(name), false, error);
  if (!data.file) return false;
  data.bytes = data.file->MapWhole();
  // When mapping gives no bytes, the file is read into data.read and data.bytes becomes a view of
  // that buffer, so data.read must stay unchanged while the bytes are in use.
  if (data.bytes.empty()) {
    data.file->Read(0, static_cast<size_t>(data.file->Size()), data.read);
    data.bytes = data.read;
  }
  // The caller uses data.bytes after this call, so a mapped view has to remain valid once the file
  // is closed.
  data.file->Close();
  return true;
}

}  // namespace zyk::inspector
