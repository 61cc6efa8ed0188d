// What a sheet hands the plug-in at run time (the universal driver's helper,
// the parameters of the last document-mode item call), kept in the process
// beside the sheet's private DEVMODE part and never taken from the part: a
// pointer in a stored or copied DEVMODE means nothing.
#pragma once

#include "driver_common/private_devmode.h"
#include "platform/com/oem_ui.h"

namespace ui_plugin {

struct SheetSession {
  platform::IPrintOemDriverUI* helper = nullptr;   // not owned
  platform::OEMCUIPPARAM* commonParam = nullptr;   // the sheet's, while it lives
};

// The session of the sheet whose part is `part` (made when missing).
SheetSession& SessionFor(const driver::PrivateDevmode* part);
// The session, or null when the part has none.
const SheetSession* FindSession(const driver::PrivateDevmode* part);
// The sheet is gone.
void EndSession(const driver::PrivateDevmode* part);

}  // namespace ui_plugin
