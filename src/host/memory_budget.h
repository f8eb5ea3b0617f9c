// The memory budget through which every block a compile keeps is obtained.
// Tests can make any chosen check point fail to see the "?Not enough memory" paths.
#pragma once

#include <cstddef>

namespace zyk {

class MemoryBudget {
 public:
  // One check point: true when a block of `bytes` can be obtained now.
  bool Obtain(size_t bytes);
  // Makes the n-th check point from now fail (1 = the next one); 0 turns injection off.
  void FailAt(long n);
  // Makes every check point from the n-th on fail.
  void FailFrom(long n);
  // Number of check points passed since the budget was made or last reset.
  long checks() const { return checks_; }
  void ResetCount() { checks_ = 0; }

 private:
  long checks_ = 0;
  long failAt_ = 0;
  bool failOnward_ = false;
};

}  // namespace zyk
