// The host layer on a POSIX system: the real console, file system, clock and environment.
// The only code of the program that calls the operating system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace zyk {

// Resolves a name against the disk: "\" becomes "/", and each component that does not
// exist as written is matched ignoring case. Returns the name as found, or as given
// (with "/" separators) where nothing matches.
std::string ResolveHostPath(const std::string& name);

// Writes `content` to a new file that then replaces the file `path` whole, as a created file
// replaces its target; false on failure, when the file stays as it was.
bool ReplaceFileWhole(const std::string& path, std::string_view content);

class PosixHost : public Host {
 public:
  PosixHost();
  ~PosixHost() override;
  Console& console() override;
  FileSystem& files() override;
  DateTime Now() override;
  SystemVersion OsVersion() override;
  std::vector<std::string> EnvironmentEntries() override;
  std::vector<std::string> DataDirectories() override;
  void SetBreakStatus(int status) override;

 private:
  std::unique_ptr<Console> console_;
  std::unique_ptr<FileSystem> files_;
  std::optional<std::vector<std::string>> dataDirectories_;  // once DataDirectories is asked
};

// Makes Ctrl-C print "^C" on its own line and end the program with status 0, or with the
// status given to SetBreakStatus, and a termination or hang-up signal end it as that signal
// does. Either way the terminal mode a key wait changed is restored and the temporary files
// of unfinished new files are removed.
void InstallConsoleBreak();

// Opens the null device on each closed standard input, output and error, so that no file
// the program opens takes their place: a closed input reads as its end, closed output is lost.
void OpenClosedStandardStreams();

// Makes a write past the process's file size limit, or into a pipe nobody reads, fail like
// any other write instead of ending the program by a signal: a file write is then a fatal
// fault (status 0), console output that nobody reads is dropped and the command completes.
void TreatSignalsAsWriteErrors();

// Sets the C library's heap up for a run that builds large tables, drops some, builds others
// and ends: freed memory is kept for the next blocks, and the heap's first megabytes are asked
// for in large pages where the system gives them on request. Nothing is touched here.
void PrepareHeapForOneRun();

}  // namespace zyk
