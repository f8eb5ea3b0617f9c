// End-to-end harness: runs the built zyk (or zykinfo) binary in a fresh temporary directory
// with piped console input and given files, and captures what it prints.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zyk::testing {

struct ZykRun {
  std::string output;
  std::string errors;  // the error stream, when it was kept apart from the output
  int status = -1;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // True when a temporary file of a new `name` (of any run) is left beside it.
  bool HasTemporaryOf(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Runs zyk with `args` in `dir`, feeding `input` on standard input. `env` entries are
// NAME=VALUE; PATH and ZYK_DATA_DIR point nowhere unless given, so that only the files of the
// test are found.
ZykRun RunZyk(const TempDir& dir, const std::vector<std::string>& args,
              const std::string& input = "", const std::vector<std::string>& env = {});
// The same, with the error stream captured apart from the console output.
ZykRun RunZykApart(const TempDir& dir, const std::vector<std::string>& args,
                   const std::string& input = "", const std::vector<std::string>& env = {});

// Runs `program` (an installed zyk, say) the same way.
ZykRun RunProgram(const std::string& program, const TempDir& dir,
                  const std::vector<std::string>& args, const std::string& input = "",
                  const std::vector<std::string>& env = {});

// Runs zykinfo with `args` in `dir`, the error stream captured apart from the output.
ZykRun RunZykInfo(const TempDir& dir, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {});

// The standard files of a zyk started by StartZyk (the null device where -1) and what the
// child does before it runs zyk (set a resource limit, say).
struct ChildSetup {
  int input = -1;
  int output = -1;
  int errors = -1;  // -1: the same as the output
  std::function<void()> beforeExec;
};

// Starts zyk with `args` in `dir` and the environment of RunZyk; the process id.
pid_t StartZyk(const TempDir& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}, const ChildSetup& setup = {});
// Starts zykinfo the same way.
pid_t StartZykInfo(const TempDir& dir, const std::vector<std::string>& args,
                   const ChildSetup& setup = {});
// Waits for a started zyk: its exit status, or 128 + the signal that ended it.
int WaitForZyk(pid_t pid);

// The directory of the repository (for examples and shipped files).
std::filesystem::path SourceDir();

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The bytes of examples/NAME, a file of the bundled example game.
std::string ReadExample(const std::string& name);

// Whether CMake found a Python 3 interpreter; the tests that need one skip without it:
//   if (!HavePython()) GTEST_SKIP() << kNoPython;
bool HavePython();
inline constexpr const char* kNoPython =
    "CMake found no Python 3 interpreter, which makes this test's game (tools/gen_game.py)";

// Whether the English Hunspell dictionary (Debian's hunspell-en-us) is installed; the
// spelling tests skip without it:
//   if (!HaveEnglishDictionary()) GTEST_SKIP() << kNoDictionary;
bool HaveEnglishDictionary();
inline constexpr const char* kNoDictionary = "no en_US dictionary (apt-get install hunspell-en-us)";

// Writes the generated game NAME.FNS and NAME.TXT of `scale` into `dir` with
// tools/gen_game.py and `options` (--seed N, --expect FILE); every argument is quoted for the
// shell. False when the generator fails.
bool GenerateGame(const TempDir& dir, const std::string& scale, const std::string& name,
                  const std::vector<std::string>& options = {});

}  // namespace zyk::testing
