// The driver installer's texts by language, with the fall-back it uses when
// the language asked for has none.
#pragma once

#include <cstdint>
#include <string>

namespace install {

// The installer's module name, by which its string tables are found
// ("DrvInstl315.<language>.strings" beside the program).
inline constexpr const char* kInstallerModule = "DrvInstl315.exe";

// The languages the installer's table holds.
inline constexpr unsigned kInstallerLanguages[] = {1031, 1033, 1034, 1036, 1040, 1041};
inline constexpr unsigned kEnglish = 1033;

// String `id` in exactly `language`; empty when that language has no such
// string (the system's loader, without fall-back).
std::u16string LoadStringForLanguage(std::uint16_t id, unsigned language);

// String `id` in `language`, else in a language of the table with the same
// primary language (3082 finds Spanish 1034), else in English.
std::u16string LoadInstallerString(std::uint16_t id, unsigned language);

}  // namespace install
