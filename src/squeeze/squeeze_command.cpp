/*
 * Joins the lines of each message number, breaks the joined text again and reports errors,
 * warnings and savings. RunSqueeze settles the names, opens input and output and hands them to a
 * Squeezer, whose Run reads line by line. Joined text waits in pendingText_ until it outgrows a
 * record, the number changes, a paragraph line or directive comes, or the input ends. lastNumber_
 * and messageBase_ carry over between lines, so old text is flushed before either changes.
 */
#include "squeeze/squeeze_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "util/diagnostics.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"
#include "util/message_format.h"

namespace zyk {
namespace {

constexpr const char* kDefaultInput = "FENLO.TXT";
constexpr const char* kConsoleName = "CON:";
constexpr int kBreakStep = 10;  // each "~" or "$" before the break keeps the line shorter
constexpr Message kOutputIsInput{Severity::Error,
                                 "Output file is the file to squeeze, not replaced"};
constexpr Message kNotAscending{Severity::Error, "Messages not in ascending numerical order",
                                " at test line ", " ({} to {})"};

// Where the squeezed lines go: the output file, or the console for "CON:".
class SqueezeOutput {
 public:
  explicit SqueezeOutput(Console& console) : console_(&console) {}
  // The file must not be null, since WriteLine takes a null file_ to mean the console, which this
  // constructor leaves unset.
  explicit SqueezeOutput(std::unique_ptr<TextOutput> file) : file_(std::move(file)) {}

  void WriteLine(const std::string& line) {
    if (file_ != nullptr) {
      file_->WriteLine(line);
    } else {
      console_->WriteLine(line);
    }
  }
  void Close() {
    if (file_ != nullptr) file_->Close();
  }

 private:
  Console* console_ = nullptr;
  std::unique_ptr<TextOutput> file_;
};

// One squeeze run: the main loop over the input lines and the summary.
class Squeezer {
 public:
  Squeezer(Console& console, TextInput& input, const std::string& inputName, SqueezeOutput& output,
           bool toConsole, bool machineReadable)
      : console_(console), input_(input), output_(output) {
    // The running line count would mix with squeezed lines on the console, so this also turns off
    // the count in Run and the total in PrintSummary. Warnings are still counted.
    diagnostics_.noWarnings = toConsole;
    diagnostics_.machineReadable = machineReadable;
    position_.StartMain(inputName);
  }

  long errorCount() const { return diagnostics_.errorCount; }

  void Run();
  void PrintSummary();

 private:
  void HandleLine(const std::string& line);
  void HandleDirective(const std::string& line);
  void HandleMessage(const std::string& line);
  void JoinAndBreak(int number, std::string_view text);
  size_t BreakLimit() const;
  void WriteMessage(int number, std::string_view text);
  void FlushPending(int number);

