// How full a data file is: each limit of the format (nodes, items, message numbers, text
// records, the name area, vocabulary records, menu entries) as used of available.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspector/data_file_decoder.h"

namespace zyk::inspector {

struct LimitUse {
  std::string name;  // "Nodes", "Items", ...
  int64_t used = 0;
  int64_t available = 0;
  std::string unit;  // "bytes" for the name area, else ""

  // Used as a percentage of available, 100 when nothing is available.
  double Percent() const;
  // 90 % and over.
  bool NearlyFull() const { return Percent() >= 90.0; }
};

// The limits in the summary's order.
std::vector<LimitUse> FormatLimits(const GameData& game);

// The bytes of the name area in use: the end of the furthest name an item record points at.
int64_t NameBytesInUse(const GameData& game);

}  // namespace zyk::inspector
