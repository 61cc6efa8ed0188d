// The control classes, their messages and their notifications.
//
// Texts travel as NUL-terminated UTF-16 (const char16_t* in lParam); a
// message that fills a buffer takes it in lParam and never writes more than
// the text and its NUL (the ...TEXTLEN message tells the length first). The
// thin wrappers of controls.h send these messages for modules that prefer
// calls.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// Class names.
inline constexpr const char* kDialogClass = "#32770";
inline constexpr const char* kButtonClass = "Button";
inline constexpr const char* kStaticClass = "Static";
inline constexpr const char* kEditClass = "Edit";
inline constexpr const char* kComboBoxClass = "ComboBox";
inline constexpr const char* kListBoxClass = "ListBox";
inline constexpr const char* kTrackbarClass = "msctls_trackbar32";
inline constexpr const char* kUpDownClass = "msctls_updown32";
inline constexpr const char* kProgressClass = "msctls_progress32";
inline constexpr const char* kTabControlClass = "SysTabControl32";

// Buttons. BM_GETCHECK / BM_SETCHECK states:
inline constexpr unsigned BST_UNCHECKED = 0;
inline constexpr unsigned BST_CHECKED = 1;
inline constexpr unsigned BST_INDETERMINATE = 2;
inline constexpr unsigned BM_GETCHECK = 0x00F0;
inline constexpr unsigned BM_SETCHECK = 0x00F1;     // wParam: state
inline constexpr unsigned BM_CLICK = 0x00F5;        // as if the user clicked
inline constexpr unsigned BN_CLICKED = 0;

// Edits.
inline constexpr unsigned EM_GETSEL = 0x00B0;
inline constexpr unsigned EM_SETSEL = 0x00B1;
inline constexpr unsigned EM_LIMITTEXT = 0x00C5;    // wParam: most units (0: the largest)
inline constexpr unsigned EM_SETREADONLY = 0x00CF;  // wParam: read-only
inline constexpr unsigned EN_SETFOCUS = 0x0100;
inline constexpr unsigned EN_KILLFOCUS = 0x0200;
inline constexpr unsigned EN_CHANGE = 0x0300;
inline constexpr unsigned EN_UPDATE = 0x0400;

// Statics: pictures and icons (handles from gdi_objects.h).
inline constexpr unsigned IMAGE_BITMAP = 0;
inline constexpr unsigned IMAGE_ICON = 1;
inline constexpr unsigned STM_SETICON = 0x0170;     // wParam: IconHandle value; result: previous
inline constexpr unsigned STM_GETICON = 0x0171;
inline constexpr unsigned STM_SETIMAGE = 0x0172;    // wParam: IMAGE_*, lParam: handle value; result: previous
inline constexpr unsigned STM_GETIMAGE = 0x0173;
inline constexpr unsigned STN_CLICKED = 0;

// Combo boxes. Results of failing item messages:
inline constexpr std::intptr_t CB_ERR = -1;
inline constexpr unsigned CB_ADDSTRING = 0x0143;    // lParam: text (item data in an owner-drawn list without strings)
inline constexpr unsigned CB_DELETESTRING = 0x0144;
inline constexpr unsigned CB_GETCOUNT = 0x0146;
inline constexpr unsigned CB_GETCURSEL = 0x0147;
inline constexpr unsigned CB_GETLBTEXT = 0x0148;    // wParam: index, lParam: char16_t* of CB_GETLBTEXTLEN + 1
inline constexpr unsigned CB_GETLBTEXTLEN = 0x0149;
inline constexpr unsigned CB_INSERTSTRING = 0x014A; // wParam: index (-1: the end)
inline constexpr unsigned CB_RESETCONTENT = 0x014B;
inline constexpr unsigned CB_SELECTSTRING = 0x014D;
inline constexpr unsigned CB_SETCURSEL = 0x014E;    // wParam: index (-1: none)
inline constexpr unsigned CB_GETITEMDATA = 0x0150;
inline constexpr unsigned CB_SETITEMDATA = 0x0151;
inline constexpr unsigned CB_SETITEMHEIGHT = 0x0153;
inline constexpr unsigned CB_GETITEMHEIGHT = 0x0154;
inline constexpr unsigned CB_GETDROPPEDSTATE = 0x0157;
inline constexpr unsigned CB_FINDSTRINGEXACT = 0x0158;  // wParam: start after (-1: from the top)
inline constexpr unsigned CBN_SELCHANGE = 1;
inline constexpr unsigned CBN_DBLCLK = 2;
inline constexpr unsigned CBN_SETFOCUS = 3;
inline constexpr unsigned CBN_KILLFOCUS = 4;
inline constexpr unsigned CBN_EDITCHANGE = 5;
inline constexpr unsigned CBN_DROPDOWN = 7;
inline constexpr unsigned CBN_CLOSEUP = 8;
inline constexpr unsigned CBN_SELENDOK = 9;

