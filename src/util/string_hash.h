// The hash of string keys that a lookup by std::string_view takes without building a string,
// and the map keyed by strings that uses it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zyk {

struct StringHash {
  // The standard library looks for the marker by this name.
  using is_transparent = void;  // NOLINT(readability-identifier-naming)
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Found by a std::string_view (or a std::string, or a C string) without a copy of the key.
template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

}  // namespace zyk
