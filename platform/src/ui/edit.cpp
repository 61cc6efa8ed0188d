// The edit class: single- and multi-line text fields.
#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui::detail {
namespace {

// Handles the messages of a text field on top of DefWindowProc, which gets whatever EditProc does
// not answer itself. The text and style live in the window, the limit and selection in its
// EditData, and painting reads only the window. Changes of text and focus are passed on to the
// parent as notifications.
constexpr int kLargestLimit = 0x7FFFFFFE;

void Paint(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const bool readOnly = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
  canvas.FillRect(client, readOnly ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
  canvas.SetBkMode(BkMode::Transparent);
  canvas.SetTextColor(GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  // One star for each UTF-16 unit, so a character stored as a surrogate pair shows as two.
  const std::u16string shown = (w->style & ES_PASSWORD) ? std::u16string(w->text.size(), u'*') : w->text;
  const unsigned align = (w->style & ES_RIGHT) ? DT_RIGHT : (w->style & ES_CENTER) ? DT_CENTER : DT_LEFT;
  const unsigned lines = (w->style & ES_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
  canvas.DrawText(Rect{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1}, shown,
                  align | lines | DT_NOPREFIX);
}

}  // namespace

LResult EditProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<EditData>(hwnd);
  Window* w = Find(hwnd);
  if (!data || !w) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      // The default handling runs first, so the parent is notified only after it; a multi-line
      // field sends neither notification.
      const LResult result = DefWindowProc(hwnd, message, wParam, lParam);
      if (!(w->style & ES_MULTILINE)) {
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
      }
      return result;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, and anything above that is cut down to it before the
      // narrowing to int.
      data->limit = wParam == 0 ? kLargestLimit : static_cast<int>(std::min<WParam>(wParam, kLargestLimit));
      Changed(hwnd);
      return 0;
    case EM_SETREADONLY:
      if (wParam)
        w->style |= ES_READONLY;
      else
        w->style &= ~ES_READONLY;
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    case EM_SETSEL: {
      const int length = static_cast<int>(w->text.size());
      // Negative positions and those past the end both become the end: with 5 characters, -1 and 9
      // give 5, and 3 stays 3. So 0 and -1 select the whole text. Start and end are not put in
      // order.
      auto clampPos = [&](int p) { return p < 0 || p > length ? length : p; };
      data->selStart = clampPos(static_cast<int>(static_cast<std::intptr_t>(wParam)));
      data->selEnd = clampPos(static_cast<int>(lParam));
      return 0;
    }
    case EM_GETSEL:
      return MakeLParam(data->selStart, data->selEnd);
    case WM_SETFOCUS:
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui::detail
