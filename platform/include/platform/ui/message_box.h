// Message boxes.
//
// A message box is a modal dialog of its own: the icon of its kind, the text
// (lines broken at "\n" and where they grow too wide) and the buttons of its
// type; it returns the identifier of the button chosen. Esc (and the close
// box) choose Cancel when the box has one, OK in a box with only OK, and
// nothing otherwise. Headless, the input source answers it and is told what
// was shown (input_source.h).
//
// Asked for on another thread than the window layer's, the box is shown by
// the layer's thread at its next loop step while the asking thread waits
// for the answer. When the layer's thread takes no message within the
// time-out (5 seconds; it may be waiting for the asking thread) or the layer
// is reset first, the box is not shown and MessageBox answers 0 (last error
// WAIT_TIMEOUT after the time-out).
#pragma once

#include <string_view>

#include "platform/ui/ui_types.h"

namespace platform::ui {

// Buttons (the low four bits).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;   // also MB_ICONHAND, MB_ICONSTOP
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30; // also MB_ICONEXCLAMATION
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// The default button.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement (kept; every box is modal to its owner's thread).
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Shows the box and returns IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or
// IDIGNORE. An empty caption shows "Error", as the system does.
int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type);

// The time-out for the layer's thread to take a box asked for on another
// thread; for tests.
void SetMessageBoxTakeTimeoutMs(unsigned ms);

}  // namespace platform::ui
