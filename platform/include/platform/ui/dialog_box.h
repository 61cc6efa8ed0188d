// Dialogs run from a template and a dialog procedure.
//
// Creating a dialog makes its window and controls, sends WM_SETFONT to every
// control and WM_INITDIALOG (lParam: the creation parameter) to the
// procedure, then shows the dialog. A modal dialog disables its owner and
// runs the message loop until EndDialog; the loop takes its input from the
// screen, or headless from the installed input source (input_source.h). The
// dialog manager turns Esc into WM_COMMAND IDCANCEL, Enter into WM_COMMAND
// with the default button's identifier (IDOK when there is none) and Tab
// into the next control, and the close box into WM_COMMAND IDCANCEL.
#pragma once

#include <cstdint>

#include "platform/ui/dialog_template.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// Runs a modal dialog; returns the value given to EndDialog, or -1 when the
// dialog could not be made.
std::intptr_t DialogBoxParam(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam initParam = 0);
// Makes a modeless dialog (shown when the template has WS_VISIBLE); null when
// it could not be made.
Hwnd CreateDialogParam(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam initParam = 0);
// Ends a modal dialog: its loop returns `result` once the current message
// has been handled, and the dialog is destroyed.
bool EndDialog(Hwnd dialog, std::intptr_t result);

// A rectangle in the dialog's units in pixels.
bool MapDialogRect(Hwnd dialog, Rect& rect);
// The next (or previous) enabled, visible control with WS_TABSTOP.
Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous);

// The pre-translation hook of a dialog: called with every key and mouse
// message taken from the queue while the dialog (or one of its children)
// is the target; true swallows the message. Used by the dialog classes of
// dialog.h; a raw dialog has none.
using PreTranslateHook = bool (*)(Hwnd dialog, Message& message);
void SetPreTranslateHook(Hwnd dialog, PreTranslateHook hook);

}  // namespace platform::ui
