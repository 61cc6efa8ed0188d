// The user's actions on windows, turned into the messages the system sends
// for them.
//
// The screen backend calls these for what a person does, and a test's script
// for what it plays; both reach a dialog the same way. Each action answers
// false, and changes nothing, when the window cannot take it (missing,
// hidden, disabled, or of another kind).
//
//   Click        button: BM_ state changed as an auto button changes it, then
//                WM_COMMAND BN_CLICKED to the parent
//   TypeText     edit: the text replaced (within its limit), EN_UPDATE, EN_CHANGE
//   Select       combo box: CBN_SELCHANGE; list box: LBN_SELCHANGE
//                (with LBS_NOTIFY); tab: TCN_SELCHANGING (a non-zero answer
//                keeps the tab), then TCN_SELCHANGE
//   MoveTrackbar WM_HSCROLL (WM_VSCROLL when vertical) TB_THUMBPOSITION with the
//                position, then TB_ENDTRACK
//   Spin         up-down: UDN_DELTAPOS (a non-zero answer refuses), the buddy's
//                number, WM_VSCROLL SB_THUMBPOSITION, then SB_ENDSCROLL
//   PressKey     WM_KEYDOWN and WM_KEYUP posted to the focus (or the window
//                in front), through pre-translation and the dialog keys
//   MouseMove    WM_MOUSEMOVE posted to the window under the point: the
//                deepest visible, enabled child that is not a static or a
//                group box, else the window itself
//   DropFiles    WM_DROPFILES posted to the first window from the target up
//                that accepts files
//   CloseBox     WM_SYSCOMMAND SC_CLOSE posted to a top-level window
//   Resize       the client area of a top-level window resized (WM_SIZE)
//   SystemCommand WM_SYSCOMMAND with a command of the window menu
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace platform::ui::input {

bool Click(Hwnd control);
bool TypeText(Hwnd edit, std::u16string_view text);
bool Select(Hwnd control, int index);
bool MoveTrackbar(Hwnd trackbar, int position);
bool Spin(Hwnd upDown, int delta);
// The key's state as GetKeyState reports it, without a message.
void SetKeyState(unsigned virtualKey, bool down);
bool PressKey(unsigned virtualKey);
bool MouseMove(Hwnd window, Point client);
// A press and release of the left button at a point (tabs, painted controls).
bool MouseClick(Hwnd window, Point client);
bool DropFiles(Hwnd window, const std::vector<std::u16string>& paths, Point client = {});
bool CloseBox(Hwnd topLevel);
bool Resize(Hwnd topLevel, Size client);
bool SystemCommand(Hwnd topLevel, unsigned command);

// The window the user acts on: the innermost modal dialog, else the top-level
// window shown last.
Hwnd FrontWindow();
// A control by identifier among the visible windows inside `window`
// (searched depth-first, children before the window's own siblings): so on a
// property sheet the active page's controls and the sheet's buttons.
Hwnd FindControl(Hwnd window, int id);

}  // namespace platform::ui::input
