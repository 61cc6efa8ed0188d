// The installer's result codes, each named once, with the texts it shows.
#pragma once

#include <cstdint>
#include <span>

namespace install {

// The result of the install sequence; 0 is success.
enum InstallError : int {
  kInstallOk = 0,
  kSourceFolderUnreadable = -1,  // the installer's folder (of "PXFportmon.dll") cannot be read
  kSystemTooOld = -2,           // a system version below 5
  kSystemMinorUnknown = -3,     // version 5 with a minor number other than 0 and 2
  kDriverNotInstalled = -4,     // both ways ran, no driver "Quorvex PX-315" is installed
  kRundllNotStarted = -5,       // the printer set-up entry's program could not be started
  kPrintUiEntryMissing = -6,    // printui.dll has no "PrintUIEntryW"
  kPrintUiNotLoaded = -7,       // printui.dll cannot be loaded
  kInstallPortFailed = -10,     // the port monitor could not be replaced
  kSetPrinterPortFailed = -11,  // a printer could not be moved back to "PXFPort"
  kAddPrinterFailed = -12,      // the file-output printer could not be added
};

// How the error box shows a code: its first line, and its second line (0:
// none), as string identifiers of the installer's table.
struct InstallErrorInfo {
  InstallError code;
  const char* name;
  const char* meaning;
  std::uint16_t firstLine;
  std::uint16_t secondLine;
};

std::span<const InstallErrorInfo> InstallErrorTable();
// The entry of `code`; the entry of an unknown negative code shows the
// general failure lines.
InstallErrorInfo DescribeInstallError(int code);

// String identifiers of the installer's table.
inline constexpr std::uint16_t kStringVersionMenu = 101;
inline constexpr std::uint16_t kStringSystemUnsupported = 502;
inline constexpr std::uint16_t kStringInstallFailed = 503;
inline constexpr std::uint16_t kStringInstallAgain = 504;
inline constexpr std::uint16_t kStringLibrariesMissing = 505;
inline constexpr std::uint16_t kStringErrorCaption = 512;
inline constexpr std::uint16_t kStringCopyingFiles = 513;

}  // namespace install
