// The install sequence in its order, with the roll-back of a failed run.
#include "install_sequence.h"

#include <cstdio>

#include "driver_setup.h"
#include "file_output_printer.h"
#include "install_codes.h"
#include "install_names.h"
#include "oem_infs.h"
#include "platform/machine/machine_facts.h"
#include "platform/spooler/spooler.h"
#include "port_monitor.h"
#include "printer_ports.h"

namespace install {
namespace {

constexpr std::string_view kStatusInstalling = "Now Installing...";

// Puts back what the failed run changed in the spooler: the monitor first,
// so that "PXFPort" takes the parked printers again, then the printers, then
// a driver and a monitor that this run added where there were none.
void RollBack(InstallContext& context) {
  (void)RestoreRemovedMonitor(context);
  (void)MoveParkedPrintersBack(context, "SetPrinterPort");
  if (context.journal.driverAddedByThisRun && FindPXDriver(nullptr) == 1) {
    const std::string driver(kDriverName);
    (void)platform::DeletePrinterDriver({}, {}, driver);
  }
  RemoveAddedMonitor(context);
}

}  // namespace

int CheckSystem(InstallContext& context, OsKind& os) {
  os = OsKind::CheckFailed;
  const platform::SystemVersion version = platform::GetSystemVersion();
  context.host.SetStatusLine(kStatusInstalling);
  context.monitorSourcePath = ModulePath(context.sourceFolder, kMonitorLibrary);
  context.uiSourcePath = ModulePath(context.sourceFolder, kMonitorUiLibrary);
  // Only a folder that cannot be read stops here: a monitor library missing
  // from it makes the monitor's copy fail later (kInstallPortFailed).
  if (context.sourceFolder.empty()) return kSourceFolderUnreadable;
  if (version.major < 5) return kSystemTooOld;
  if (version.major == 5) {
    if (version.minor == 0) os = OsKind::Windows50;
    else if (version.minor == 2) os = OsKind::Windows52;
    else return kSystemMinorUnknown;
  } else {
    os = OsKind::Windows6;
  }
  return kInstallOk;
}

InstallRun RunInstallSequence(InstallHost& host, const std::string& sourceFolder) {
  InstallContext context{host, sourceFolder, {}, {}, {}};
  InstallRun run;
  run.result = CheckSystem(context, run.os);
  if (run.os == OsKind::Windows6) host.ShowCopyingNotice();
  if (run.result >= 0) {
    CleanOemInfs();
    (void)FindPXFPrinter(context, run.familySeen, run.modelSeen);
    std::fflush(nullptr);
    if (!InstallPort(context)) {
      run.result = kInstallPortFailed;
    } else {
      const bool driverWasInstalled = FindPXDriver(nullptr) == 1;
      run.result = InstallDriver(context, run.os);
      context.journal.driverAddedByThisRun = !driverWasInstalled;
      if (run.result >= 0) {
        const bool toMove = run.familySeen || !context.journal.parkedPrinters.empty();
        if (toMove && !SetPrinterPort(context)) run.result = kSetPrinterPortFailed;
        else if (!run.modelSeen && !AddNewPXFPrinter2(context)) run.result = kAddPrinterFailed;
      }
    }
    if (run.result < 0) RollBack(context);
  }
  if (run.os == OsKind::Windows6) host.CloseCopyingNotice();
  return run;
}

}  // namespace install
