// The universal driver's option items as the plug-in trims them, its own
// items ("CopyCount" on the document sheet, the version list on the printer
// sheet) and the printer sheet's Apply.
#pragma once

#include <cstddef>
#include <string>

#include "platform/com/com.h"
#include "platform/com/oem_ui.h"

namespace ui_plugin {

inline constexpr std::uint32_t kDocumentItemCount = 1;
inline constexpr std::uint32_t kPrinterItemCount = 7;
inline constexpr std::size_t kVersionLineSize = 128;
inline constexpr char kOemUiValue[] = "OEMUI_VALUE";

// The files of the version list, in its order ("K315LM.dll" lies in the
// system folder, the others beside the plug-in).
inline constexpr const char* kVersionFiles[6] = {"K315Ui.dll",       "K315Uni.dll",  "K315ImgPrcs.dll",
                                                 "K315ImgPrcs2.dll", "K315AdUi.dll", "K315LM.dll"};

// A new up-down option type (range 0..10000) from the host's heap; null
// when the heap has no room.
platform::OPTTYPE* NewUpDownType(void* heap);

// CommonUIProp: E_FAIL with ERROR_INVALID_PARAMETER for a null block or a
// mode other than OEMCUIP_DOCPROP / OEMCUIP_PRNPROP.
platform::HRESULT CommonUIProp(std::uint32_t mode, platform::OEMCUIPPARAM* param);

// Fills the version lines in `language`: "K315Ui.dll: Version 2.2.0.0".
void CollectVersionStrings(unsigned language);
// Line `index` (0..5) of the process-wide version lines, which the items name.
const char16_t* VersionLine(std::size_t index);

// The printer sheet's callback: at Apply writes the first OEM item's
// selection as the printer's "OEMUI_VALUE" (a DWORD). Always 0.
std::intptr_t WriteOemUiValue(platform::CPSUICBPARAM* param, platform::OEMCUIPPARAM* oem);

}  // namespace ui_plugin
