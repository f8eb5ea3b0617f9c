/*
 * Runs the built binaries in a temporary directory and captures what they print. The Run*
 * functions go through Run, which puts the input in a file, has Start fork and execute the
 * program, waits with WaitForZyk and then takes the output files away again. StartZyk and
 * StartZykInfo expose the Start step alone, so their caller has to wait for the process and close
 * its own descriptors. The child gets a built environment instead of the test's own, which keeps
 * results independent of the user's settings.
 */
#include "support/run_zyk.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include "host/host.h"

namespace zyk::testing {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("zyk-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // create_directory returns false when the directory already exists, so a name in use leads to
    // another random number; other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  auto file = path_ / name;
  // Lets `name` hold folders: "a/b.txt" creates "a" first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
}

std::string TempDir::Read(const std::string& name) const { return ReadFile(path_ / name); }

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

bool TempDir::HasTemporaryOf(const std::string& name) const {
  const std::filesystem::path target = path_ / name;
  // Only the start of each file name is compared, so whatever follows the suffix does not matter.
  const std::string prefix = target.filename().string() + kReplacementSuffix;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
    if (entry.path().filename().string().starts_with(prefix)) return true;
  }
  return false;
}

std::filesystem::path SourceDir() { return ZYK_SOURCE_DIR; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // For a file that could not be opened this inserts nothing, and the result is an empty string.
  content << in.rdbuf();
  return content.str();
}

std::string ReadExample(const std::string& name) {
  return ReadFile(SourceDir() / "examples" / name);
}

bool HavePython() { return std::string_view(ZYK_PYTHON) != ""; }

bool HaveEnglishDictionary() { return std::filesystem::exists("/usr/share/hunspell/en_US.dic"); }

namespace {

// `text` in single quotes for the shell, a quote in it closed, escaped and reopened.
std::string ShellQuoted(const std::string& text) {
  // The text it's becomes 'it'\''s', which the shell reads back as one word.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

bool GenerateGame(const TempDir& dir, const std::string& scale, const std::string& name,
                  const std::vector<std::string>& options) {
  std::string command = ShellQuoted(ZYK_PYTHON) + " " +
                        ShellQuoted((SourceDir() / "tools" / "gen_game.py").string()) + " " +
                        ShellQuoted(scale) + " " + ShellQuoted(dir.path().string()) + " " +
                        ShellQuoted(name);
  for (const std::string& option : options) command += " " + ShellQuoted(option);
  command += " > /dev/null";
  return std::system(command.c_str()) == 0;
}

namespace {

// Reads a capture file and deletes it, so that a test looking into the directory afterwards finds
// only its own files and the program's.
std::string TakeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  in.close();
  std::filesystem::remove(path);
  return s.str();
}

pid_t Start(const std::string& program, const TempDir& dir, const std::vector<std::string>& args,
            const std::vector<std::string>& env, const ChildSetup& setup) {
  pid_t pid = ::fork();
  // The parent returns at once with the child's id; everything below runs in the child, which
  // leaves only through execve or _exit.
  if (pid != 0) return pid;
  // Because the directory changes before execve, a relative `program` would be looked up from
  // `dir`.
  if (::chdir(dir.path().c_str()) != 0) _exit(127);
  int null = ::open("/dev/null", O_RDWR);
  int output = setup.output >= 0 ? setup.output : null;
  ::dup2(setup.input >= 0 ? setup.input : null, 0);
  ::dup2(output, 1);
  ::dup2(setup.errors >= 0 ? setup.errors : output, 2);
  // Runs after the standard streams are in place and in the child alone, so a resource limit set
  // here does not touch the test process.
  if (setup.beforeExec) setup.beforeExec();
  // PATH and ZYK_DATA_DIR hold the first two slots, so an entry in `env` replaces the default
  // instead of adding a second variable of that name. Other entries, such as HOME=/x, are
  // appended.
  std::vector<std::string> envStrings = {"PATH=" + dir.path().string() + "/nowhere",
                                         "ZYK_DATA_DIR=" + dir.path().string() + "/nowhere"};
  for (const auto& e : env) {
    if (e.rfind("PATH=", 0) == 0)
      envStrings[0] = e;
    else if (e.rfind("ZYK_DATA_DIR=", 0) == 0)
      envStrings[1] = e;
    else
      envStrings.push_back(e);
  }
  // The pointers are taken only once `envStrings` is complete, since a later push_back could move
  // the strings and leave them dangling. The same order holds for `argStrings` below.
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execve(program.c_str(), argv.data(), envp.data());
  // Reached only when execve failed; 127 is also what a shell reports for a command it cannot
  // find.
  _exit(127);
}

// Files carry the streams instead of pipes, so a program that prints a lot cannot block on a full
// pipe while the test is still waiting for it.
ZykRun Run(const std::string& program, const TempDir& dir, const std::vector<std::string>& args,
           const std::string& input, const std::vector<std::string>& env, bool errorsApart) {
  auto inPath = dir.path() / ".zyk-stdin";
  auto outPath = dir.path() / ".zyk-stdout";
  auto errPath = dir.path() / ".zyk-stderr";
  {
    // The inner block closes the stream, which flushes the input to disk before the child starts
    // reading it.
    std::ofstream in(inPath, std::ios::binary);
    in << input;
  }
  ChildSetup setup;
  setup.input = ::open(inPath.c_str(), O_RDONLY);
  setup.output = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errorsApart) setup.errors = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = Start(program, dir, args, env, setup);
  // The child has its own copies from the fork, so the parent gives up these. `errors` is still -1
  // when the streams are not kept apart.
  for (int fd : {setup.input, setup.output, setup.errors}) {
    if (fd >= 0) ::close(fd);
  }
  ZykRun run;
  // The wait comes before the files are read, as the output is complete only once the program has
  // ended.
  run.status = WaitForZyk(pid);
  run.output = TakeFile(outPath);
  if (errorsApart) run.errors = TakeFile(errPath);
  std::filesystem::remove(inPath);
  return run;
}

}  // namespace

pid_t StartZyk(const TempDir& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env, const ChildSetup& setup) {
  return Start(ZYK_BINARY, dir, args, env, setup);
}

pid_t StartZykInfo(const TempDir& dir, const std::vector<std::string>& args,
                   const ChildSetup& setup) {
  return Start(ZYKINFO_BINARY, dir, args, {}, setup);
}

int WaitForZyk(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 3 gives 3, while an end by SIGSEGV, signal 11, gives 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ZykRun RunZyk(const TempDir& dir, const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& env) {
  return Run(ZYK_BINARY, dir, args, input, env, false);
}

ZykRun RunZykApart(const TempDir& dir, const std::vector<std::string>& args,
                   const std::string& input, const std::vector<std::string>& env) {
  return Run(ZYK_BINARY, dir, args, input, env, true);
}

ZykRun RunProgram(const std::string& program, const TempDir& dir,
                  const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& env) {
  return Run(program, dir, args, input, env, false);
}

ZykRun RunZykInfo(const TempDir& dir, const std::vector<std::string>& args,
                  const std::vector<std::string>& env) {
  // The empty input means that zykinfo meets the end of file at its first read of standard input.
  return Run(ZYKINFO_BINARY, dir, args, "", env, true);
}

}  // namespace zyk::testing
