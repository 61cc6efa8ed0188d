// Drive types: the drive folders of the root and the machine's registry.
#include "platform/machine/drive_type.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/registry/registry.h"
#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

// Answers what type a drive has by combining two sources: the drive's folder in the system root
// decides whether the drive exists, and a registry value named like "D:" decides its type. Setting
// a type writes that same value, so the next query reads it back.
constexpr const char* kDriveTypesKey = "SYSTEM\\CurrentControlSet\\Control\\DriveTypes";

char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

DriveType GetDriveType(std::string_view path) {
  // A host path outside the root comes back from WindowsPathOf unchanged, so the check below turns
  // it into Unknown.
  const std::string windows = IsDrivePath(path) ? std::string(path) : WindowsPathOf(std::filesystem::path(path));
  if (!IsDrivePath(windows)) return DriveType::Unknown;
  const char letter = UpperLetter(windows[0]);
  if (letter < 'A' || letter > 'Z') return DriveType::Unknown;
  std::error_code ec;
  const char folder[2] = {static_cast<char>(letter - 'A' + 'a'), 0};
  // Checked before the registry, so a value left for a drive without a folder has no effect.
  if (!std::filesystem::is_directory(SystemRoot() / folder, ec)) return DriveType::NoRootDir;
  std::uint32_t value = 0;
  const std::string name = std::string(1, letter) + ":";
  if (QueryRegistryDword(RegistryRoot::LocalMachine, kDriveTypesKey, name, value) == RegistryStatus::Ok &&
      value >= static_cast<unsigned>(DriveType::Removable) && value <= static_cast<unsigned>(DriveType::RamDisk))
    return static_cast<DriveType>(value);
  // A missing or out-of-range value ends here.
  return DriveType::Fixed;
}

// Creates no folder; until one exists GetDriveType keeps answering NoRootDir.
bool SetDriveType(char letter, DriveType type) {
  letter = UpperLetter(letter);
  if (letter < 'A' || letter > 'Z') return false;
  return SetRegistryDword(RegistryRoot::LocalMachine, kDriveTypesKey, std::string(1, letter) + ":",
                          static_cast<std::uint32_t>(type)) == RegistryStatus::Ok;
}

}  // namespace platform
