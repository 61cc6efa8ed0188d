// Replacing the port monitor of the file-output port.
#include "port_monitor.h"

#include "file_version_info.h"
#include "install_names.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/spooler/spooler.h"
#include "platform/files/windows_path.h"
#include "spool_listing.h"

namespace install {
namespace {

// Copies one library when the installed copy is not newer; false (shown)
// when the copy fails.
bool CopyLibrary(InstallHost& host, const std::string& source, std::string_view shippedName, const char* context) {
  const std::string destination =
      ModulePath(platform::KnownFolderPath(platform::KnownFolder::System), shippedName);
  // A newer installed library is kept, and that counts as success.
  if (!IsSourceNotOlder(source, destination)) return true;
  if (!platform::CopyWholeFile(source, destination)) {
    host.ShowApiError(context, platform::GetLastError());
    return false;
  }
  return true;
}

// Notes the installed monitor "PXFPort" before it is deleted.
void NoteMonitor(InstallContext& context) {
  // No host is passed, so a failed listing is not shown; InstallPort then fills in the journal
  // itself if the deletion succeeds.
  const auto records = ListMonitors(nullptr, "InstallPort");
  if (!records) return;
  for (const platform::MonitorInfo2& m : records->As<platform::MonitorInfo2>()) {
    if (!m.name || !platform::EqualsIgnoreCase(m.name, kFileOutputPort)) continue;
    context.journal.removedMonitor = m.name;
    // The record may hold null pointers, which a std::string cannot be assigned from. The strings
    // are copied because the listing's buffer ends with this function.
    context.journal.removedMonitorEnvironment = m.environment ? m.environment : "";
    context.journal.removedMonitorLibrary = m.dllName ? m.dllName : "";
  }
}

}  // namespace

std::string ModulePath(std::string_view folder, std::string_view shippedName) {
  return std::string(folder) + "\\" + platform::HostModuleFileName(shippedName);
}

bool IsSourceNotOlder(std::string_view sourcePath, std::string_view destinationPath) {
  const auto source = CFVerInfo(sourcePath).GetFixedFileVersion();
  const auto destination = CFVerInfo(destinationPath).GetFixedFileVersion();
  // Without two versions to compare, the copy goes ahead; this is how a first installation gets
  // its files.
  if (!source || !destination) return true;
  // Equal versions give true, so running the same installer again copies the libraries once more.
  return *source >= *destination;
}

bool InstallPort(InstallContext& context) {
  InstallJournal& journal = context.journal;
  NoteMonitor(context);
  // Taken before the deletion, because the failure branch clears the noted name and the answer
  // would be lost.
  bool monitorExisted = !journal.removedMonitor.empty();
  const std::string port(kFileOutputPort);
  // The monitor is deleted before the copies, as Windows does not let a library file be
  // overwritten while it is loaded.
  if (!platform::DeleteMonitor({}, kMonitorEnvironment, port)) {
    const std::uint32_t error = platform::GetLastError();
    journal.removedMonitor.clear();  // still there (or never was)
    if (error != platform::ERROR_UNKNOWN_PRINT_MONITOR) context.host.ShowApiError("InstallPort:DeleteMonitor", error);
  } else if (journal.removedMonitor.empty()) {
    // A successful deletion proves that the monitor existed, so the add below must not be marked
    // as this run's own.
    monitorExisted = true;
    journal.removedMonitor = port;  // deleted, though the listing missed it
    journal.removedMonitorEnvironment = std::string(kMonitorEnvironment);
    journal.removedMonitorLibrary = std::string(kMonitorLibrary);
  }
  // The second library is copied only if the first went well. On failure removedMonitor stays set,
  // which lets RestoreRemovedMonitor register the monitor again.
  if (!CopyLibrary(context.host, context.monitorSourcePath, kMonitorLibrary, "InstallPort:CopyFile1") ||
      !CopyLibrary(context.host, context.uiSourcePath, kMonitorUiLibrary, "InstallPort:CopyFile2"))
    return false;
  const std::string environment(kMonitorEnvironment), library(kMonitorLibrary);
  // The record points into the local strings, which must live until AddMonitor returns.
  const platform::MonitorInfo2 monitor{port.c_str(), environment.c_str(), library.c_str()};
  if (!platform::AddMonitor({}, 2, &monitor)) {
    context.host.ShowApiError("InstallPort:AddMonitor", platform::GetLastError());
    return false;
  }
  // The monitor is registered again, so a later roll-back has nothing to restore.
  journal.removedMonitor.clear();
  // Set only after a successful add. If a monitor existed before, the flag stays false and
  // RemoveAddedMonitor leaves the new registration in place.
  journal.monitorAddedByThisRun = !monitorExisted;
  return true;
}

bool RestoreRemovedMonitor(InstallContext& context) {
  InstallJournal& journal = context.journal;
  // An empty name means that nothing was deleted or that it was already added again, so a repeated
  // call does nothing.
  if (journal.removedMonitor.empty()) return true;
  const platform::MonitorInfo2 monitor{journal.removedMonitor.c_str(), journal.removedMonitorEnvironment.c_str(),
                                       journal.removedMonitorLibrary.c_str()};
  // A monitor that is already installed is the wanted state and counts as restored. After any
  // other error the journal keeps the name.
  if (!platform::AddMonitor({}, 2, &monitor) &&
      platform::GetLastError() != platform::ERROR_PRINT_MONITOR_ALREADY_INSTALLED) {
    context.host.ShowApiError("InstallPort:AddMonitor", platform::GetLastError());
    return false;
  }
  journal.removedMonitor.clear();
  return true;
}

void RemoveAddedMonitor(InstallContext& context) {
  if (!context.journal.monitorAddedByThisRun) return;
  const std::string port(kFileOutputPort);
  // The flag is cleared only when the deletion succeeds, so the journal still records a monitor
  // that could not be removed.
  if (platform::DeleteMonitor({}, kMonitorEnvironment, port)) context.journal.monitorAddedByThisRun = false;
}

}  // namespace install
