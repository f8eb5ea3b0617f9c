// The memory budget through which every block a compile keeps is obtained.
// Tests can make any chosen check point fail to see the "?Not enough memory" paths.
#pragma once

#include <cstddef>

namespace zyk {

class MemoryBudget {
 public:
  static constexpr size_t kProbeSpan = size_t{64} * 1024;
  // One check point: true when a block of `bytes` can be obtained now. A real allocation of
  // at least that size is made and released to find out, for small blocks one of kProbeSpan
  // bytes now and then, whose room the following small blocks then take.
  bool Obtain(size_t bytes);
  // Makes the n-th check point from now fail (1 = the next one); 0 turns injection off.
  void FailAt(long n);
  // Makes every check point from the n-th on fail.
  void FailFrom(long n);
  // Number of check points passed since the budget was made or last reset.
  long checks() const { return checks_; }
  void ResetCount() { checks_ = 0; }

 private:
  // Allocates and releases a block of `bytes`: false when it cannot be had.
  static bool Probe(size_t bytes);

  long checks_ = 0;
  long failAt_ = 0;
  bool failOnward_ = false;
  // Bytes that a probe showed could be had beyond the blocks obtained since: a block within
  // them needs no probe of its own.
  size_t headroom_ = 0;
};

}  // namespace zyk
