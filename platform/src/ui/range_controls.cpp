// The trackbar, up-down and progress-bar classes: a position in a range.
#include <algorithm>

#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "text_helpers.h"

namespace platform::ui::detail {
namespace {

// Three window procedures share one RangeData: two ends, a position and, depending on the control,
// a page, a step or a buddy. A message that moves an end or the position stores it, clamps the
// position into the range and calls Moved, which reports the change and asks for a repaint.
// Painting happens later, on WM_PAINT, and derives the geometry afresh from the stored numbers, so
// a handler must update the data before it calls Moved. A window without RangeData falls through
// to DefWindowProc.
int Clamp(const RangeData& data, int pos) {
  // The ends may be stored in reverse, and std::clamp requires lo <= hi. With min 10 and max 0, a
  // position of 12 becomes 10.
  const int lo = std::min(data.min, data.max);
  const int hi = std::max(data.min, data.max);
  return std::clamp(pos, lo, hi);
}

// The change is reported even when the repaint is declined; the trackbar passes its wParam as that
// choice.
void Moved(Hwnd hwnd, bool redraw = true) {
  Changed(hwnd);
  if (redraw) InvalidateRect(hwnd, nullptr, true);
}

// The cast to 16 bits restores the sign: a low word of 0xFFFB reads as -5, not 65531.
int SignedLow(LParam v) { return static_cast<std::int16_t>(v & 0xFFFF); }
int SignedHigh(LParam v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }

// Runs after the position is clamped, so the buddy shows the value actually stored.
void SetBuddyText(Hwnd hwnd, const RangeData& data) {
  Window* w = Find(hwnd);
  if (w && (w->style & UDS_SETBUDDYINT) && data.buddy) SetWindowText(data.buddy, DecimalText(data.pos));
}

void PaintTrackbar(Hwnd hwnd, const RangeData& data) {
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const int mid = client.height() / 2;
  canvas.FillRect(Rect{8, mid - 2, client.right - 8, mid + 2}, Rgb(231, 234, 234));
  canvas.FrameRect(Rect{8, mid - 2, client.right - 8, mid + 2}, Rgb(214, 214, 214));
  // An empty range would divide by zero below; a span of 1 puts the marker at the left end
  // instead.
  const int span = std::max(1, data.max - data.min);
  // Multiplying before dividing keeps the integer result precise. In a client 216 wide with range
  // 0 to 100, position 25 gives 8 + 200 * 25 / 100 = 58.
  const int x = 8 + (client.width() - 16) * (data.pos - data.min) / span;
  canvas.FillRect(Rect{x - 5, mid - 10, x + 6, mid + 10}, GetSysColor(COLOR_HIGHLIGHT));
}

void PaintProgress(Hwnd hwnd, const RangeData& data) {
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  canvas.FillRect(client, Rgb(230, 230, 230));
  canvas.FrameRect(client, Rgb(188, 188, 188));
  const int span = std::max(1, data.max - data.min);
  // The two pixels taken off the width are the frame's left and right edges. At width 202 and
  // range 0 to 100, position 50 fills 100 pixels.
  const int filled = (client.width() - 2) * (std::clamp(data.pos, data.min, data.max) - data.min) / span;
  if (filled > 0) canvas.FillRect(Rect{1, 1, 1 + filled, client.bottom - 1}, Rgb(6, 176, 37));
}

// Two buttons, one above the other, each with its arrow.
void PaintUpDown(Hwnd hwnd) {
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const int mid = client.height() / 2;
  const bool enabled = IsWindowEnabled(hwnd);
  canvas.FillRect(client, Rgb(225, 225, 225));
  canvas.FrameRect(Rect{0, 0, client.right, mid}, Rgb(173, 173, 173));
  canvas.FrameRect(Rect{0, mid, client.right, client.bottom}, Rgb(173, 173, 173));
  canvas.SetPen(Pen{enabled ? Rgb(40, 40, 40) : GetSysColor(COLOR_GRAYTEXT), 1});
  const int cx = client.width() / 2;
  // Each arrow is three lines of length 1, 3 and 5. The upper one widens going down and the lower
  // one going up, so the tips point apart: at height 40 the rows are 9, 10, 11 and 31, 30, 29.
  for (int i = 0; i < 3; ++i) {
    const int up = mid / 2 - 1 + i;
    const int down = mid + (client.height() - mid) / 2 + 1 - i;
    canvas.Line({cx - i, up}, {cx + i + 1, up});
    canvas.Line({cx - i, down}, {cx + i + 1, down});
  }
}

}  // namespace

LResult TrackbarProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<RangeData>(hwnd);
  if (!data) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case TBM_GETPOS:
      return data->pos;
    case TBM_GETRANGEMIN:
      return data->min;
    case TBM_GETRANGEMAX:
      return data->max;
    case TBM_SETPOS:
      data->pos = Clamp(*data, static_cast<int>(lParam));
      Moved(hwnd, wParam != 0);
      return 0;
    case TBM_SETRANGE:
      // Both ends come packed in lParam as signed words. The position is clamped only after both
      // are stored, since clamping in between would use half of the old range.
      data->min = SignedLow(lParam);
      data->max = SignedHigh(lParam);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd, wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      data->min = static_cast<int>(lParam);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      data->max = static_cast<int>(lParam);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd, wParam != 0);
      return 0;
    case TBM_SETPAGESIZE:
      // Returns the previous page size. Nothing drawn depends on it, so no repaint is asked for.
      return std::exchange(data->page, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
      return data->page;
    case WM_PAINT:
      PaintTrackbar(hwnd, *data);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LResult UpDownProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<RangeData>(hwnd);
  if (!data) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE32:
      // Going through intptr_t brings a negative lower end back out of the unsigned wParam.
      data->min = static_cast<int>(static_cast<std::intptr_t>(wParam));
      data->max = static_cast<int>(lParam);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd);
      return 0;
    case UDM_GETRANGE32:
      // Either pointer may be null when the caller wants only one end.
      if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = data->min;
      if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = data->max;
      return 0;
    case UDM_SETPOS32: {
      const int old = data->pos;
      data->pos = Clamp(*data, static_cast<int>(lParam));
      SetBuddyText(hwnd, *data);
      Moved(hwnd);
      return old;
    }
    case UDM_GETPOS32:
      return data->pos;
    case UDM_SETBUDDY: {
      const Hwnd old = data->buddy;
      data->buddy = ParamHwnd(static_cast<LParam>(wParam));
      // A new buddy gets the current position at once, without waiting for the next change.
      SetBuddyText(hwnd, *data);
      return HwndParam(old);
    }
    case UDM_GETBUDDY:
      return HwndParam(data->buddy);
    case WM_LBUTTONDOWN: {
      // The upper button counts up, the lower one down.
      const Point p = PointFromParam(lParam);
      // Only the direction is passed on; the position is not touched here. At height 40, y 19
      // gives +1 and y 20 gives -1.
      input::Spin(hwnd, p.y < GetClientRect(hwnd).height() / 2 ? +1 : -1);
      return 0;
    }
    case WM_PAINT:
      PaintUpDown(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LResult ProgressProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<RangeData>(hwnd);
  if (!data) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case PBM_SETRANGE: {
      // Taken before the ends are overwritten, because the sender is answered with the old range.
      const LResult old = MakeLParam(data->min, data->max);
      // The words are read unsigned here, unlike the trackbar's: 0xFFFF is 65535, not -1.
      data->min = static_cast<int>(lParam & 0xFFFF);
      data->max = static_cast<int>((lParam >> 16) & 0xFFFF);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd);
      return old;
    }
    case PBM_SETRANGE32: {
      const LResult old = MakeLParam(data->min, data->max);
      data->min = static_cast<int>(static_cast<std::intptr_t>(wParam));
      data->max = static_cast<int>(lParam);
      data->pos = Clamp(*data, data->pos);
      Moved(hwnd);
      return old;
    }
    case PBM_SETPOS: {
      const int old = data->pos;
      data->pos = Clamp(*data, static_cast<int>(static_cast<std::intptr_t>(wParam)));
      Moved(hwnd);
      return old;
    }
    case PBM_DELTAPOS: {
      const int old = data->pos;
      // The delta may be negative, and the sum stops at the ends: from 95 in 0 to 100, a delta of
      // 10 gives 100.
      data->pos = Clamp(*data, old + static_cast<int>(static_cast<std::intptr_t>(wParam)));
      Moved(hwnd);
      return old;
    }
    case PBM_SETSTEP:
      return std::exchange(data->step, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_STEPIT: {
      const int old = data->pos;
      const int next = old + data->step;
      // A step past the maximum starts over at the minimum instead of stopping: from 95 by 10 in 0
      // to 100 gives 0, while from 90 it gives exactly 100 and stays. A negative step stops at the
      // minimum through Clamp.
      data->pos = next > data->max ? data->min : Clamp(*data, next);
      Moved(hwnd);
      return old;
    }
    case PBM_GETRANGE:
      // A nonzero wParam asks for the lower end, zero for the upper.
      return wParam ? data->min : data->max;
    case PBM_GETPOS:
      return data->pos;
    case WM_PAINT:
      PaintProgress(hwnd, *data);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui::detail
