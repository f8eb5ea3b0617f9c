// The zykinfo entry point: the real host, fatal faults, the command line and the exit status.
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/posix_host.h"
#include "inspector/zykinfo_command.h"
#include "util/exit_status.h"
#include "util/fault_catcher.h"

namespace {

// A run builds its tables, drops some, builds others and ends. Left to itself the C library
// gives every large block pages of its own and hands them back when it is freed, so that the
// next block faults in fresh pages again; kept in one heap that is never trimmed, freed memory
// serves the next blocks (fewer page faults, and no unmapping).
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  constexpr int kLargestHeapBlock = 32 << 20;  // the library's own upper bound
  constexpr int kNeverTrim = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kNeverTrim);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  zyk::TreatSignalsAsWriteErrors();
  zyk::PosixHost host;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zyk::Console& console = host.console();
  int status = zyk::kExitFailure;
  zyk::RunEnding ending =
      zyk::RunCatchingFaults([&] { status = zyk::inspector::RunZykInfo(host, arguments); });
  if (ending.kind != zyk::RunEnding::Kind::kCompleted) {
    console.WriteErrorLine("zykinfo: " + ending.fault + " at address " +
                           zyk::PlaceText(ending.place));
    status = zyk::kExitFailure;
  }
  if (zyk::ReportConsoleWriteFailure(console, "zykinfo")) status = zyk::kExitFailure;
  return status;
}
