// Painting: invalidation, the paint handler's canvas, drawing outside it,
// owner-drawn items and the system colours.
//
// A window that must be redrawn is invalid; when the message queue is empty
// it gets WM_PAINT, in which it opens a PaintScope and draws on its canvas.
// Drawing outside WM_PAINT takes a WindowCanvas.
#pragma once

#include <memory>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// Marks the window (or `rect` of it) to be painted; safe from any thread.
bool InvalidateRect(Hwnd hwnd, const Rect* rect = nullptr, bool erase = true);
// Paints the window at once when it is invalid.
bool UpdateWindow(Hwnd hwnd);

// BeginPaint / EndPaint of a WM_PAINT handler.
class PaintScope {
 public:
  explicit PaintScope(Hwnd hwnd);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  Canvas& canvas() { return *canvas_; }
  const Rect& area() const { return area_; }  // the part to be painted

 private:
  Hwnd hwnd_;
  Rect area_;
  Canvas* canvas_ = nullptr;
  std::unique_ptr<Canvas> owned_;
};

// GetDC / ReleaseDC: drawing on a window's client area outside WM_PAINT.
class WindowCanvas {
 public:
  explicit WindowCanvas(Hwnd hwnd);
  ~WindowCanvas();
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;
  Canvas& canvas() { return *canvas_; }

 private:
  std::unique_ptr<Canvas> canvas_;
};

// Owner-drawn items: WM_DRAWITEM's parameter, sent to the control's parent.
inline constexpr unsigned ODT_LISTBOX = 2;
inline constexpr unsigned ODT_COMBOBOX = 3;
inline constexpr unsigned ODT_BUTTON = 4;
inline constexpr unsigned ODT_STATIC = 5;
inline constexpr unsigned ODA_DRAWENTIRE = 0x1;
inline constexpr unsigned ODA_SELECT = 0x2;
inline constexpr unsigned ODA_FOCUS = 0x4;
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_GRAYED = 0x0002;
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_CHECKED = 0x0008;
inline constexpr unsigned ODS_FOCUS = 0x0010;
inline constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;  // the closed combo box's own field
struct DrawItem {
  unsigned ctlType = 0;
  unsigned ctlId = 0;
  int itemId = -1;  // -1: an empty list
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;
  Hwnd hwndItem;
  Canvas* canvas = nullptr;
  Rect rcItem;
  LParam itemData = 0;
};

// System colours.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
// The colour of a COLOR_ index (black for an unknown one). The same in
// both faces of the layer, so what is recorded is what is shown.
ColorRef GetSysColor(int index);

// Draws an icon with its top-left corner at `at` (32 x 32 pixels).
void DrawIcon(Canvas& canvas, Point at, IconHandle icon);

}  // namespace platform::ui
