// The user-interface language a tool set was installed in, from the registry.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// HKLM `toolsKey` "SetupLangID" (32-bit view, a DWORD): 7 or 1031 German,
// 10 or 1034 Spanish (3082), 12 or 1036 French, 16 or 1040 Italian, 17 or
// 1041 Japanese; anything else, another type or a missing key or value 1033.
std::uint16_t ReadSetupLanguage(std::string_view toolsKey);

// The keys of the two tool sets (HKEY_LOCAL_MACHINE, 32-bit view), under
// which their installers keep "SetupLangID".
inline constexpr std::string_view kGenericToolSetKey = "SOFTWARE\\Quorvex\\PX-Tools";
inline constexpr std::string_view kModelToolSetKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

// The stand-in machine's user-interface language, in which the system's own
// parts of a dialog (a property sheet's buttons) are shown. The stand-in keeps
// no language of its own: it is the language the model's tool set was
// installed in, ReadSetupLanguage of kModelToolSetKey.
std::uint16_t ReadSystemUiLanguage();

// The ANSI code page of the systems of `language` (a language of
// string_tables.h): 932 for Japanese, 1252 for the Western languages.
unsigned AnsiCodePageOfLanguage(std::uint16_t language);

// Makes the stand-in machine a system of `language` (a language of
// string_tables.h), as one set up in that language has it: the ANSI code page
// of the language (machine_facts.h) and the user-interface language, which is
// the tool sets' ("SetupLangID" under both keys, as their installers write it
// on such a system). False for another language, or when a value cannot be
// written.
bool SetMachineLanguage(std::uint16_t language);

}  // namespace platform
