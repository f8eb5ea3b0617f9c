// Fuzz target: the shell on a scripted console session, with a message text FENLO.TXT on
// the disk. The session always ends with status 0, a fatal fault is the last thing written,
// and no command writes the message text.
//
// Input: byte 0 = disk limit in units of 8 bytes (0: none), then the console lines, the
// separator line and the content of FENLO.TXT. Lines that would start a command not yet
// covered here are left out of the script (see kLeftOut).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shell/shell.h"
#include "util/edit_string.h"

namespace zyk::fuzz {
namespace {

// The command letters whose commands this target does not drive: a script line whose edited
// form starts one of them is dropped (also where it would be the answer to a prompt).
constexpr std::string_view kLeftOut = "CGMH";

// Lines left out of the script: those that start a command not driven here, and the output
// name CON:, which would put the message text (that may hold anything) among the messages.
bool LeftOut(const std::string& line) {
  if (EditString(line.substr(0, 255), edit::kFileName) == "CON:") return true;
  std::string edited = EditString(line.substr(0, 255), edit::kCommandLine);
  if (edited.empty()) return false;
  if (edited.rfind("/H", 0) == 0) return true;
  return kLeftOut.find(edited[0]) != std::string_view::npos;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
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
  Require(RunShell(host, {}) == 0, "exit status not 0");
  Require(host.files().Get("FENLO.TXT") == text, "the message text changed");
  const std::string& output = host.console().output();
  Require(fuzz::Count(output, "ZYK> ") <= lines + 1, "more prompts than console lines");
  size_t fault = output.find(" at address ");
  if (fault != std::string::npos) {
    Require(limit != 0, "a fatal fault without a disk limit");
    size_t lineEnd = output.find('\n', fault);
    Require(lineEnd == output.size() - 1, "output after the fatal fault");
  }
  return 0;
}
