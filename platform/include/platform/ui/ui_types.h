// The small value types of the window layer: handles, points, rectangles,
// colours and the message record.
//
// A window is named by its handle (Hwnd), a number that stays valid until
// the window is destroyed and is never reused while the layer runs. Message
// parameters are the two integers of the system's messages; a parameter that
// carries a handle or a point is packed with the helpers below.
#pragma once

#include <compare>
#include <cstdint>

namespace platform::ui {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Hwnd {
  std::uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(Hwnd, Hwnd) = default;
  friend constexpr auto operator<=>(Hwnd, Hwnd) = default;
};

// Special handles: the z-order places of SetWindowPos.
inline constexpr Hwnd kHwndTop{0};
inline constexpr Hwnd kHwndTopmost{0xFFFFFFFFu};
inline constexpr Hwnd kHwndNoTopmost{0xFFFFFFFEu};

// A handle packed into a message parameter and back.
constexpr LParam HwndParam(Hwnd h) { return static_cast<LParam>(h.value); }
constexpr Hwnd ParamHwnd(std::intptr_t p) { return Hwnd{static_cast<std::uint32_t>(p)}; }

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

// Edges; right and bottom lie just outside the rectangle.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  // Inside, edges excluded on the right and bottom as the system tests it.
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A colour as the system stores it: 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// The halves of a parameter, and parameters made of two halves.
constexpr unsigned LoWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned HiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
constexpr WParam MakeWParam(unsigned lo, unsigned hi) { return static_cast<WParam>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
constexpr LParam MakeLParam(int lo, int hi) {
  return static_cast<LParam>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// A point in a mouse message: the signed 16-bit halves of lParam.
constexpr Point PointFromParam(LParam p) {
  return {static_cast<std::int16_t>(p & 0xFFFF), static_cast<std::int16_t>((p >> 16) & 0xFFFF)};
}

struct NotifyHeader;

// One message as a window procedure receives it.
struct Message {
  Hwnd hwnd;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;

  // WM_COMMAND: the control identifier and the notification code.
  int CommandId() const { return static_cast<int>(LoWord(wParam)); }
  unsigned CommandCode() const { return HiWord(wParam); }
  // WM_COMMAND, WM_HSCROLL, WM_VSCROLL: the control that sent it.
  Hwnd ControlHwnd() const { return ParamHwnd(lParam); }
  // WM_NOTIFY: the header the parameter points at.
  const NotifyHeader& Notify() const { return *reinterpret_cast<const NotifyHeader*>(lParam); }
  // Mouse messages: the point in client coordinates.
  Point MousePoint() const { return PointFromParam(lParam); }
};

// WM_NOTIFY's parameter: who sent it and the notification code.
struct NotifyHeader {
  Hwnd from;
  std::uintptr_t idFrom = 0;
  int code = 0;
};

// A window procedure; a window's procedure can be replaced (subclassing).
using WindowProc = LResult (*)(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
// A dialog procedure: true when it handled the message (its result, where a
// message has one, is set with SetDialogResult).
using DialogProc = std::intptr_t (*)(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

}  // namespace platform::ui
