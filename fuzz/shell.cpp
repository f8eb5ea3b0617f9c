// Fuzz target: the shell on a scripted console session, with a message text FENLO.TXT on
// the disk. The session always ends with status 0, a fatal fault is the last thing written,
// and no command but G (which may take the file for an image file) writes the message text.
//
// Input: byte 0 = disk limit in units of 8 bytes (0: none), then the console lines, the
// separator line and the content of FENLO.TXT. Lines that would start a command not yet
// covered here are left out of the script (see kLeftOut).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "shell/shell.h"
#include "util/edit_string.h"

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

   private:
    PromptCountingHost& host_;
  };

  MemoryHost& inner_;
  CountingConsole console_;
};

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
  size_t fault = output.find(" at address ");
  if (fault != std::string::npos) {
    // Without a disk limit only G faults: on an image file too short for its header.
    Require(limit != 0 || output.rfind("Unexpected end of file at address ") == fault - 22,
            "a fatal fault without a disk limit");
    size_t lineEnd = output.find('\n', fault);
    Require(lineEnd == output.size() - 1, "output after the fatal fault");
  }
  return 0;
}
