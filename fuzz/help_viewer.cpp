// Fuzz target: the help viewer on ZYK.HLP and two further help files A.HLP and B.HLP that
// chain lines ("@A", "@B", also in loops) may name, with a scripted answer sequence. The
// viewer ends (the fuzzer's time bound catches a hang) and never writes a file.
//
// Input: byte 0 = switches (bit 0: the first console line is the topic path to start with),
// then the console lines, ZYK.HLP, A.HLP and B.HLP, separated by the separator line.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "help/help_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t switches = input.TakeByte();
  std::vector<std::string> lines = fuzz::SplitLines(input.TakePart());
  const std::map<std::string, std::string> files = {
      {"ZYK.HLP", input.TakePart()},
      {"A.HLP", input.TakePart()},
      {"B.HLP", input.TakeRest()},
  };

  MemoryHost host;
  for (const auto& [name, content] : files) host.files().Put(name, content);
  std::string path;
  size_t first = 0;
  if ((switches & 1) != 0 && !lines.empty()) path = lines[first++];
  for (size_t i = first; i < lines.size(); ++i) host.console().AddInput(lines[i]);
  RunHelp(host, path);

  Require(host.files().Names().size() == files.size(), "the help viewer made a file");
  for (const auto& [name, content] : files) {
    Require(host.files().Get(name) == content, "the help viewer changed a help file");
  }
  return 0;
}
