// What the backend asks of GTK itself: a compact look that fits the
// dialogs' sizes, the display's requests sent, and pictures of windows on
// the screen.
#pragma once

#include <wx/toplevel.h>

#include <string>

namespace platform::ui::wx {

// Makes the native controls as small as the system's dialogs lay them out
// (padding and minimum heights), for every window of the process.
void LoadCompactStyle();

// Sends the display server what the toolkit has asked of it so far. A window
// hidden or destroyed leaves the screen at once so, even when the program
// runs no event loop afterwards (it waits for something else).
void FlushDisplay();

// Writes a PNG of the window as the screen shows it to `path`.
bool SaveWindowPicture(wxTopLevelWindow* window, const std::string& path, std::string* error);

}  // namespace platform::ui::wx
