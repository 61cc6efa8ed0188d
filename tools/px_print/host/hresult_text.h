// Result codes in words, for the host's trace and messages.
#pragma once

#include <string>

#include "platform/com/com.h"

namespace pxprint {

// "S_OK", "E_NOTIMPL", ... for the codes the plug-ins answer; others in hexadecimal.
std::string HresultText(platform::HRESULT hr);

}  // namespace pxprint
