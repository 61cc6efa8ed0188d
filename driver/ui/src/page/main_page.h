// The main setting page: its dialog procedure, its start from the private
// DEVMODE, every control rule, Default, Advanced, help texts and Apply.
#pragma once

#include <cstdint>

#include "driver_common/private_devmode.h"
#include "platform/com/oem_ui.h"
#include "platform/ui/ui_types.h"

namespace ui_plugin {

inline constexpr int kHotRectCount = 30;
inline constexpr int kNoHelp = 31;
inline constexpr char kAdvancedLibrary[] = "K315AdUi.dll";
inline constexpr char kEngineeringLibrary[] = "k315ddlg.dll";

// The page's dialog procedure.
std::intptr_t MainSettingDlgProc(platform::ui::Hwnd hwnd, unsigned message, platform::ui::WParam wParam,
                                 platform::ui::LParam lParam);

// Writes the page's settings into the part; CPSUICB_ACTION_ITEMS_APPLIED.
std::intptr_t ApplyMainSettingPage(const platform::OEMUIPSPARAM& params, driver::PrivateDevmode& part,
                                   platform::ui::Hwnd page);

}  // namespace ui_plugin
