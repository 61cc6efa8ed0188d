// Files dropped on a window (WM_DROPFILES).
//
// Only a window that accepts files (WS_EX_ACCEPTFILES, or DragAcceptFiles)
// gets the message; a drop on one of its children goes to it. wParam is a
// drop handle that stays valid until DragFinish.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace platform::ui {

void DragAcceptFiles(Hwnd hwnd, bool accept);
unsigned DragQueryFileCount(WParam drop);
// The path of file `index`; empty past the last one.
std::u16string DragQueryFile(WParam drop, unsigned index);
// Where the files were dropped, in the receiving window's client coordinates.
Point DragQueryPoint(WParam drop);
void DragFinish(WParam drop);

}  // namespace platform::ui
