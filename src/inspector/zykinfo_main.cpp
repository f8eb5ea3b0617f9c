// The zykinfo entry point: the real host, fatal faults, and the command line.
#include <new>
#include <string>
#include <vector>

#include "host/posix_host.h"
#include "inspector/zykinfo_command.h"
#include "util/file_helpers.h"

int main(int argc, char** argv) {
  zyk::TreatSignalsAsWriteErrors();
  zyk::PosixHost host;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zyk::Console& console = host.console();
  try {
    int status = zyk::inspector::RunZykInfo(host, arguments);
    console.Flush();
    return status;
  } catch (const zyk::IoFault& fault) {
    console.WriteErrorLine(zyk::IoErrorText(fault.code) + " at address " +
                           zyk::PlaceText(fault.place));
  } catch (const zyk::InternalFault& fault) {
    console.WriteErrorLine(fault.description + " at address " + zyk::PlaceText(fault.place));
  } catch (const std::bad_alloc&) {
    console.WriteErrorLine("Heap overflow error at address " +
                           zyk::PlaceText(zyk::PlaceNumber(std::source_location::current())));
  }
  return 0;
}
