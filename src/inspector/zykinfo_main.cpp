// The zykinfo entry point: the real host, fatal faults, the command line and the exit status.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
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

// The heap's first megabytes are asked for in large pages where the system gives them on
// request: a big view's tables then take hundreds of page faults in place of thousands (each
// small one costs about a microsecond). The block is freed at once and stays at the top of the
// heap, where the next blocks are cut from it; nothing is touched here.
void AskForLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHeapStart = 16 << 20;    // below the threshold above: taken from the heap
  constexpr uintptr_t kLargePage = 2 << 20;  // the large page of the usual 4 KiB-page systems
  void* block = std::malloc(kHeapStart);
  if (block == nullptr) return;
  auto from = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
  auto to = (reinterpret_cast<uintptr_t>(block) + kHeapStart) & ~(kLargePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  AskForLargePages();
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
