// What the backend asks of GTK itself: a compact look that fits the
// dialogs' sizes, and pictures of windows on the screen.
#pragma once

#include <wx/toplevel.h>

#include <string>

namespace platform::ui::wx {

// Makes the native controls as small as the system's dialogs lay them out
// (padding and minimum heights), for every window of the process.
void LoadCompactStyle();

// Writes a PNG of the window as the screen shows it to `path`.
bool SaveWindowPicture(wxTopLevelWindow* window, const std::string& path, std::string* error);

}  // namespace platform::ui::wx