// List boxes.
inline constexpr std::intptr_t LB_ERR = -1;
inline constexpr unsigned LB_ADDSTRING = 0x0180;
inline constexpr unsigned LB_INSERTSTRING = 0x0181;
inline constexpr unsigned LB_DELETESTRING = 0x0182;
inline constexpr unsigned LB_RESETCONTENT = 0x0184;
inline constexpr unsigned LB_SETCURSEL = 0x0186;
inline constexpr unsigned LB_GETCURSEL = 0x0188;
inline constexpr unsigned LB_GETTEXT = 0x0189;
inline constexpr unsigned LB_GETTEXTLEN = 0x018A;
inline constexpr unsigned LB_GETCOUNT = 0x018B;
inline constexpr unsigned LB_GETITEMDATA = 0x0199;
inline constexpr unsigned LB_SETITEMDATA = 0x019A;
inline constexpr unsigned LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr unsigned LBN_SELCHANGE = 1;
inline constexpr unsigned LBN_DBLCLK = 2;

// Trackbars. WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent carries one
// of the TB_ codes in the low word of wParam.
inline constexpr unsigned TBM_GETPOS = WM_USER;
inline constexpr unsigned TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr unsigned TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr unsigned TBM_SETPOS = WM_USER + 5;       // wParam: redraw, lParam: position
inline constexpr unsigned TBM_SETRANGE = WM_USER + 6;     // wParam: redraw, lParam: min | max << 16
inline constexpr unsigned TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr unsigned TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr unsigned TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr unsigned TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr unsigned TB_LINEUP = 0;
inline constexpr unsigned TB_LINEDOWN = 1;
inline constexpr unsigned TB_PAGEUP = 2;
inline constexpr unsigned TB_PAGEDOWN = 3;
inline constexpr unsigned TB_THUMBPOSITION = 4;
inline constexpr unsigned TB_THUMBTRACK = 5;
inline constexpr unsigned TB_TOP = 6;
inline constexpr unsigned TB_BOTTOM = 7;
inline constexpr unsigned TB_ENDTRACK = 8;

// Up-down controls. A change is offered to the parent first (UDN_DELTAPOS,
// refused by a non-zero result), then announced with WM_VSCROLL
// (SB_THUMBPOSITION with the new position).
inline constexpr unsigned UDM_SETBUDDY = WM_USER + 105;   // wParam: buddy handle value
inline constexpr unsigned UDM_GETBUDDY = WM_USER + 106;
inline constexpr unsigned UDM_SETRANGE32 = WM_USER + 111; // wParam: lower, lParam: upper
inline constexpr unsigned UDM_GETRANGE32 = WM_USER + 112; // wParam, lParam: int* lower, upper
inline constexpr unsigned UDM_SETPOS32 = WM_USER + 113;   // lParam: position; result: previous
inline constexpr unsigned UDM_GETPOS32 = WM_USER + 114;
inline constexpr unsigned SB_THUMBPOSITION = 4;
inline constexpr unsigned SB_ENDSCROLL = 8;
inline constexpr int UDN_DELTAPOS = -722;
struct UpDownNotify {   // UDN_DELTAPOS
  NotifyHeader hdr;
  int pos = 0;
  int delta = 0;
};

// Progress bars.
inline constexpr unsigned PBM_SETRANGE = WM_USER + 1;     // lParam: min | max << 16; result: previous, packed
inline constexpr unsigned PBM_SETPOS = WM_USER + 2;       // result: previous position
inline constexpr unsigned PBM_DELTAPOS = WM_USER + 3;
inline constexpr unsigned PBM_SETSTEP = WM_USER + 4;
inline constexpr unsigned PBM_STEPIT = WM_USER + 5;       // past the top it starts again at the bottom
inline constexpr unsigned PBM_SETRANGE32 = WM_USER + 6;   // wParam: min, lParam: max
inline constexpr unsigned PBM_GETRANGE = WM_USER + 7;     // wParam: true for the low end
inline constexpr unsigned PBM_GETPOS = WM_USER + 8;

// Tab controls.
struct TabItem {
  const char16_t* text = nullptr;
  LParam data = 0;
};
inline constexpr unsigned TCM_GETITEMCOUNT = 0x1304;
inline constexpr unsigned TCM_DELETEALLITEMS = 0x1309;
inline constexpr unsigned TCM_GETCURSEL = 0x130B;
inline constexpr unsigned TCM_SETCURSEL = 0x130C;         // no notification, as on the system
inline constexpr unsigned TCM_INSERTITEM = 0x133E;        // wParam: index, lParam: const TabItem*
inline constexpr int TCN_SELCHANGE = -551;
inline constexpr int TCN_SELCHANGING = -552;              // a non-zero result keeps the tab

}  // namespace platform::ui
