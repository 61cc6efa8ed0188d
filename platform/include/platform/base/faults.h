// Failure injection for the platform services.
//
// Tests switch a fault on for every subject whose text contains a given
// part (a path, a module or object name; empty matches every subject), and
// the service then fails as the real one would. Faults are process-wide.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Fault {
  FileOpen,      // opening or creating a file fails
  FileRead,      // a read fails
  FileWrite,     // a write fails
  FileDelete,    // deleting a file fails
  FileRename,    // moving a file to another name fails (subject: its present path)
  CreateFolder,  // creating a folder fails
  ModuleMissing, // a module is not loaded / cannot be loaded
  ExportMissing, // a loaded module has no export of that name
  RegistryRead,  // a registry key cannot be opened for reading (subject: the key path)
  RegistryValueMissing,  // a registry value reads as missing (subject: "<key path>\<value name>")
  RegistryWrite, // a registry change is refused (subject: the key path)
  RegistryWriterHang,  // a registry writer stops halfway through writing the new
                       // hive and never returns (tests kill it there)
  ObjectCreate,  // a named kernel object cannot be created or opened (subject: its name)
  WaitTimeout,   // a wait on a named object times out at once (subject: its name)
  TempFileCreate,  // no temporary file can be made (subject: the folder)
  SpoolWriterHang, // a spooler writer stops halfway through writing its new
                   // state ("spooler.state") and never returns
  SpoolWrite,      // a write into a print job stops short (subject: the printer name)
  SpoolerCall,     // a call of spooler.h is refused with ERROR_ACCESS_DENIED
                   // (subject: "<call> <name>", e.g. "AddMonitor PXFPort",
                   // "SetPrinter <printer>", "EnumPrinters ")
  kCount
};

// `after`: that many matching calls pass before the fault strikes. `times` >
// 0: the fault then clears itself after failing that many calls (a passing
// failure); 0: it stays until cleared.
void InjectFault(Fault fault, std::string subjectPart = {}, unsigned times = 0, unsigned after = 0);
void ClearFault(Fault fault);
void ClearFaults();

// True when `fault` is switched on for `subject`.
bool FaultActive(Fault fault, std::string_view subject);

}  // namespace platform
