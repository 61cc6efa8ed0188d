// The type of a drive of the machine (fixed, removable, ...).
//
// Drives are the folders "c", "d", ... of the system root. A drive whose
// folder exists is fixed unless the machine says otherwise: HKLM
// "SYSTEM\CurrentControlSet\Control\DriveTypes" holds a number per drive
// ("E:" = 2 for a removable drive), which a person sets with px-reg and a
// test with SetDriveType.
#pragma once

#include <string_view>

namespace platform {

// The system's numbers.
enum class DriveType : unsigned {
  Unknown = 0,    // not a drive path
  NoRootDir = 1,  // no such drive
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

// The type of the drive that `path` lies on: a drive path ("E:\Jobs") or a
// host path inside a drive folder of the root; Unknown for any other path.
DriveType GetDriveType(std::string_view path);
// False when the registry refuses or `letter` is not a drive letter.
bool SetDriveType(char letter, DriveType type);

}  // namespace platform
