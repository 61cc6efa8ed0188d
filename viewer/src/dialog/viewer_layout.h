// The layouts of the viewer's settings panel by job kind.
#pragma once

#include "platform/ui/ui_types.h"

namespace viewer {

// Shows the settings that apply to `jobKind` (0 old layout, 1 colour only,
// 2 with white), hides the rest, sets the labels that change and stacks the
// shown label/field pairs downwards from the Advanced Color Matching pair,
// then places the buttons under the last pair. `showWhite` enables Show
// Highlight in kind 2.
void ApplyLayout(platform::ui::Hwnd dialog, int jobKind, bool showWhite);

// A control's rectangle in the dialog's client area.
platform::ui::Rect ItemRect(platform::ui::Hwnd dialog, int id);
// Moves a control (keeping its size) or shows it only when that changes
// something, so that painting may place controls without repainting again.
void PlaceItem(platform::ui::Hwnd dialog, int id, int x, int y);
void ShowItemIfChanged(platform::ui::Hwnd dialog, int id, bool show);

}  // namespace viewer
