// The zykinfo entry point: the real host, fatal faults, the command line and the exit status.
#include <string>
#include <vector>

#include "host/posix_host.h"
#include "inspector/zykinfo_command.h"
#include "util/exit_status.h"
#include "util/fault_catcher.h"

int main(int argc, char** argv) {
  zyk::PrepareHeapForOneRun();
  zyk::TreatSignalsAsWriteErrors();
  zyk::PosixHost host;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zyk::Console& console = host.console();
  // Starts as a failure, so a run that ends before the lambda assigns it cannot report success.
  int status = zyk::kExitFailure;
  zyk::RunEnding ending =
      zyk::RunCatchingFaults([&] { status = zyk::inspector::RunZykInfo(host, arguments); });
  if (ending.kind != zyk::RunEnding::Kind::kCompleted) {
    console.WriteErrorLine("zykinfo: " + ending.fault + " at address " +
                           zyk::PlaceText(ending.place));
    status = zyk::kExitFailure;
  }
  // Comes last, after the fault line may have been written; a reported console write failure
  // replaces even a successful status, so that cut-off output does not pass for a good run.
  if (zyk::ReportConsoleWriteFailure(console, "zykinfo")) status = zyk::kExitFailure;
  return status;
}
