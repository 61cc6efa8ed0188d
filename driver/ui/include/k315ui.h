// K315Ui: the settings plug-in of the universal printer driver.
//
// An in-process server of the class CLSID_OEMUI (platform/com/oem_ui.h) whose
// object answers IPrintOemUI: it trims the universal driver's option items,
// lists the driver files' versions on the printer sheet and adds the main
// setting page to the document sheet. It exports these two entries and
// nothing else, and takes the window layer from the process that loads it.
#pragma once

#include "platform/com/com.h"

extern "C" {

// CLASS_E_CLASSNOTAVAILABLE for any class but CLSID_OEMUI (out untouched);
// otherwise the class factory's answer to `iid`.
platform::HRESULT DllGetClassObject(const platform::Guid& classId, const platform::Guid& iid, void** out);

// S_OK when no plug-in object lives, no server lock is held and no page
// switch is under way, else S_FALSE.
platform::HRESULT DllCanUnloadNow();

}  // extern "C"
