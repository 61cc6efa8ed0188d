// Window message numbers and the codes that travel with them.
//
// The numbers are those of the system the modules were written for, so a
// module's message handling reads as it was specified. Control messages and
// notifications are in control_messages.h, property sheets in
// property_sheet.h.
#pragma once

namespace platform::ui {

// Window messages.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;         // wParam SIZE_*, lParam client width | height << 16
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_ENABLE = 0x000A;
inline constexpr unsigned WM_SETTEXT = 0x000C;      // lParam: const char16_t*, NUL-terminated
inline constexpr unsigned WM_GETTEXT = 0x000D;      // wParam: capacity in units, lParam: char16_t*
inline constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_SHOWWINDOW = 0x0018;   // wParam: shown
inline constexpr unsigned WM_ACTIVATEAPP = 0x001C;
inline constexpr unsigned WM_SETCURSOR = 0x0020;
inline constexpr unsigned WM_DRAWITEM = 0x002B;     // lParam: DrawItem* (painting.h)
inline constexpr unsigned WM_MEASUREITEM = 0x002C;
inline constexpr unsigned WM_SETFONT = 0x0030;      // wParam: FontHandle value, lParam: redraw
inline constexpr unsigned WM_GETFONT = 0x0031;      // result: FontHandle value
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_NOTIFY = 0x004E;       // wParam: control id, lParam: NotifyHeader*
inline constexpr unsigned WM_SETICON = 0x0080;      // wParam: ICON_SMALL / ICON_BIG, lParam: IconHandle value
inline constexpr unsigned WM_NCDESTROY = 0x0082;
inline constexpr unsigned WM_KEYDOWN = 0x0100;      // wParam: virtual key
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_INITDIALOG = 0x0110;   // wParam: focus control, lParam: creation parameter
inline constexpr unsigned WM_COMMAND = 0x0111;      // wParam: id | code << 16, lParam: control
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;   // wParam: SC_* or a command of the system menu
inline constexpr unsigned WM_TIMER = 0x0113;        // wParam: timer id
inline constexpr unsigned WM_HSCROLL = 0x0114;      // wParam: code | position << 16, lParam: control
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr unsigned WM_CTLCOLOREDIT = 0x0133;
inline constexpr unsigned WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr unsigned WM_CTLCOLORBTN = 0x0135;
inline constexpr unsigned WM_CTLCOLORDLG = 0x0136;
inline constexpr unsigned WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr unsigned WM_CTLCOLORSTATIC = 0x0138;  // wParam: Canvas*, lParam: the static
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;    // lParam: point in client coordinates
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_DROPFILES = 0x0233;    // wParam: DropHandle value (dropped_files.h)
inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned WM_APP = 0x8000;

// WM_SIZE kinds.
inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;
inline constexpr unsigned SIZE_MAXIMIZED = 2;

// WM_SETICON kinds.
inline constexpr unsigned ICON_SMALL = 0;
inline constexpr unsigned ICON_BIG = 1;

// System commands (WM_SYSCOMMAND); a module's own menu entries lie below 0xF000.
inline constexpr unsigned SC_SIZE = 0xF000;
inline constexpr unsigned SC_MOVE = 0xF010;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

// Command identifiers of the standard buttons (and dialog results).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// Virtual keys.
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_F1 = 0x70;
inline constexpr unsigned VK_LSHIFT = 0xA0;
inline constexpr unsigned VK_RSHIFT = 0xA1;
inline constexpr unsigned VK_LCONTROL = 0xA2;
inline constexpr unsigned VK_RCONTROL = 0xA3;
inline constexpr unsigned VK_LMENU = 0xA4;
inline constexpr unsigned VK_RMENU = 0xA5;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOREDRAW = 0x0008;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_FRAMECHANGED = 0x0020;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr unsigned SWP_HIDEWINDOW = 0x0080;

// Window words (GetWindowLongPtr / SetWindowLongPtr).
inline constexpr int GWLP_WNDPROC = -4;   // use SubclassWindow instead
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int DWLP_MSGRESULT = 0;  // a dialog's message result
inline constexpr int DWLP_USER = 16;      // a dialog's own word

}  // namespace platform::ui
