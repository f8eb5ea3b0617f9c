/*
 * Collects values in an open chunk and stores each full chunk once ObtainBlock grants its memory.
 */
#include "compiler/value_chunk_list.h"

#include "util/file_helpers.h"

namespace zyk {

void ValueChunkList::AppendValue(int16_t value) {
  count_ = static_cast<int16_t>(static_cast<uint16_t>(count_) + 1u);
  open_[fill_] = value;
  ++fill_;
  if (fill_ < kChunkSize) return;
  // open_ keeps its old values, so only slots below fill_ are current.
  fill_ = 0;
  // A chunk is 11 values and its link.
  if (!ObtainBlock(host_, diagnostics_, kChunkSize * 2 + 4)) return;
  chunks_.push_back(open_);
}

void ValueChunkList::Reset() {
  count_ = 0;
  fill_ = 0;
  open_ = {};
  chunks_.clear();
}

}  // namespace zyk
