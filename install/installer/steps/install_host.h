// What the install steps ask of the installer's window, and the state they
// share while the sequence runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace install {

// The installer's window, as the steps use it.
class InstallHost {
 public:
  virtual ~InstallHost() = default;
  // The system-error box of a failed system call (caption "ERROR!   <context>
  // = <code>", the system's text for the code); returns when it is closed.
  virtual void ShowApiError(std::string_view context, std::uint32_t code) = 0;
  // One round of the window thread's messages and idle processing.
  virtual void PumpMessages() = 0;
  // The window that owns what the printer set-up entry shows (may be null).
  virtual void* OwnerWindow() = 0;
  // The status line of the installer's window ("Now Installing...").
  virtual void SetStatusLine(std::string_view text) = 0;
  // The notice "Copying Files..." of Windows 6 and later, shown while the
  // sequence runs.
  virtual void ShowCopyingNotice() = 0;
  virtual void CloseCopyingNotice() = 0;
};

// The caption of the system-error box.
std::string ApiErrorCaption(std::string_view context, std::uint32_t code);

// The system version class the sequence works by.
enum class OsKind : int {
  CheckFailed = 0,
  Windows50 = 1,  // Windows 5.0
  Windows52 = 2,  // Windows 5.2
  Windows6 = 3,   // Windows 6.0 or later
};

// What the sequence has changed so far, so that a failure can put the
// spooler back as it was.
struct InstallJournal {
  // Printers this run moved from "PXFPort" to "LPT1:" and has not moved back.
  std::vector<std::string> parkedPrinters;
  // The monitor this run deleted and has not added again (empty: none), with
  // its environment and library.
  std::string removedMonitor;
  std::string removedMonitorEnvironment;
  std::string removedMonitorLibrary;
  // The monitor "PXFPort" was added by this run (there was none before).
  bool monitorAddedByThisRun = false;
  // The driver was installed by this run (it was not there before).
  bool driverAddedByThisRun = false;
};

// The state of one run of the sequence.
struct InstallContext {
  InstallHost& host;
  std::string sourceFolder;       // the installer's folder (its current folder)
  std::string monitorSourcePath;  // sourceFolder + "\PXFportmon.dll" (shipped name)
  std::string uiSourcePath;       // sourceFolder + "\PXFportui.dll"
  InstallJournal journal;
};

}  // namespace install