  Console& console_;
  TextInput& input_;
  SqueezeOutput& output_;
  SourcePosition position_;
  // Built from console_ and position_, so it must stay declared after both: members are
  // initialized in the order of declaration.
  Diagnostics diagnostics_{console_, position_};
  std::string pendingText_;
  int lastNumber_ = -1;
  int messageBase_ = 0;
  long writtenCount_ = 0;
};

void Squeezer::Run() {
  std::string line;
  while (!input_.AtEnd() && input_.ReadLine(line)) {
    position_.CountLine();
    if (!diagnostics_.noWarnings) {
      char progress[32];
      std::snprintf(progress, sizeof progress, "\rT%6ld", position_.lineNumber);
      console_.Write(progress);
    }
    HandleLine(line);
  }
  // The last message has no successor to push it out; without this its remaining text would be
  // lost.
  FlushPending(lastNumber_);
}

void Squeezer::HandleLine(const std::string& line) {
  if (IsDirectiveLine(line)) {
    HandleDirective(line);
  } else {
    HandleMessage(line);
  }
}

// A directive ends the message in progress; the line itself is copied unchanged.
void Squeezer::HandleDirective(const std::string& line) {
  // Must run before messageBase_ changes: WriteMessage subtracts the base, and the pending text
  // was numbered under the old one.
  FlushPending(lastNumber_);
  output_.WriteLine(line);
  if (std::optional<int> base = DirectiveBase(line)) messageBase_ = *base;
}

void Squeezer::HandleMessage(const std::string& line) {
  MessageLine message = SplitMessageLine(line, messageBase_);
  if (message.status == MessageLine::Status::MissingNumber) {
    // The bad line is left out of the output. Neither the pending text nor lastNumber_ changes, so
    // a following line of the same message still joins on.
    diagnostics_.Report(messages::kMissingNumber, kAtReader);
    return;
  }
  if (message.status == MessageLine::Status::IllegalNumber) {
    diagnostics_.Report(messages::kIllegalNumber, kAtReader);
    return;
  }
  int number = message.number;
  if (number != lastNumber_) FlushPending(lastNumber_);
  if (message.text.empty() || message.text[0] == ' ') {
    // A paragraph line is never joined: what is pending goes first, then the line itself.
    FlushPending(number);
    // Written as it came, without the 79-character limit.
    WriteMessage(number, message.text);
  } else {
    JoinAndBreak(number, message.text);
  }
  if (number < lastNumber_) {
    // Only reported: the message has already been taken. As lastNumber_ then drops to the lower
    // number, 20, 15, 16 gives a single error, ending in "(20 to 15)".
    diagnostics_.Report(kNotAscending, kAtReaderLine, {.numbers = {lastNumber_, number}});
  }
  lastNumber_ = number;
}

// Appends the text to the pending text and writes off full lines, broken at blanks. A word
// longer than the line is broken inside, so that no character is lost.
void Squeezer::JoinAndBreak(int number, std::string_view text) {
  if (!pendingText_.empty()) pendingText_ += ' ';
  pendingText_ += text;
  while (pendingText_.size() > static_cast<size_t>(kTextCapacity)) {
    // limit is at least 1, so each pass removes something and the loop ends. w counts from 1: with
    // 85 characters, no marks and blanks at 75 and 80, limit is 79 and w stops at 75; 74
    // characters are written, the blank is dropped and 10 stay pending.
    size_t limit = BreakLimit();
    size_t w = limit;
    while (w > 1 && pendingText_[w - 1] != ' ') --w;
    if (w > 1) {
      WriteMessage(number, pendingText_.substr(0, w - 1));
      pendingText_.erase(0, w);
    } else {
      WriteMessage(number, pendingText_.substr(0, limit));
      pendingText_.erase(0, limit);
    }
  }
}

// The last position a line may break at: 79, less 10 for each "~" or "$" met before it,
// and never below 1.
size_t Squeezer::BreakLimit() const {
  // Needs more than 79 pending characters, which JoinAndBreak ensures. w shrinks during the scan,
  // so marks beyond the shortened line do not count: marks at 5 and 72 give 69.
  long w = kTextCapacity;
  for (long i = 1; i < w; ++i) {
    char c = pendingText_[static_cast<size_t>(i - 1)];
    if (c == '~' || c == '$') w -= kBreakStep;
  }
  return static_cast<size_t>(std::max(w, 1L));
}

void Squeezer::WriteMessage(int number, std::string_view text) {
  // The number goes out relative to the base: message 1005 under base 1000 is written as "5,".
  std::string line = std::to_string(number - messageBase_) + ",";
  line += text;
  output_.WriteLine(line);
  ++writtenCount_;
}

void Squeezer::FlushPending(int number) {
  if (pendingText_.empty()) return;
  WriteMessage(number, pendingText_);
  pendingText_.clear();
}

void Squeezer::PrintSummary() {
  if (!diagnostics_.noWarnings) {
    char total[32];
    std::snprintf(total, sizeof total, "\rT%6ld lines", position_.lineNumber);
    console_.WriteLine(total);
  }
  console_.WriteLine("Errors: " + std::to_string(diagnostics_.errorCount));
  console_.WriteLine("Warnings: " + std::to_string(diagnostics_.warningCount));
  // A long message may break into more lines than it had, so the difference can be zero or
  // negative. 100 lines read and 90 written give "Savings: 10 lines (820 bytes)".
  long saved = position_.lineNumber - writtenCount_;
  if (saved > 0) {
    console_.WriteLine("Savings: " + std::to_string(saved) + " lines (" +
                       std::to_string(saved * kTextBytes) + " bytes)");
  } else {
    console_.WriteLine("No space savings");
  }
}

// True when the output name would replace the input file.
bool NamesInput(Host& host, const std::string& input, const std::string& output) {
  return EditString(input, edit::kUpperCase) == EditString(output, edit::kUpperCase) ||
         host.files().SameFile(input, output);
}

}  // namespace

CommandResult RunSqueeze(Host& host, const std::string& argument) {
  Console& console = host.console();
  std::string inputName = argument;
  if (inputName.empty()) inputName = console.Ask("File to squeeze <FENLO.TXT> : ");
  inputName = EditString(inputName, edit::kFileName);
  if (inputName.empty()) inputName = kDefaultInput;
  if (inputName.rfind("/E", 0) == 0) return CommandResult::Clean;
  inputName = WithDefaultExtension(inputName, ".TXT");

  int error = io::kOk;
  std::unique_ptr<TextInput> input = host.files().OpenText(inputName, error);
  if (input == nullptr) {
    console.WriteLine(IoErrorText(error) + " - while opening text source");
    WriteFailureLine(host, inputName, IoErrorText(error));
    return CommandResult::Errors;
  }

  std::string base = BaseName(inputName);
  std::string outputName =
      EditString(console.Ask("Output file <" + base + ".NEW> : "), edit::kFileName);
  if (outputName.empty()) outputName = base + ".NEW";
  // Tested before the default extension is added, since the name must equal "CON:" exactly.
  bool toConsole = outputName == kConsoleName;
  if (!toConsole) outputName = WithDefaultExtension(outputName, ".NEW");
  // Has to come before CreateText, which would replace the file still being read.
  if (!toConsole && NamesInput(host, inputName, outputName)) {
    ReportRefusal(host, kOutputIsInput, outputName);
    return CommandResult::Errors;
  }

  std::unique_ptr<SqueezeOutput> output;
  if (toConsole) {
    output = std::make_unique<SqueezeOutput>(console);
  } else {
    std::unique_ptr<TextOutput> file = host.files().CreateText(outputName, error);
    if (file == nullptr) {
      console.WriteLine(IoErrorText(error) + " - while opening text output file");
      WriteFailureLine(host, outputName, SystemErrorText(host.files().LastFailure(), error));
      return CommandResult::Errors;
    }
    output = std::make_unique<SqueezeOutput>(std::move(file));
  }

  Squeezer squeezer(console, *input, host.files().DiskName(inputName), *output, toConsole,
                    MachineDiagnosticsRequested(host));
  squeezer.Run();
  // The squeezer still refers to the input, so Run must not be called after this; PrintSummary and
  // errorCount do not read it.
  input.reset();
  output->Close();
  squeezer.PrintSummary();
  return squeezer.errorCount() > 0 ? CommandResult::Errors : CommandResult::Clean;
}

}  // namespace zyk
