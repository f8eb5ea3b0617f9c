/*
 * Packs a fault's source location into a 32-bit place number and throws it within the fault, for
 * the catcher to print.
 */
#include "host/fatal_fault.h"

#include <cstdio>
#include <string_view>

namespace zyk {

uint32_t PlaceNumber(const std::source_location& where) {
  // The segment part is a hash of the source file's own name, the offset part its line.
  std::string_view file = where.file_name();
  // Without its directories, a file gets the same segment wherever the source tree lies.
  size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  // Folding in the upper half lets all 32 hash bits affect the 16 kept.
  uint32_t segment = (hash ^ (hash >> 16)) & 0xFFFFu;
  return (segment << 16) | (where.line() & 0xFFFFu);
}

std::string PlaceText(uint32_t place) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(place >> 16),
                static_cast<unsigned>(place & 0xFFFFu));
  return text;
}

// A defaulted `where` is evaluated at the call, so the place names the caller's line.
void RaiseIoFault(int code, std::source_location where) { throw IoFault{code, PlaceNumber(where)}; }

void RaiseIoFault(int code, int systemError, std::source_location where) {
  throw IoFault{code, PlaceNumber(where), systemError};
}

void RaiseIoFault(int code, int systemError, const std::string& file, std::source_location where) {
  throw IoFault{code, PlaceNumber(where), systemError, file};
}

void RaiseInternalFault(const std::string& description, std::source_location where) {
  throw InternalFault{description, PlaceNumber(where)};
}

}  // namespace zyk
