// The user-interface language the tool set was installed with.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine/setup_language.h"

namespace viewer {

// The registry keys (HKEY_LOCAL_MACHINE, 32-bit view) of the two tool sets.
inline constexpr std::string_view kGenericToolsKey = platform::kGenericToolSetKey;
inline constexpr std::string_view kModelToolsKey = platform::kModelToolSetKey;

// The language of the DWORD value "SetupLangID" under `key`: 7 or 1031
// German 1031, 10 or 1034 Spanish 3082, 12 or 1036 French 1036, 16 or 1040
// Italian 1040, 17 or 1041 Japanese 1041; English 1033 for anything else, a
// missing key or value, or a value of another type. Only reads.
std::uint16_t GetSetupLangId(std::string_view key);

}  // namespace viewer
