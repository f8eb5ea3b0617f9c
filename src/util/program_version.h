// The version of the tool, one for both programs: the zyk banner, zyk --version and
// zykinfo --version show it.
#pragma once

namespace zyk {

constexpr const char* kProgramVersion = "V1.0C";

}  // namespace zyk
