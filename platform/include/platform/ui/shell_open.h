// The shell's "open" verb on a folder: the desktop's file manager shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Shows the folder `folder` (a Windows path in the system root) in the
// desktop's file manager: in window mode through xdg-open, started without a
// shell and not waited for; headless nothing is started. Either way the
// request is recorded. False when the folder does not exist or the file
// manager cannot be started.
bool ShellOpenFolder(std::string_view folder);

// The folders asked for since the last ResetShellRequests, in order.
std::vector<std::string> ShellOpenRequests();
void ResetShellRequests();

}  // namespace platform::ui
