// Window and control styles.
#pragma once

#include <cstdint>

namespace platform::ui {

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
// This bit and the next each carry two names. On a control 0x00010000 is a tab stop and 0x00020000
// starts a group; on a framed top-level window they are the maximize and minimize boxes. Which
// meaning holds depends on the window, not on the value.
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;   // resizable
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
// Both bits of WS_BORDER and WS_DLGFRAME: 0x00800000 | 0x00400000 = 0x00C00000. Test it with
// (style & WS_CAPTION) == WS_CAPTION, since a plain non-zero test also passes for a window with
// only a border.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
// The top bit, so the constants are unsigned: held in a signed 32-bit integer this value would be
// negative, and widening it to 64 bits would set the upper half too.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;

// Extended window styles.
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr std::uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;
// Extended styles are a word of their own (GWL_EXSTYLE). This value equals WS_GROUP, so mixing it
// into the ordinary style word would change a different property.
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
// Dialog and control styles stay in the low 16 bits, while the non-zero WS_ values start at
// 0x00010000, so both combine in one style word without overlapping.
inline constexpr std::uint32_t DS_SETFOREGROUND = 0x0200;
inline constexpr std::uint32_t DS_CONTROL = 0x0400;   // a dialog inside another (a sheet's page)
inline constexpr std::uint32_t DS_CENTER = 0x0800;

// Buttons (the low four bits are the kind).
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
// The kinds are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of both BS_DEFPUSHBUTTON
// (1) and BS_CHECKBOX (2). Mask first, then compare for equality.
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_CHECKBOX = 0x2;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr std::uint32_t BS_3STATE = 0x5;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x6;
inline constexpr std::uint32_t BS_GROUPBOX = 0x7;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xB;
// Example: BS_AUTOCHECKBOX | BS_LEFTTEXT is 0x23, and 0x23 & 0xF gives 3, the kind without the
// modifier.
inline constexpr std::uint32_t BS_TYPEMASK = 0xF;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20;

// Statics (the low five bits are the kind).
inline constexpr std::uint32_t SS_LEFT = 0x00;
inline constexpr std::uint32_t SS_CENTER = 0x01;
inline constexpr std::uint32_t SS_RIGHT = 0x02;
inline constexpr std::uint32_t SS_ICON = 0x03;
inline constexpr std::uint32_t SS_BLACKRECT = 0x04;
inline constexpr std::uint32_t SS_GRAYRECT = 0x05;
inline constexpr std::uint32_t SS_WHITERECT = 0x06;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x07;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr std::uint32_t SS_OWNERDRAW = 0x0D;
inline constexpr std::uint32_t SS_BITMAP = 0x0E;
inline constexpr std::uint32_t SS_ETCHEDHORZ = 0x10;
inline constexpr std::uint32_t SS_ETCHEDVERT = 0x11;
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x12;
// Five bits are needed because the etched kinds start at 0x10; a four-bit mask would turn
// SS_ETCHEDFRAME (0x12) into SS_RIGHT (0x02).
inline constexpr std::uint32_t SS_TYPEMASK = 0x1F;
inline constexpr std::uint32_t SS_NOPREFIX = 0x80;
inline constexpr std::uint32_t SS_NOTIFY = 0x100;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;

// Edits.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
// ES_LEFT is zero, so left alignment shows only as the absence of this bit and ES_RIGHT.
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_PASSWORD = 0x0020;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

// Combo boxes (the low two bits are the kind).
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
// Equal to CBS_SIMPLE | CBS_DROPDOWN, so testing for the CBS_DROPDOWN bit alone also matches this
// kind; compare style & 0x3 instead.
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_SORT = 0x0100;
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x0200;

// List boxes.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
// List box bits differ from the combo box ones: sorting is 0x0002 here but 0x0100 there, and
// 0x0040 means LBS_HASSTRINGS here but CBS_AUTOHSCROLL there.
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;

// Trackbars.
inline constexpr std::uint32_t TBS_AUTOTICKS = 0x0001;
inline constexpr std::uint32_t TBS_VERT = 0x0002;
// Zero, so it cannot be tested as a bit: a trackbar is horizontal when TBS_VERT is not set.
inline constexpr std::uint32_t TBS_HORZ = 0x0000;
inline constexpr std::uint32_t TBS_NOTICKS = 0x0010;

// Up-down controls.
inline constexpr std::uint32_t UDS_WRAP = 0x0001;
inline constexpr std::uint32_t UDS_SETBUDDYINT = 0x0002;
inline constexpr std::uint32_t UDS_ALIGNRIGHT = 0x0004;   // at the buddy's right edge, the buddy narrowed
// Creation order matters with this style: putting another control between the two in a dialog
// template changes the buddy.
inline constexpr std::uint32_t UDS_AUTOBUDDY = 0x0010;    // the control made just before is the buddy
inline constexpr std::uint32_t UDS_ARROWKEYS = 0x0020;

// Progress bars.
inline constexpr std::uint32_t PBS_SMOOTH = 0x0001;

}  // namespace platform::ui
