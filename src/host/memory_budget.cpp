#include "host/memory_budget.h"

#include <new>

namespace zyk {

bool MemoryBudget::Obtain(size_t bytes) {
  ++checks_;
  if (failAt_ > 0 && (checks_ == failAt_ || (failOnward_ && checks_ > failAt_))) return false;
  // Make sure the block can really be had: a failing allocation reports like the budget.
  char* probe = new (std::nothrow) char[bytes == 0 ? 1 : bytes];
  if (probe == nullptr) return false;
  delete[] probe;
  return true;
}

void MemoryBudget::FailAt(long n) {
  failAt_ = n > 0 ? checks_ + n : 0;
  failOnward_ = false;
}

void MemoryBudget::FailFrom(long n) {
  FailAt(n);
  failOnward_ = n > 0;
}

}  // namespace zyk
