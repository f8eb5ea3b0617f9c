// A host over a MemoryHost whose n-th file write fails, wherever it falls: appends, records
// rewritten in place and text lines alike (a disk limit catches only writes that grow a file).
#pragma once

#include "host/memory_host.h"

namespace zyk::testing {

class WriteFaultHost : public Host {
 public:
  explicit WriteFaultHost(MemoryHost& inner);
  ~WriteFaultHost() override;

  Console& console() override { return inner_.console(); }
  FileSystem& files() override;
  DateTime Now() override { return inner_.Now(); }
  SystemVersion OsVersion() override { return inner_.OsVersion(); }
  std::vector<std::string> EnvironmentEntries() override { return inner_.EnvironmentEntries(); }

  // Makes the n-th write from the start fail (0: none fails).
  void FailWrite(long n) { failAt_ = n; }
  // Writes passed so far, the failing one included.
  long writes() const { return writes_; }
  // Counts one write; false when it is the one to fail.
  bool PassWrite() { return ++writes_ != failAt_; }

 private:
  class Files;
  MemoryHost& inner_;
  std::unique_ptr<Files> files_;
  long failAt_ = 0;
  long writes_ = 0;
};

// True when `output` ends in the shell's report of the fatal fault `fault` ("Disk write
// error", "Directory is full", ...) with the place it arose.
bool EndsInFault(const std::string& output, const std::string& fault);

}  // namespace zyk::testing
