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
  CreateFolder,  // creating a folder fails
  ModuleMissing, // a module is not loaded / cannot be loaded
  kCount
};

void InjectFault(Fault fault, std::string subjectPart = {});
void ClearFault(Fault fault);
void ClearFaults();

// True when `fault` is switched on for `subject`.
bool FaultActive(Fault fault, std::string_view subject);

}  // namespace platform
