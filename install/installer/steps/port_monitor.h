// The port monitor of "PXFPort": its libraries copied into the system
// folder when not older than the installed ones, and registered again.
#pragma once

#include <string>
#include <string_view>

#include "install_host.h"

namespace install {

// The path of a shipped module in a folder: the folder, a backslash and the
// module's host file (module_location.h).
std::string ModulePath(std::string_view folder, std::string_view shippedName);

// True when the source's file version is the destination's or newer, or when
// either has none (a missing destination included).
bool IsSourceNotOlder(std::string_view sourcePath, std::string_view destinationPath);

// Deletes the monitor "PXFPort" (an error other than "unknown monitor" is
// shown and otherwise ignored), copies both libraries into the system folder
// where the installed copy is not newer, and adds the monitor again. A
// failed copy or add is shown and gives false. The deleted monitor is noted
// in the journal until it is added again.
bool InstallPort(InstallContext& context);

// Adds the monitor this run deleted back as it was, if it is still missing.
// False when that fails (shown).
bool RestoreRemovedMonitor(InstallContext& context);

// Deletes the monitor "PXFPort" when this run added it where there was none.
void RemoveAddedMonitor(InstallContext& context);

}  // namespace install
