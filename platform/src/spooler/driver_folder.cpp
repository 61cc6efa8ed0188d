// The printer driver folder, below the system folder.
#include "platform/spooler/driver_folder.h"

#include "platform/files/known_folders.h"

namespace platform {

std::string PrinterDriverFolder() { return KnownFolderPath(KnownFolder::System) + "\\spool\\drivers\\x64\\3"; }

}  // namespace platform
