#include "compiler/message_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "compiler/compile_messages.h"
#include "compiler/data_file_format.h"
#include "compiler/item_table.h"
#include "compiler/source_reader.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/little_endian.h"
#include "util/message_format.h"
#include "util/text_utils.h"

namespace zyk {
namespace {

// The state of one text compile, from the set-up to the written index.
class MessageTextCompiler {
 public:
  MessageTextCompiler(Host& host, Diagnostics& diagnostics, SourcePosition& position,
                      std::unique_ptr<TextInput> text, const std::string& textName,
                      BinaryFile& dataFile, int16_t parameterSwitches, SourceObserver* observer)
      : console_(host.console()),
        files_(host.files()),
        diagnostics_(diagnostics),
        position_(position),
        lines_(position),
        dataFile_(dataFile),
        observer_(observer),
        decrypt_((static_cast<uint16_t>(parameterSwitches) & parameter_switch::kDecrypt) != 0) {
    lines_.OpenMain(std::move(text), textName);
  }

  MessageTextResult Run();

 private:
  bool ReadNextLine(std::string_view& line);
  // The progress display: the line number of the text source.
  std::string ProgressText() const;
  void ShowProgress();
  void HandleLine(std::string_view line);
  void HandleInclude(std::string_view line);
  void HandleDirective(std::string_view line);
  void HandleMessage(std::string_view line);
  void CheckMultiLine(int number, std::string_view text);
  void StoreRecord(int number, std::string_view text);
  // Writes the records gathered in `batch_` at their place in the data file.
  void WriteBatch();
  // Tells the observer where message `number` begins: at the number field of `line`.
  void MentionMessage(int number, std::string_view line);
  void WriteIndex();

  Console& console_;
  FileSystem& files_;
  Diagnostics& diagnostics_;
  SourcePosition& position_;
  SourceLines lines_;
  BinaryFile& dataFile_;
  SourceObserver* observer_;
  bool decrypt_;

