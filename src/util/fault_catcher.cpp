/*
 * Turns whatever exception ends a run into a RunEnding value, and after the run tells whether
 * console output was lost.
 */
#include "util/fault_catcher.h"

#include <new>
#include <stdexcept>

#include "host/fatal_fault.h"
#include "util/file_helpers.h"

namespace zyk {

RunEnding RunCatchingFaults(const std::function<void()>& run, std::source_location where) {
  using Kind = RunEnding::Kind;
  try {
    run();
    return {};
  } catch (const IoFault& fault) {
    return {Kind::kFault, IoErrorText(fault.code), fault.place, fault.file};
  } catch (const InternalFault& fault) {
    return {Kind::kFault, fault.description, fault.place};
  } catch (const ProgramExit&) {
    // No text or place is passed on, since whoever threw ProgramExit has already written its
    // message.
    return {Kind::kProgramExit, {}, 0};
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, its base class, which would otherwise take it.
    return {Kind::kFault, "Heap overflow error", PlaceNumber(where)};
  } catch (const std::exception& e) {
    return {Kind::kFault, std::string("Runtime error: ") + e.what(), PlaceNumber(where)};
  }
}

bool ReportConsoleWriteFailure(Console& console, const std::string& program) {
  // Flushed first, so that a failure of the last buffered writes shows in WriteFailure.
  console.Flush();
  int failure = console.WriteFailure();
  if (failure == 0) return false;
  console.WriteErrorLine(
      program + ": cannot write standard output: " + SystemErrorText(failure, io::kWriteError));
  return true;
}

}  // namespace zyk
