// Fuzz target: the shell on a scripted console session, with a message text FENLO.TXT on
// the disk. The session always ends with status 0, a fatal fault is the last thing written,
// and no command but G (which may take the file for an image file) writes the message text.
//
// Input: byte 0 = disk limit in units of 8 bytes (0: none), then the console lines, the
// separator line and the content of FENLO.TXT. Lines that would start a command not yet
// covered here are left out of the script (see kLeftOut).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "shell/shell.h"
#include "util/edit_string.h"
#include "util/file_helpers.h"

namespace zyk::fuzz {
namespace {

// The command letters whose commands this target does not drive: a script line whose edited
// form starts one of them is dropped (also where it would be the answer to a prompt). M is
// left out: its templates are not on the in-memory disk.
constexpr std::string_view kLeftOut = "M";

// Lines left out of the script: those that start a command not driven here, and the output
// name CON:, which would put the message text (that may hold anything) among the messages.
bool LeftOut(const std::string& line) {
  if (EditString(line.substr(0, 255), edit::kFileName) == "CON:") return true;
  std::string edited = EditString(line.substr(0, 255), edit::kCommandLine);
  if (edited.empty()) return false;
  return kLeftOut.find(edited[0]) != std::string_view::npos;
}

// A host over a MemoryHost that counts the shell's prompts: the writes of "ZYK> " alone (a
// file name in a message may hold that text too).
class PromptCountingHost : public Host {
 public:
  explicit PromptCountingHost(MemoryHost& inner) : inner_(inner), console_(*this) {}

  Console& console() override { return console_; }
  FileSystem& files() override { return inner_.files(); }
  DateTime Now() override { return inner_.Now(); }
  SystemVersion OsVersion() override { return inner_.OsVersion(); }
  std::vector<std::string> EnvironmentEntries() override { return inner_.EnvironmentEntries(); }

  size_t prompts = 0;

 private:
  class CountingConsole : public Console {
   public:
    explicit CountingConsole(PromptCountingHost& host) : host_(host) {}
    void Write(std::string_view text) override {
      if (text == "ZYK> ") ++host_.prompts;
      host_.inner_.console().Write(text);
    }
    bool ReadLine(std::string& line) override { return host_.inner_.console().ReadLine(line); }
    void WaitForKey() override { host_.inner_.console().WaitForKey(); }
    void Flush() override { host_.inner_.console().Flush(); }
    bool AtLineStart() const override { return host_.inner_.console().AtLineStart(); }
    void WriteErrorLine(std::string_view text) override {
      host_.inner_.console().WriteErrorLine(text);
    }

   private:
    PromptCountingHost& host_;
  };

  MemoryHost& inner_;
  CountingConsole console_;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// True when `line` is the shell's report of a fatal I/O fault: an I/O error text, " at address "
// and the place. A message that echoes source text or a file name may hold " at address "
// too, but never starts a line with an I/O error text.
bool IsFaultLine(std::string_view line) {
  constexpr std::string_view kAt = " at address ";
  constexpr size_t kPlace = 9;  // "HHHH:HHHH"
  if (line.size() < kAt.size() + kPlace) return false;
  std::string_view place = line.substr(line.size() - kPlace);
  for (size_t i = 0; i < kPlace; ++i) {
    if (i == 4 ? place[i] != ':' : !IsHexDigit(place[i])) return false;
  }
  std::string_view rest = line.substr(0, line.size() - kPlace);
  if (rest.substr(rest.size() - kAt.size()) != kAt) return false;
  std::string_view text = rest.substr(0, rest.size() - kAt.size());
  for (int code : {1, 2, 3, 4, 144, 145, 153, 240, 241, 242, 243, 255}) {
    if (text == IoErrorText(code)) return true;
  }
  return false;
}

// The number of the first output line that reports a fatal fault, if any.
std::optional<size_t> FirstFaultLine(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsFaultLine(lines[i])) return i;
  }
  return std::nullopt;
}

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t limit = input.TakeByte();
  std::string script = input.TakePart();
  std::string text = input.TakeRest();

  MemoryHost host;
  host.files().Put("FENLO.TXT", text);
  if (limit != 0) host.files().SetDiskLimit(8L * limit);
  size_t lines = 0;
  for (const std::string& line : fuzz::SplitLines(script)) {
    if (fuzz::LeftOut(line)) continue;
    host.console().AddInput(line);
    ++lines;
  }
  fuzz::PromptCountingHost counting(host);
  Require(RunShell(counting, {}) == 0, "exit status not 0");
  const std::string& output = host.console().output();
  Require(host.files().Get("FENLO.TXT") == text || output.find("FGR> ") != std::string::npos,
          "the message text changed");
  Require(counting.prompts <= lines + 1, "more prompts than console lines");
  std::vector<std::string> outputLines = fuzz::SplitLines(output);
  std::optional<size_t> fault = fuzz::FirstFaultLine(outputLines);
  if (fault) {
    // Without a disk limit only G faults: on an image file too short for its header.
    Require(limit != 0 || outputLines[*fault].rfind(IoErrorText(io::kUnexpectedEnd), 0) == 0,
            "a fatal fault without a disk limit");
    Require(*fault + 1 == outputLines.size() && output.back() == '\n',
            "output after the fatal fault");
  }
  return 0;
}
