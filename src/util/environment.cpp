/*
 * Scans the host's entries in order, skipping those without '=', and splits at the first one, so a
 * value may contain more.
 */
#include "util/environment.h"

namespace zyk {

std::string EnvironmentValue(Host& host, const std::string& name) {
  constexpr size_t kNameLimit = 21;
  for (const std::string& entry : host.EnvironmentEntries()) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    std::string entryName = entry.substr(0, eq).substr(0, kNameLimit);
    if (entryName == name) return entry.substr(eq + 1);
  }
  return std::string();
}

}  // namespace zyk
