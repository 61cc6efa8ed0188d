// The process's current folder, as a program started from a folder sees it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The current folder as a host path without a trailing separator; empty
// when it cannot be found out (for example when it was deleted).
std::string CurrentFolder();

// Makes `folder` (a drive path of the system root or a host path) the
// process's current folder; false when it is refused or not a folder.
bool SetCurrentFolder(std::string_view folder);

}  // namespace platform
