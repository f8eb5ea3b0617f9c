/*
 * Runs the program on a pseudo-terminal, so that it behaves as it does for a person typing. Its
 * output gathers in shown_, which is not trimmed, so Count and WaitFor look at the whole session.
 * Output is read only inside WaitFor and Finish; what the program prints in between stays in the
 * terminal until then. A test usually alternates WaitFor and Type and calls Finish once at the
 * end.
 */
#include "support/run_pty.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zyk::testing {
namespace {

// A guard against a program that never shows what is waited for, not a measure of speed.
constexpr int kStallMilliseconds = 20000;

std::vector<std::string> SessionEnvironment(const TempDir& dir,
                                            const std::vector<std::string>& env) {
  std::string base = dir.path().string();
  // These defaults keep the machine's programs, data, home folder and readline settings out of the
  // session.
  std::vector<std::string> entries = {"PATH=" + base + "/nowhere",
                                      "ZYK_DATA_DIR=" + base + "/nowhere", "HOME=" + base,
                                      "TERM=dumb", "INPUTRC=/dev/null"};
  for (const std::string& e : env) {
    // The name keeps its "=", so that "HOME=/x" replaces the entry starting with "HOME=" and not
    // one for a longer name such as "HOMEPAGE=".
    std::string name = e.substr(0, e.find('=') + 1);
    bool replaced = false;
    for (std::string& entry : entries) {
      if (entry.rfind(name, 0) == 0) {
        entry = e;
        replaced = true;
      }
    }
    if (!replaced) entries.push_back(e);
  }
  return entries;
}

}  // namespace

TerminalSession::TerminalSession(const TempDir& dir, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env) {
  std::vector<std::string> envStrings = SessionEnvironment(dir, env);
  std::vector<std::string> argStrings = {ZYK_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  // The child gets the terminal as its standard input, output and error; master_ is the test's end
  // of it.
  pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    if (::chdir(dir.path().c_str()) != 0) _exit(127);
    std::vector<char*> envp;
    // The pointers lead into envStrings, which must stay unchanged until execve.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(ZYK_BINARY, argv.data(), envp.data());
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void TerminalSession::Type(const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
    // A signal that interrupts the write is no failure; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool TerminalSession::ReadMore() {
  pollfd p{master_, POLLIN, 0};
  // The limit holds for one silence, not for the session: any output starts it anew.
  int ready = ::poll(&p, 1, kStallMilliseconds);
  if (ready <= 0) return false;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // the program ended: the terminal is closed
  shown_.append(buffer, static_cast<size_t>(n));
  return true;
}

size_t TerminalSession::Count(const std::string& text) const {
  size_t count = 0;
  // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
  for (size_t at = shown_.find(text); at != std::string::npos; at = shown_.find(text, at + 1)) {
    ++count;
  }
  return count;
}

bool TerminalSession::WaitFor(const std::string& text, size_t count) {
  // Text shown earlier counts as well, so waiting for a second prompt needs a `count` of 2.
  while (Count(text) < count) {
    if (!ReadMore()) return false;
  }
  return true;
}

int TerminalSession::Finish() {
  while (ReadMore()) {
  }
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);  // it stalled without ending
    ::waitpid(pid_, &status, 0);
  }
  // The child has been reaped, so the destructor must not signal this pid again.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zyk::testing
