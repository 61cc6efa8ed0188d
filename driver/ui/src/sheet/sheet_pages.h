// The document sheet's glue: the main page's registration, the callbacks of
// the main page and of the universal driver's standard page, the standard
// page's decoration and Apply, and the switch that leaves the sheet on the
// main page.
#pragma once

#include <cstdint>

#include "driver_common/private_devmode.h"
#include "platform/com/com.h"
#include "platform/com/oem_ui.h"

namespace ui_plugin {

inline constexpr int kMainPageTemplate = 104;
inline constexpr std::uint32_t kSwitchPending = 0x1;
inline constexpr std::uint32_t kPageDecorated = 0x2;
inline constexpr std::uint32_t kRepaintPending = 0x1000;
inline constexpr unsigned kPageSwitchDelayMs = 100;

// DocumentPropertySheets and DevicePropertySheets: E_FAIL with
// ERROR_INVALID_PARAMETER for a null block or a version other than 0x100.
platform::HRESULT DocumentPropertySheets(platform::PROPSHEETUI_INFO* info, std::intptr_t lParam,
                                         platform::IPrintOemDriverUI* helper);
platform::HRESULT DevicePropertySheets(platform::PROPSHEETUI_INFO* info, std::intptr_t lParam);

// Adds the main page to the sheet; 1.
std::intptr_t AddMainSettingPage(platform::PROPSHEETUI_INFO& info, platform::IPrintOemDriverUI* helper);

// The main page's callback (its UserData is the OEMUIPSPARAM).
std::intptr_t MainSettingPageCallback(platform::CPSUICBPARAM* param);
// The standard page's callback.
std::intptr_t OEMDocUICallBack1(platform::CPSUICBPARAM* param, platform::OEMCUIPPARAM* oem);

// The standard page's Apply: the print quality, the platen form and the
// colour-management method pushed into the universal driver's items; 0.
std::intptr_t ApplyStandardPage(platform::OEMCUIPPARAM& oem);

// The public DEVMODE's resolution for a print-quality index.
struct QualityDpi {
  std::int16_t x, y;
};
QualityDpi PrintQualityDpi(std::int32_t index);

// Page switches still under way (their threads are joined at unload).
int RunningPageSwitches();

}  // namespace ui_plugin
