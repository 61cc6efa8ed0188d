// The user-interface language a tool set was installed in, from the registry.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// HKLM `toolsKey` "SetupLangID" (32-bit view, a DWORD): 7 or 1031 German,
// 10 or 1034 Spanish (3082), 12 or 1036 French, 16 or 1040 Italian, 17 or
// 1041 Japanese; anything else, another type or a missing key or value 1033.
std::uint16_t ReadSetupLanguage(std::string_view toolsKey);

// The stand-in machine's user-interface language, in which the system's own
// parts of a dialog (a property sheet's buttons) are shown. The stand-in keeps
// no language of its own: it is the language the model's tool set was
// installed in, ReadSetupLanguage of HKLM "SOFTWARE\Quorvex\PX-315 Tools".
std::uint16_t ReadSystemUiLanguage();

}  // namespace platform
