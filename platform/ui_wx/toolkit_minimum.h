// Controls never laid out smaller than GTK needs for their text.
#pragma once

#include <wx/window.h>

namespace platform::ui::wx {

// Widens or heightens `window` to the least size GTK lays its widget out at
// with its present text, font and style, when its size is below that: a
// check box or radio button keeps its left edge (its box), any other control
// its centre. A window as large already, or hidden, stays as it is.
void KeepToolkitMinimum(wxWindow* window);

// Does so again each time GTK gives the widget a new style: the window's font
// reaches GTK's measurements only then.
void KeepToolkitMinimumOnStyleChange(wxWindow* window);

}  // namespace platform::ui::wx