  int messageBase_ = 0;
  int lastNumber_ = -1;
  long recordCount_ = 0;
  int64_t firstTextRecord_ = 0;
  long messageLines_ = 0;
  long messageLength_ = 0;
  std::array<uint16_t, kIndexEntries> index_{};
  std::vector<std::string> includes_;
  RightAlignedCounter lineCounter_{6, "\r T"};  // the progress display: CR, mark, "T", number
  // The text records not yet written, built where they lie: one write for a batch of them
  // in place of one for every line. The last one's text field has the room the scrambling's
  // 8-byte steps take.
  static constexpr size_t kBatchRecords = 48;
  std::array<char, kBatchRecords * kTextBytes + kScrambleFieldRoom> batch_;
  size_t batched_ = 0;
};

MessageTextResult MessageTextCompiler::Run() {
  MessageTextResult result;
  result.textFill = 2 * PadDataFile(dataFile_, kTextBytes);
  firstTextRecord_ = dataFile_.Size() / kTextBytes;
  position_.lineNumber = 0;
  position_.EndInclude();
  std::string_view line;
  while (ReadNextLine(line)) HandleLine(line);
  WriteBatch();
  lines_.Close();
  console_.WriteLine(ProgressText() + " lines");
  result.recordCount = recordCount_;
  result.includes = std::move(includes_);
  result.indexSize = kIndexBytes + 2 * PadDataFile(dataFile_, kIndexBytes);
  WriteIndex();
  return result;
}

// Reads the next line, leaving an include file at its end. False at the end of the main file.
bool MessageTextCompiler::ReadNextLine(std::string_view& line) {
  if (!lines_.ReadLine(line)) return false;
  // The line number runs on through include files, so the display keeps its pace of one update in
  // four lines there.
  if (position_.lineNumber % 4 == 0) ShowProgress();
  return true;
}

std::string MessageTextCompiler::ProgressText() const {
  std::string progress = "\r";
  progress += lines_.progressPrefix();
  progress += 'T';
  AppendRightAligned(progress, position_.lineNumber, 6);
  return progress;
}

void MessageTextCompiler::ShowProgress() {
  lineCounter_.SetLeadCharacter(1, lines_.progressPrefix());
  console_.Write(lineCounter_.Show(position_.lineNumber));
}

void MessageTextCompiler::HandleLine(std::string_view line) {
  if (line.empty()) {
    if (diagnostics_.noWarnings) return;
    diagnostics_.Report(messages::kBlankLine, kAtReader);
    ShowProgress();
    return;
  }
  if (!IsDirectiveLine(line)) {
    HandleMessage(line);
  } else if (line.starts_with(kIncludeMark)) {  // an include line starts like a directive
    HandleInclude(line);
  } else {
    HandleDirective(line);
  }
}

void MessageTextCompiler::HandleInclude(std::string_view line) {
  if (position_.includeActive) {
    diagnostics_.Report(messages::kNestedInclude, kAtReader);
    return;
  }
  std::string name = IncludeFileName(line.substr(kIncludeMark.size()), ".TXT");
  int error = io::kOk;
  std::unique_ptr<TextInput> include = files_.OpenText(name, error);
  if (include == nullptr) {
    if (error == io::kOk) error = io::kFileNotFound;
    std::string failure = IoErrorText(error) + " - " + name;
    diagnostics_.Report({Severity::Failure, failure}, kAtReaderLine);
    return;
  }
  includes_.push_back(name);
  lines_.BeginInclude(std::move(include), files_.DiskName(name));
}

void MessageTextCompiler::HandleDirective(std::string_view line) {
  std::optional<int> base = DirectiveBase(line);
  if (base) {
    messageBase_ = *base;
    return;
  }
  diagnostics_.Report(messages::kIllegalTextDirective, kAtReader, {.argument = line});
  ShowProgress();
}

void MessageTextCompiler::HandleMessage(std::string_view line) {
  MessageLine message = SplitMessageLine(line, messageBase_);
  if (message.status != MessageLine::Status::Ok) {
    diagnostics_.Report(message.status == MessageLine::Status::MissingNumber
                            ? messages::kMissingNumber
                            : messages::kIllegalNumber,
                        kAtReader);
    ShowProgress();
    return;
  }
  CheckMultiLine(message.number, message.text);
  if (message.text.size() > static_cast<size_t>(kTextCapacity)) {
    diagnostics_.Report(messages::kTruncatingText, kAtReader);
    message.text = message.text.substr(0, kTextCapacity);
  }
  if (message.number < lastNumber_) {
    diagnostics_.Report(messages::kTextNotAscending, kAtReaderLine,
                        {.numbers = {lastNumber_, message.number}});
    ShowProgress();
    return;
  }
  if (observer_ != nullptr && message.number != lastNumber_) MentionMessage(message.number, line);
  StoreRecord(message.number, message.text);
}

// Warns when the message that just ended had several lines whose texts would fit in one.
void MessageTextCompiler::CheckMultiLine(int number, std::string_view text) {
  if (number != lastNumber_) {
    if (messageLines_ > 1 && messageLength_ >= 1 && messageLength_ <= kTextCapacity) {
      diagnostics_.Report(messages::kMultiLineMessage, kAtReader, {.numbers = {lastNumber_}});
      ShowProgress();
    }
    messageLines_ = 1;
    messageLength_ = static_cast<long>(LengthWithoutLeadingBlanks(text));
    return;
  }
  if (text.empty()) messageLength_ = -1;
  ++messageLines_;
  if (messageLength_ != -1) messageLength_ += static_cast<long>(text.size());
}

void MessageTextCompiler::MentionMessage(int number, std::string_view line) {
  size_t field = line.find(',');
  observer_->Mention(
      SourceMention::Definition(SourceSymbol::Message, number, line.substr(0, field)), position_);
}

void MessageTextCompiler::StoreRecord(int number, std::string_view text) {
  size_t length = text.size();
  char* record = batch_.data() + batched_ * kTextBytes;
  static_assert(kTextAt + kScrambleFieldRoom >= kTextBytes);
  // The text field zeroed over the scrambling's room, which reaches into the next record's
  // place: that one is built after it, the last one has the room at the batch's end. (The
  // bytes before the field are all written below.)
  std::fill_n(record + kTextAt, kScrambleFieldRoom, '\0');
  PutWord(record, static_cast<uint16_t>(number));
  record[kTextLengthAt] = static_cast<char>(length);
  std::copy(text.begin(), text.end(), record + kTextAt);
  if (decrypt_) ScrambleTextField(record + kTextAt, length, number);
  ++recordCount_;
  if (++batched_ == kBatchRecords) WriteBatch();
  lastNumber_ = number;
  uint16_t& entry = index_[static_cast<size_t>(number / kMessagesPerIndexEntry)];
  if (entry == 0) entry = static_cast<uint16_t>(firstTextRecord_ + recordCount_);
}

void MessageTextCompiler::WriteBatch() {
  if (batched_ == 0) return;
  const auto first = static_cast<int64_t>(recordCount_ - static_cast<long>(batched_));
  dataFile_.Write((firstTextRecord_ + first) * kTextBytes,
                  std::string_view(batch_.data(), batched_ * kTextBytes));
  batched_ = 0;
}

void MessageTextCompiler::WriteIndex() {
  std::string bytes(kIndexBytes, '\0');
  for (size_t d = 0; d < index_.size(); ++d) PutWord(bytes, 2 * d, index_[d]);
  dataFile_.Write(dataFile_.Size(), bytes);
}

}  // namespace

MessageTextResult CompileMessageText(Host& host, Diagnostics& diagnostics, SourcePosition& position,
                                     std::unique_ptr<TextInput> text, const std::string& textName,
                                     BinaryFile& dataFile, int16_t parameterSwitches,
                                     SourceObserver* observer) {
  MessageTextCompiler compiler(host, diagnostics, position, std::move(text), textName, dataFile,
                               parameterSwitches, observer);
  return compiler.Run();
}

}  // namespace zyk
