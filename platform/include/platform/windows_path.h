// Paths as the modules write them, mapped to host paths.
//
// Modules keep the Windows forms they were written for ("C:\PinDot.csv",
// "C:\ProgramData\Quorvex\prndata.dat"). A path that starts with a drive
// letter maps into the system root: drive X becomes the folder "x", every
// backslash a separator, and each component matches an existing entry
// case-insensitively (as on Windows); components not found are taken as
// written. Any other path is a host path and is used as it stands, with
// backslashes read as separators.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path HostPath(std::string_view path);

// True when `path` starts with a drive letter and a colon ("C:...").
bool IsDrivePath(std::string_view path);

// Case-insensitive comparison of ASCII letters, as Windows compares names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
