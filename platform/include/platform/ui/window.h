// Windows: creation, family, text, state, geometry, window words and
// subclassing.
//
// Every window lives in the layer's model, whether or not it is shown on a
// screen (ui_mode.h). A child's rectangle is relative to its parent's client
// area, a top-level window's to the screen. A top-level window with a
// caption has a frame (kCaptionHeight, kFrameWidth) around its client area;
// children have none. All calls run on the UI thread, except PostMessage
// and InvalidateRect (message_loop.h, painting.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace platform::ui {

inline constexpr int kCaptionHeight = 23;
inline constexpr int kFrameWidth = 3;

// A class of windows made in code; every message goes to `proc`.
bool RegisterWindowClass(std::string_view className, WindowProc proc);

// Creates a window of a registered or built-in class (control_messages.h).
// `rect` is in pixels. WM_CREATE is sent before the call returns.
Hwnd CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::u16string_view text,
                    std::uint32_t style, const Rect& rect, Hwnd parent, int id, LParam createParam = 0);
// Sends WM_DESTROY to the window, then destroys its children, then sends
// WM_NCDESTROY; the handle is invalid afterwards.
bool DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);
// The default handling of a message (close box, painting, texts ...).
LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

// Family.
Hwnd GetParent(Hwnd hwnd);  // a child's parent, or a top-level window's owner
Hwnd GetDlgItem(Hwnd dialog, int id);
int GetDlgCtrlID(Hwnd hwnd);
std::vector<Hwnd> ChildWindows(Hwnd hwnd);  // direct children, in creation order
std::string GetClassName(Hwnd hwnd);
Hwnd GetDesktopWindow();  // its rectangle is the screen
bool IsChild(Hwnd parent, Hwnd hwnd);

// Text.
bool SetWindowText(Hwnd hwnd, std::u16string_view text);
std::u16string GetWindowText(Hwnd hwnd);
bool SetDlgItemText(Hwnd dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(Hwnd dialog, int id);
bool SetDlgItemInt(Hwnd dialog, int id, int value);
// The item's text as a decimal number; `ok` (when given) tells whether it was one.
int GetDlgItemInt(Hwnd dialog, int id, bool* ok = nullptr);

// State.
bool EnableWindow(Hwnd hwnd, bool enable);  // true when the window was disabled before
bool IsWindowEnabled(Hwnd hwnd);
bool ShowWindow(Hwnd hwnd, int command);    // true when the window was visible before
bool IsWindowVisible(Hwnd hwnd);            // visible, and every parent too
bool CheckDlgButton(Hwnd dialog, int id, unsigned state);
unsigned IsDlgButtonChecked(Hwnd dialog, int id);
// Checks `check` and unchecks the other buttons from `first` to `last`.
bool CheckRadioButton(Hwnd dialog, int first, int last, int check);
Hwnd SetFocus(Hwnd hwnd);  // the window that had the focus
Hwnd GetFocus();
bool SetForegroundWindow(Hwnd hwnd);
Hwnd GetForegroundWindow();
bool BringWindowToTop(Hwnd hwnd);

// Geometry.
Rect GetWindowRect(Hwnd hwnd);  // screen coordinates
Rect GetClientRect(Hwnd hwnd);  // client coordinates (left and top are 0)
Point ClientToScreen(Hwnd hwnd, Point p);
Point ScreenToClient(Hwnd hwnd, Point p);
Rect ScreenToClient(Hwnd hwnd, const Rect& r);
// A rectangle in `from`'s client coordinates taken into `to`'s (a null
// handle is the screen).
Rect MapWindowRect(Hwnd from, Hwnd to, const Rect& r);
// Moves, sizes and orders a window (SWP_* flags; `insertAfter` is
// kHwndTop, kHwndTopmost, kHwndNoTopmost or a window). Sends WM_MOVE and
// WM_SIZE when they change.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, unsigned flags);
bool MoveWindow(Hwnd hwnd, int x, int y, int cx, int cy, bool repaint = true);
// Moves a top-level window so that it is centred on the screen (on its
// owner when it has one), keeping it on the screen.
bool CenterWindow(Hwnd hwnd);

// Window words: GWL_STYLE, GWL_EXSTYLE, GWLP_ID, GWLP_USERDATA and, for
// dialogs, DWLP_MSGRESULT and DWLP_USER. The setter returns the old value.
LParam GetWindowLongPtr(Hwnd hwnd, int index);
LParam SetWindowLongPtr(Hwnd hwnd, int index, LParam value);
// A dialog's result for the message it is handling (DWLP_MSGRESULT).
void SetDialogResult(Hwnd dialog, LResult result);

// Subclassing: replaces the window procedure and returns the one before,
// which the new procedure calls for everything it does not handle.
WindowProc SubclassWindow(Hwnd hwnd, WindowProc proc);
LResult CallWindowProc(WindowProc proc, Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

// The window menu of a top-level window: entries a module appends (its
// commands arrive as WM_SYSCOMMAND). An empty text appends a separator.
bool AppendSystemMenu(Hwnd hwnd, unsigned command, std::u16string_view text);
struct SystemMenuEntry {
  unsigned command = 0;
  std::u16string text;
};
std::vector<SystemMenuEntry> SystemMenuEntries(Hwnd hwnd);

}  // namespace platform::ui
