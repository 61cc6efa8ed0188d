// The installer's result codes with their names, meanings and box lines.
#include "install_codes.h"

namespace install {
namespace {

// Maps each result code of the install steps to a name, a meaning and the string identifiers of
// its error box. DescribeInstallError searches the table by code, so the order of rows is free and
// gaps between codes do no harm. A second line of 0 means none: the rows for an unreadable folder
// or an unsupported system have no kStringInstallAgain line. A new code needs its own row here, or
// it is shown as unknown.
constexpr InstallErrorInfo kTable[] = {
    {kInstallOk, "ok", "the driver is installed", 0, 0},
    {kSourceFolderUnreadable, "installer's folder unreadable",
     "the installer's folder, where the port monitor library PXFportmon.dll belongs, cannot be read",
     kStringLibrariesMissing, 0},
    {kSystemTooOld, "system too old", "the system's version is below 5", kStringSystemUnsupported, 0},
    {kSystemMinorUnknown, "system minor version unknown",
     "the system is version 5 with a minor version other than 0 and 2", kStringSystemUnsupported, 0},
    {kDriverNotInstalled, "driver not installed",
     "the printer set-up entry ran both ways, but no driver \"Quorvex PX-315\" is installed", kStringInstallFailed,
     kStringInstallAgain},
    {kRundllNotStarted, "rundll32 not started", "the program that runs the printer set-up entry could not be started",
     kStringInstallFailed, kStringInstallAgain},
    {kPrintUiEntryMissing, "set-up entry missing", "printui.dll has no entry PrintUIEntryW", kStringInstallFailed,
     kStringInstallAgain},
    {kPrintUiNotLoaded, "printui.dll not loaded", "the printer set-up library printui.dll cannot be loaded",
     kStringInstallFailed, kStringInstallAgain},
    {kInstallPortFailed, "port monitor not installed",
     "the port monitor of the port \"PXFPort\" could not be replaced", kStringInstallFailed, kStringInstallAgain},
    {kSetPrinterPortFailed, "printer not moved back", "a printer could not be moved back to the port \"PXFPort\"",
     kStringInstallFailed, kStringInstallAgain},
    {kAddPrinterFailed, "file-output printer not added",
     "the printer \"Quorvex PX-315 FileOutput\" could not be added", kStringInstallFailed, kStringInstallAgain},
};

}  // namespace

// The span points at the constant table, which lives as long as the process, so callers may keep
// it.
std::span<const InstallErrorInfo> InstallErrorTable() { return kTable; }

InstallErrorInfo DescribeInstallError(int code) {
  for (const InstallErrorInfo& info : kTable)
    if (info.code == code) return info;
  // Reached for any code without a row, positive ones too. For -8 the entry keeps -8 as its code,
  // so the caller can still report the number.
  return {static_cast<InstallError>(code), "unknown", "an unknown failure", kStringInstallFailed,
          kStringInstallAgain};
}

}  // namespace install
