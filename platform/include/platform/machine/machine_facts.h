// Facts of the machine that change what the modules do: the system's
// version and its ANSI code page.
//
// Both are settings of the system root, kept in its registry so that every
// process of the machine sees the same: HKLM "SOFTWARE\Microsoft\Windows
// NT\CurrentVersion" values "CurrentMajorVersionNumber" and
// "CurrentMinorVersionNumber" (numbers; 10.0 when missing), and HKLM
// "SYSTEM\CurrentControlSet\Control\Nls\CodePage" value "ACP" (text; 1252
// when missing or not a code page text_encoding.h knows). A person sets them
// with tools/px_reg, a test with the setters below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct SystemVersion {
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
};

SystemVersion GetSystemVersion();
bool SetSystemVersion(SystemVersion version);  // false when the registry refuses
// Version 6 (Vista) and later, as opposed to 5.x.
bool IsSystemVersion6OrLater();

unsigned AnsiCodePage();
bool SetAnsiCodePage(unsigned codePage);  // false for an unknown code page

// Conversions with the machine's ANSI code page (text_encoding.h).
std::string WideToSystemAnsi(std::u16string_view text);
std::u16string SystemAnsiToWide(std::string_view bytes);

}  // namespace platform
