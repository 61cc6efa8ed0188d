// The process's current folder, as a program started from a folder sees it.
#pragma once

#include <string>

namespace platform {

// The current folder as a host path without a trailing separator; empty
// when it cannot be found out (for example when it was deleted).
std::string CurrentFolder();

}  // namespace platform
