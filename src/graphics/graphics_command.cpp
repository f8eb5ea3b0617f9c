/*
 * Runs one G command as a dialogue around a single open image file. Run settles the file name,
 * then OpenOrCreate either decodes the header of an existing file or asks for its values and
 * writes a new file. SubShell then takes commands: Add copies a source file into a numbered slot,
 * and Display reports the header and the number of images. These steps share image_ and header_,
 * so both must be filled before SubShell starts.
 */
#include "graphics/graphics_command.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "graphics/convert_base.h"
#include "graphics/image_file.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

constexpr size_t kMaxText = 255;
constexpr int kMaxLines = 23;
constexpr uint16_t kAnswer = edit::kSqueezeAll;
// Zero records appended in one write when the file is extended to a slot.
constexpr int64_t kZeroRecordsPerWrite = 64;

const char* const kHelpLines[] = {
    "Options:",
    "ADD      Add an image to the current file",
    "DISPLAY  Show current file characteristics",
    "EXIT     Return to ZYK prompt",
    "HELP     Display this text",
    "",
    "Note: pressing RETURN or ENTER will also exit to ZYK.",
};

// What SubShell does after Add: ask again, or return at once because Add has already closed the
// image file.
enum class Next { Prompt, End };

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number, with or without fraction, from 0 to 65535: its whole part.
std::optional<uint16_t> ParseAddress(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  uint32_t whole = 0;
  size_t wholeDigits = 0;
  for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos, ++wholeDigits) {
    // Once past 65535 the sum stops growing, at 655359 at the latest, so a long run of digits
    // cannot wrap round to a small number; the range check below then refuses it.
    if (whole <= 0xFFFF) whole = whole * 10 + static_cast<uint32_t>(text[pos] - '0');
  }
  // Digits are needed on both sides of a point: ".5" fails here and "5." fails below.
  if (wholeDigits == 0) return std::nullopt;
  bool fraction = false;
  if (pos < text.size() && text[pos] == '.') {
    size_t fractionDigits = 0;
    for (++pos; pos < text.size() && IsDecimalDigit(text[pos]); ++pos, ++fractionDigits) {
      if (text[pos] != '0') fraction = true;
    }
    if (fractionDigits == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  // "-0" and "-0.0" pass as 0, but "-0.5" is refused although its whole part is 0. In the same way
  // "65535.0" passes the next check and "65535.5" does not.
  if (negative && (whole != 0 || fraction)) return std::nullopt;
  if (whole > 0xFFFF || (whole == 0xFFFF && fraction)) return std::nullopt;
  return static_cast<uint16_t>(whole);
}

// One run of the G command: the open image file and the copy of its header.
class GraphicsCommand {
 public:
  explicit GraphicsCommand(Host& host) : host_(host), console_(host.console()) {}

  void Run(const std::string& argument) {
    std::string name = EditString(argument.substr(0, kMaxText), edit::kFileName);
    if (name.empty()) name = AskLine("Grahics image filename: ", edit::kFileName);
    if (name.empty()) return;
    name = WithDefaultExtension(name, ".IMG");
    if (!OpenOrCreate(name)) return;
    SubShell();
  }

 private:
  std::string AskLine(const char* prompt, uint16_t options,
                      LineHistory history = LineHistory::kAnswers) {
    console_.Write(prompt);
    std::string line;
    // A failed read counts as an empty answer, so at the end of the input AskUntilValid and
    // SubShell stop instead of asking forever.
    if (!console_.ReadLineWithHistory(line, history)) line.clear();
    if (line.size() > kMaxText) line.resize(kMaxText);
    return EditString(line, options);
  }

  // Asks until `accept` takes the answer; false when the answer is empty.
  bool AskUntilValid(const char* prompt, const std::function<bool(const std::string&)>& accept) {
    for (;;) {
      std::string answer = AskLine(prompt, kAnswer);
      if (answer.empty()) return false;
      if (accept(answer)) return true;
      console_.WriteLine("?Illegal value");
    }
  }

  // The answer in decimal: a leading "$" marks hexadecimal and sets the entry flag.
  std::string DecimalAnswer(const std::string& answer, uint8_t flag) {
    // AskUntilValid passes on no empty answer, so there is a first character to test. "$1F"
    // becomes "31", and the number parsers need to know decimal only.
    if (answer[0] != '$') return answer;
    header_.entryFlags |= flag;
    return ConvertBase(console_, 16, 10, std::string_view(answer).substr(1));
  }

  // A value as DISPLAY shows it: decimal, or "$" and hexadecimal when typed so.
  std::string Shown(long value, uint8_t flag) {
    std::string decimal = std::to_string(value);
    if ((header_.entryFlags & flag) == 0) return decimal;
    return "$" + ConvertBase(console_, 10, 16, decimal);
  }

  // Opens the image file or creates it; false when the command ends.
  bool OpenOrCreate(const std::string& name) {
    int error = io::kOk;
    image_ = host_.files().OpenBinary(name, true, error);
    if (image_ == nullptr) return Create(name);
    std::string record;
    image_->Read(0, kImageRecordSize, record);
    // The header needs a whole record, so a file under 256 bytes faults here instead of being
    // decoded from too few bytes.
    if (record.size() < kImageRecordSize) RaiseIoFault(io::kUnexpectedEnd);
    header_ = DecodeImageHeader(record);
    // With zero records per image each slot would start at record 1 and hold nothing, so such a
    // header is refused just like a non-zero mark.
    if (header_.formatMark != 0 || header_.recordsPerImage == 0) {
      console_.WriteLine("?Illegal file format");
      CloseImageFile();
      return false;
    }
    return true;
  }

  bool Create(const std::string& name) {
    console_.WriteLine("Creating file " + name);
    // The questions come before the file is created, so backing out of one leaves no file behind.
    if (!AskHeader()) return false;
    // The new file takes its name complete with its header; the sub-shell then changes it
    // in place like any existing one.
    int error = io::kOk;
    std::unique_ptr<BinaryFile> created = host_.files().CreateBinary(name, error);
    if (created == nullptr) RaiseIoFault(error);
    created->Write(0, EncodeImageHeader(header_));
    created->Close();
    image_ = host_.files().OpenBinary(name, true, error);
    if (image_ == nullptr) RaiseIoFault(error);
    console_.WriteLine("File created.");
    return true;
  }

  // The four header prompts; false when one is answered empty.
  bool AskHeader() {
    header_ = ImageFileHeader{};
    return AskUntilValid("Image size on screen (in lines): ",
                         [&](const std::string& answer) {
                           std::optional<int16_t> lines = ParseNumber(answer);
                           if (!lines || *lines < 1 || *lines > kMaxLines) return false;
                           header_.lines = static_cast<uint8_t>(*lines);
                           return true;
                         }) &&
           AskUntilValid("Image size (in bytes): ",
                         [&](const std::string& answer) {
                           std::optional<int16_t> size =
                               ParseNumber(DecimalAnswer(answer, image_flags::kSizeInHex));
                           if (!size || *size < 1) return false;
                           // Rounds up to whole records: 257 bytes give (257 + 255) / 256 = 2. The
                           // largest int16_t, 32767, gives 128, so the result fits in the header's
                           // byte.
                           header_.recordsPerImage = static_cast<uint8_t>(
                               (*size + kImageRecordSize - 1) / kImageRecordSize);
                           return true;
                         }) &&
           AskUntilValid("Memory segment for image: ",
                         [&](const std::string& answer) {
                           std::optional<uint16_t> segment =
                               ParseAddress(DecimalAnswer(answer, image_flags::kSegmentInHex));
                           if (!segment) return false;
                           header_.segment = *segment;
                           return true;
                         }) &&
           AskUntilValid("Memory offset for image: ", [&](const std::string& answer) {
             std::optional<uint16_t> offset =
                 ParseAddress(DecimalAnswer(answer, image_flags::kOffsetInHex));
             if (!offset) return false;
             header_.offset = *offset;
             return true;
           });
  }

  void SubShell() {
    for (;;) {
      std::string answer = AskLine("FGR> ", kAnswer, LineHistory::kGraphics);
      if (answer.empty() || answer[0] == 'E') break;
      if (answer[0] == 'H' || answer == "?") {
        WriteHelp();
      } else if (answer[0] == 'A') {
        if (Add() == Next::End) return;
      } else if (answer[0] == 'D') {
        Display();
      } else {
        console_.WriteLine("?Illegal option");
      }
    }
    CloseImageFile();
  }

  void WriteHelp() {
    for (const char* line : kHelpLines) console_.WriteLine(line);
  }

  Next Add() {
    std::string name = AskLine("Filename: ", edit::kFileName);
    if (name.empty()) return Next::Prompt;
    int error = io::kOk;
    std::unique_ptr<BinaryFile> source = host_.files().OpenBinary(name, false, error);
    if (source == nullptr) {
      console_.WriteLine(IoErrorText(error) + " - " + name);
      return Next::Prompt;
    }
    const int64_t recordSize = static_cast<int64_t>(kImageRecordSize);
    // A part record counts as a whole one: 300 bytes make 2 records, and only an empty file makes
    // 0.
    int64_t sourceRecords = (source->Size() + recordSize - 1) / recordSize;
    if (sourceRecords == 0) {
      source->Close();
      console_.WriteLine("?Zero length file");
      CloseImageFile();
      return Next::End;
    }
    int recordsPerImage = header_.recordsPerImage;
    if (sourceRecords > recordsPerImage) console_.WriteLine("%Image truncated");
    if (sourceRecords < recordsPerImage) console_.WriteLine("%Image padded");
    std::optional<int16_t> slot = ParseNumber(AskLine("Record number: ", kAnswer));
    // Slot k ends at record k * R, which must not pass 32767. With R = 2, slot 16383 ends at 32766
    // and is taken; slot 16384 would end at 32768 and is refused.
    if (!slot || *slot < 1 || int64_t{*slot} * recordsPerImage > kLastImageRecord) {
      console_.WriteLine("?Illegal value");
      source->Close();
      return Next::Prompt;
    }
    std::string image = ReadSlot(*source, sourceRecords);
    source->Close();
    int64_t first = FirstRecordOfSlot(*slot, recordsPerImage);
    // The records before the slot must exist before the image is written. For slot 3 with R = 2,
    // first is 5: a file with only its header gains records 1 to 4, and the image goes to byte
    // 1280. If the file already reaches the slot, nothing is added and the slot is overwritten in
    // place.
    ExtendToRecords(first);
    image_->Write(first * static_cast<int64_t>(kImageRecordSize), image);
    // The file on disk holds whole slots before the next prompt, whatever ends the program.
    image_->Flush();
    return Next::Prompt;
  }

  // Rounds down, so a part record at the end does not count and ExtendToRecords starts on a record
  // boundary.
  int64_t ImageFileRecords() { return image_->Size() / static_cast<int64_t>(kImageRecordSize); }

  // Appends zero records until the image file has `records` whole records.
  void ExtendToRecords(int64_t records) {
    for (int64_t have = ImageFileRecords(); have < records;) {
      int64_t count = std::min(records - have, kZeroRecordsPerWrite);
      image_->Write(have * static_cast<int64_t>(kImageRecordSize),
                    std::string(static_cast<size_t>(count) * kImageRecordSize, '\0'));
      have += count;
    }
  }

  // The bytes of one slot: the source's first R records, a short last one and the missing
  // ones completed with zero bytes.
  std::string ReadSlot(BinaryFile& source, int64_t sourceRecords) {
    int recordsPerImage = header_.recordsPerImage;
    std::string slot(static_cast<size_t>(recordsPerImage) * kImageRecordSize, '\0');
    std::string record;
    for (int i = 0; i < recordsPerImage && i < sourceRecords; ++i) {
      size_t at = static_cast<size_t>(i) * kImageRecordSize;
      source.Read(static_cast<int64_t>(at), kImageRecordSize, record);
      size_t length = std::min(record.size(), kImageRecordSize);
      // Replaces as many bytes as it inserts, so the slot keeps its length of R * 256 and later
      // offsets stay right.
      slot.replace(at, length, record, 0, length);
    }
    return slot;
  }

  void Display() {
    console_.WriteLine("Characteristics:");
    console_.WriteLine("");
    console_.WriteLine("Lines per image: " + std::to_string(header_.lines));
    // The size comes from the record count, so 300 bytes typed at creation show as 512, or as
    // "$200" when the hexadecimal flag is set.
    console_.WriteLine("Image size: " +
                       Shown(long{header_.recordsPerImage} * static_cast<long>(kImageRecordSize),
                             image_flags::kSizeInHex));
    console_.WriteLine("Segment: " + Shown(header_.segment, image_flags::kSegmentInHex));
    console_.WriteLine("Offset: " + Shown(header_.offset, image_flags::kOffsetInHex));
    // This is a count of images, not of bytes: 7 records with R = 2 are the header and 3 images.
    console_.WriteLine("Filesize: " +
                       std::to_string(ImageCount(ImageFileRecords(), header_.recordsPerImage)));
  }

  void CloseImageFile() {
    // Taking the pointer out first leaves image_ null even if Close throws, and makes a second
    // call do nothing.
    std::unique_ptr<BinaryFile> image = std::move(image_);
    if (image != nullptr) image->Close();
  }

  Host& host_;
  Console& console_;
  // Null before OpenOrCreate and again after CloseImageFile; Add and Display use it without a
  // check.
  std::unique_ptr<BinaryFile> image_;
  // Filled by AskHeader or from record 0; the sub-shell reads it but neither changes it nor writes
  // it back.
  ImageFileHeader header_;
};

}  // namespace

void RunGraphics(Host& host, const std::string& argument) {
  GraphicsCommand command(host);
  command.Run(argument);
}

}  // namespace zyk
