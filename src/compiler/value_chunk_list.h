// ValueChunkList: the growable list of 16-bit values kept in chunks of 11, under the
// memory rule (the MENU section fills it, the data file writer empties it).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

class ValueChunkList {
 public:
  static constexpr int kChunkSize = 11;
  using Chunk = std::array<int16_t, kChunkSize>;

  ValueChunkList(Host& host, Diagnostics& diagnostics) : host_(host), diagnostics_(diagnostics) {}

  void AppendValue(int16_t value);
  void Reset();

  // Values appended, as a 16-bit count.
  int16_t count() const { return count_; }
  int fillIndex() const { return fill_; }
  const Chunk& openChunk() const { return open_; }
  // The full chunks, in the order they were filled.
  const std::vector<Chunk>& chunks() const { return chunks_; }

 private:
  Host& host_;
  Diagnostics& diagnostics_;
  int16_t count_ = 0;
  int fill_ = 0;
  Chunk open_{};
  std::vector<Chunk> chunks_;
};

}  // namespace zyk
