// The file-output printer "Quorvex PX-315 FileOutput" on "PXFPort".
#pragma once

#include "install_host.h"

namespace install {

// Adds the printer on "PXFPort" with the driver "Quorvex PX-315", the print
// processor "WinPrint" and the data type "RAW". A printer of that name that
// already exists gets its port set to "PXFPort" and counts as success; any
// other failure is shown and gives false.
bool AddNewPXFPrinter2(InstallContext& context);

}  // namespace install
