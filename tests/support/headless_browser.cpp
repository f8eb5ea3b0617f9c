/*
 * Loads a local page in a headless Chromium child process and hands back its DOM, log and exit
 * status. LoadInBrowser asks FindChromium for an executable and returns early with just a reason
 * when there is none. Otherwise it builds the command line, lets RunWithTimeout run it to its end
 * or a deadline, and then reads the two output files. The profile and those files sit beside the
 * screenshot, so runs that overlap in time need separate folders.
 */
#include "support/headless_browser.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/run_zyk.h"

namespace zyk::testing {
namespace {

// Runs `argv` with standard output and error sent to files, in its own process group so
// that a run that does not end in time can be stopped with all its helpers.
int RunWithTimeout(const std::vector<std::string>& argv, const std::filesystem::path& out,
                   const std::filesystem::path& err, int timeoutSeconds) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(outFile, 1);
    ::dup2(errFile, 2);
    std::vector<char*> args;
    // execv takes non-const pointers but does not write through them; they stay valid because
    // `argv` outlives the call.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 50 ms until it
  // ends.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    // The negative pid addresses the whole process group, whose id is the child's pid after its
    // setpgid(0, 0). The blocking waitpid then reaps the killed child, and -1 keeps a timeout
    // apart from the 137 that SIGKILL would give below.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::filesystem::path FindChromium() {
  for (const char* candidate : {"/usr/bin/chromium", "/usr/lib/chromium/chromium"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

BrowserRun LoadInBrowser(const std::filesystem::path& page, const std::filesystem::path& screenshot,
                         int width, int height, int timeoutSeconds) {
  BrowserRun run;
  std::filesystem::path chromium = FindChromium();
  if (chromium.empty()) {
    run.reason =
        "Debian's chromium is not installed (apt-get install -y chromium; .ci/run does it)";
    return run;
  }
  run.available = true;
  std::filesystem::path profile = screenshot.parent_path() / "chromium-profile";
  // A profile left by an earlier run is dropped, so each load starts from an empty one.
  std::filesystem::remove_all(profile);
  std::filesystem::create_directories(profile);
  std::vector<std::string> argv = {
      chromium.string(),
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--enable-logging=stderr",
      "--user-data-dir=" + profile.string(),
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + screenshot.string(),
      "--dump-dom"};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");  // the sandbox refuses to run as root
  argv.push_back("file://" + std::filesystem::absolute(page).string());
  std::filesystem::path out = screenshot.parent_path() / "chromium.out";
  std::filesystem::path err = screenshot.parent_path() / "chromium.err";
  run.status = RunWithTimeout(argv, out, err, timeoutSeconds);
  run.dom = ReadFile(out);
  run.log = ReadFile(err);
  std::filesystem::remove_all(profile);
  return run;
}

}  // namespace zyk::testing
