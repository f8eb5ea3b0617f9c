#include "host/memory_budget.h"

#include <new>

namespace zyk {

bool MemoryBudget::Obtain(size_t bytes) {
  ++checks_;
  if (failAt_ > 0 && (checks_ == failAt_ || (failOnward_ && checks_ > failAt_))) return false;
  if (bytes <= headroom_) {
    headroom_ -= bytes;
    return true;
  }
  // Make sure the block can really be had: a failing allocation reports like the budget. A
  // small block is probed with a span that covers it and the next ones (one probe, not one
  // for each); when the span cannot be had, the block alone is tried.
  if (bytes < kProbeSpan && Probe(kProbeSpan)) {
    headroom_ = kProbeSpan - bytes;
    return true;
  }
  headroom_ = 0;
  return Probe(bytes);
}

bool MemoryBudget::Probe(size_t bytes) {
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
