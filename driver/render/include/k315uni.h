// K315Uni: the rendering plug-in of the universal printer driver.
//
// An in-process server of the class CLSID_OEMRENDER (platform/com/oem_render.h)
// whose object answers IPrintOemUni. It exports these two entries and
// nothing else, and imports the session entries of both image-processing
// libraries (K315ImgPrcs2 and K315ImgPrcs), which must lie beside it: it
// does not load without them.
#pragma once

#include "platform/com/com.h"

extern "C" {

// CLASS_E_CLASSNOTAVAILABLE for any class but CLSID_OEMRENDER (out
// untouched); otherwise the class factory's answer to `iid` (IUnknown or
// IClassFactory: S_OK; any other: E_NOINTERFACE and null), E_OUTOFMEMORY
// when no factory can be made.
platform::HRESULT DllGetClassObject(const platform::Guid& classId, const platform::Guid& iid, void** out);

// S_OK when no plug-in object lives and no server lock is held, else S_FALSE.
platform::HRESULT DllCanUnloadNow();

}  // extern "C"
