// The program entry: the real host, the standard streams, the console break and the shell.
#include <string>
#include <vector>

#include "host/posix_host.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  zyk::OpenClosedStandardStreams();
  zyk::InstallConsoleBreak();
  zyk::TreatSignalsAsWriteErrors();
  zyk::PosixHost host;
  std::vector<std::string> parameters(argv + 1, argv + argc);
  return zyk::RunShell(host, parameters);
}
