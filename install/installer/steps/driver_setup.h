// The driver installed through the system's printer set-up entry, in the
// process on a worker thread or by its program rundll32, and the check that
// it is installed.
#pragma once

#include <string>

#include "install_host.h"

namespace install {

// The set-up entry's arguments: install the driver "Quorvex PX-315" from
// the set-up information file in the installer's folder (by its full path)
// for the system's architecture; every value in double quotes.
std::string SetupEntryArguments(const InstallContext& context, OsKind os);

// 1 when a driver named exactly "Quorvex PX-315" is installed for this
// machine's environment, 0 when not, -1 (shown when `host` is given) when
// the drivers cannot be listed.
int FindPXDriver(InstallHost* host);

// Runs "PrintUIEntryW" of the system folder's printui.dll on a worker
// thread, waiting in 100 ms steps and pumping the window's messages
// meanwhile: 0 once it returned, kPrintUiNotLoaded or kPrintUiEntryMissing.
int InstallDriverInProcess(InstallContext& context, OsKind os);

// Runs the set-up entry through the system folder's rundll32 (by full path,
// the library by full path too) and waits for it to end: in 100 ms steps
// with the messages pumped on Windows 6 and later, else without pumping.
// 0, or kRundllNotStarted.
int InstallDriverByRundll(InstallContext& context, OsKind os);

// Both ways in the order of the system's version (Windows 5.x: rundll32
// first; 6 and later: in the process first), the second only when the first
// failed or left no driver installed: 0, the failing way's code, or
// kDriverNotInstalled.
int InstallDriver(InstallContext& context, OsKind os);

}  // namespace install
