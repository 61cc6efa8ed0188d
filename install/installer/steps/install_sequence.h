// The driver installer's sequence: the system check, then the steps in
// their order, and the spooler put back as it was when a step fails.
#pragma once

#include <string>

#include "install_host.h"

namespace install {

// Reads the system's version and fills the context's source paths from the
// installer's folder (whether the monitor library lies there is found out
// by its copy): 0 with `os` set, or kSourceFolderUnreadable, kSystemTooOld
// or kSystemMinorUnknown with `os` CheckFailed. Sets the status line to
// "Now Installing...".
int CheckSystem(InstallContext& context, OsKind& os);

// What one run found and did.
struct InstallRun {
  int result = 0;  // 0 or an InstallError
  OsKind os = OsKind::CheckFailed;
  bool familySeen = false;
  bool modelSeen = false;
};

// The whole installation from `sourceFolder` (the installer's folder):
// check, clean the stale set-up information, park the printers on
// "PXFPort", replace the port monitor, install the driver, move the family's
// printers on "LPT1:" and the parked ones to "PXFPort" and add the
// file-output printer when no printer of the
// model exists. Nothing is touched when the check fails; when a later step
// fails, the monitor deleted, the printers parked and a driver added by this
// run are put back as they were.
InstallRun RunInstallSequence(InstallHost& host, const std::string& sourceFolder);

}  // namespace install
