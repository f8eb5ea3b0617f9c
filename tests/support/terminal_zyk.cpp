/*
 * Runs a program on a new pseudo-terminal in a child process and talks to it through the master
 * side. The constructor forks and starts the program; after that, output is gathered only while
 * WaitFor or Wait calls ReadSome, which appends what it read to output_ and, when nothing is there
 * to read, checks whether the child has ended. A status_ below 0 means the child has not been
 * reaped yet, which tells the destructor whether it still has to kill it.
 */
#include "support/terminal_zyk.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace zyk::testing {
namespace {

// How long WaitFor goes on while nothing is shown, before it gives up.
constexpr int kQuietLimitMs = 10000;
// The longest wait of one ReadSome call; 200 such steps in a row without output make up the quiet
// limit.
constexpr int kStepMs = 50;

// The name is compared with its '=' included, so HOME=/x replaces the default HOME but would leave
// an entry such as HOMEPATH= alone; a name without a default is added at the end.
std::vector<std::string> TerminalEnvironment(const TempDir& dir,
                                             const std::vector<std::string>& env) {
  std::string base = dir.path().string();
  std::vector<std::string> entries = {"PATH=" + base + "/nowhere",
                                      "ZYK_DATA_DIR=" + base + "/nowhere", "HOME=" + base,
                                      "TERM=dumb", "INPUTRC=/dev/null"};
  for (const std::string& e : env) {
    std::string name = e.substr(0, e.find('=') + 1);
    auto same = [&](const std::string& entry) { return entry.starts_with(name); };
    auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it != entries.end())
      *it = e;
    else
      entries.push_back(e);
  }
  return entries;
}

}  // namespace

TerminalZyk::TerminalZyk(const TempDir& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& program) {
  std::string binary = program.empty() ? std::string(ZYK_BINARY) : program;
  std::vector<std::string> envStrings = TerminalEnvironment(dir, env);
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  std::string slaveName = ::ptsname(master_);
  // Kept open so that the terminal's mode can still be read after the program ended.
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  ::tcgetattr(slave_, &initial_);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    // Only a session leader without a terminal can take this one as its controlling terminal, so
    // setsid comes first; a typed Ctrl-C can then reach the program as SIGINT.
    int tty = ::open(slaveName.c_str(), O_RDWR);
    if (tty < 0 || ::chdir(dir.path().c_str()) != 0) _exit(127);
    ::ioctl(tty, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(tty, fd);
    std::vector<std::string> argStrings = {binary};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(binary.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and buffers copied from the
    // test process.
    _exit(127);
  }
}

TerminalZyk::~TerminalZyk() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void TerminalZyk::Type(const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool TerminalZyk::ReadSome(int ms) {
  pollfd shown{master_, POLLIN, 0};
  // Output goes before the end of the program: when bytes arrive within ms, the child's state is
  // not looked at and the result is true.
  if (::poll(&shown, 1, ms) > 0 && (shown.revents & POLLIN) != 0) {
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (status_ >= 0) return false;
  int raw = 0;
  if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
    // An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // What was shown before the end is still to be read.
    while (::poll(&shown, 1, 0) > 0 && (shown.revents & POLLIN) != 0) {
      char buffer[4096];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<size_t>(n));
    }
    return false;
  }
  return true;
}

int TerminalZyk::Count(const std::string& text) const {
  int count = 0;
  for (size_t at = output_.find(text); at != std::string::npos;
       at = output_.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

bool TerminalZyk::WaitFor(const std::string& text, int count) {
  int quiet = 0;
  // The count covers all output since the start, so waiting for a second prompt needs a count of
  // 2.
  while (Count(text) < count) {
    size_t before = output_.size();
    if (!ReadSome(kStepMs)) return Count(text) >= count;
    quiet = output_.size() == before ? quiet + kStepMs : 0;
    if (quiet >= kQuietLimitMs) return false;
  }
  return true;
}

termios TerminalZyk::Mode() const {
  termios mode{};
  ::tcgetattr(slave_, &mode);
  return mode;
}

void TerminalZyk::Signal(int sig) { ::kill(pid_, sig); }

int TerminalZyk::Wait() {
  int quiet = 0;
  // Reading goes on during the wait, since a program whose output nobody takes can block on a full
  // terminal and never end.
  while (status_ < 0) {
    size_t before = output_.size();
    if (!ReadSome(kStepMs)) break;
    quiet = output_.size() == before ? quiet + kStepMs : 0;
    // A program that hangs is ended, so that the test reports it instead of hanging too.
    if (quiet >= kQuietLimitMs) ::kill(pid_, SIGKILL);
  }
  if (status_ < 0) {
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  return status_;
}

}  // namespace zyk::testing
