// The driver installer's dialog templates, control identifiers and icon.
#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi_objects.h"

namespace install {

namespace ui = platform::ui;

// Template 102: the installer's window.
extern const ui::DialogTemplate kInstallTemplate;
// Template 129: the notice "Copying Files..." (made hidden).
extern const ui::DialogTemplate kCopyingTemplate;
// Template 100: the about box.
extern const ui::DialogTemplate kAboutTemplate;

inline constexpr int kStatusLineId = 1001;
inline constexpr int kDescriptionId = 1002;
inline constexpr int kCopyingTextId = 1003;
inline constexpr int kCopyingIconId = 1004;
inline constexpr int kAboutIconId = 1005;

// The system-menu command of the about box.
inline constexpr unsigned kAboutCommand = 16;

// Icon 128, the installer's own (one handle for the process, kept).
ui::IconHandle InstallerIcon();

}  // namespace install
