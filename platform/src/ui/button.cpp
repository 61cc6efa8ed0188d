// The button class: push buttons, check boxes, radio buttons, group boxes.
#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui::detail {
namespace {

// Implements the button class: ButtonProc answers the check messages, turns BM_CLICK into a state
// change and a BN_CLICKED to the parent, and paints the button. The type bits of the style, read
// through KindOfButton, choose the behaviour, and the check state lives in the window's
// ButtonData. A click changes that state by sending BM_SETCHECK instead of writing it, so storing
// the state, reporting the change and asking for a repaint happen in one place.
std::uint32_t KindOfButton(const Window& w) { return w.style & BS_TYPEMASK; }

// The class is checked as well as the style, because the same low bits mean something else in
// other window classes.
bool IsAutoRadio(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w && KindOfButton(*w) == BS_AUTORADIOBUTTON && w->className == kButtonClass;
}

// Unchecks the other auto radio buttons of the group of `hwnd`: from the
// group's first control (WS_GROUP) up to the next group.
void UncheckGroupOthers(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->IsChild()) return;
  Window* parent = Find(w->parent);
  if (!parent) return;
  const auto& siblings = parent->children;
  std::size_t self = 0;
  while (self < siblings.size() && siblings[self] != hwnd) ++self;
  std::size_t first = self;
  // Walks back to the nearest control with WS_GROUP, which may be the button itself, or to the
  // first child. With children A (group), B, C, D (group) and a click on C, it stops at A; the
  // loop below then clears A and B and ends at D.
  while (first > 0) {
    Window* s = Find(siblings[first]);
    if (s && (s->style & WS_GROUP)) break;
    --first;
  }
  for (std::size_t i = first; i < siblings.size(); ++i) {
    Window* s = Find(siblings[i]);
    if (!s) continue;
    // The first control usually carries WS_GROUP itself, so it must not end the loop.
    if (i > first && (s->style & WS_GROUP)) break;
    if (siblings[i] != hwnd && IsAutoRadio(siblings[i])) SendMessage(siblings[i], BM_SETCHECK, BST_UNCHECKED);
  }
}

void Click(Hwnd hwnd) {
  Window* w = Find(hwnd);
  auto* data = ControlOf<ButtonData>(hwnd);
  if (!w || !data) return;
  switch (KindOfButton(*w)) {
    case BS_AUTOCHECKBOX:
      // Only a checked box becomes unchecked; an indeterminate one becomes checked.
      SendMessage(hwnd, BM_SETCHECK, data->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles through unchecked (0), checked (1) and indeterminate (2), then (2 + 1) % 3 gives 0
      // again.
      SendMessage(hwnd, BM_SETCHECK, (data->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessage(hwnd, BM_SETCHECK, BST_CHECKED);
      UncheckGroupOthers(hwnd);
      break;
    // Other kinds keep their state. A plain check box or radio button changes only when someone
    // sends it BM_SETCHECK.
    default:
      break;
  }
  // Sent after the state change, so a parent that asks for the check state in its handler gets the
  // new one.
  NotifyParent(hwnd, BN_CLICKED);
}

void Paint(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const std::uint32_t kind = KindOfButton(*w);
  const bool enabled = (w->style & WS_DISABLED) == 0;
  canvas.SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  canvas.SetBkMode(BkMode::Transparent);
  if (kind == BS_OWNERDRAW) {
    DrawItem item;
    item.ctlType = ODT_BUTTON;
    item.ctlId = static_cast<unsigned>(w->id);
    item.itemState = enabled ? 0 : ODS_DISABLED;
    item.hwndItem = hwnd;
    item.canvas = &canvas;
    item.rcItem = client;
    // The parent does the drawing. The item lives on this stack frame, so its address is good only
    // during the call.
    SendMessage(w->parent, WM_DRAWITEM, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&item));
    return;
  }
  if (kind == BS_GROUPBOX) {
    // Half a text line down, so that the frame's top edge runs through the middle of the caption.
    const int top = canvas.TextExtent(u"X").cy / 2;
    canvas.FrameRect(Rect{client.left, client.top + top, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
    if (!w->text.empty()) {
      const Size extent = canvas.TextExtent(w->text);
      // Clears the frame line behind the caption, with 2 pixels to spare on each side of the text
      // that starts at 10.
      canvas.FillRect(Rect{8, 0, 12 + extent.cx, extent.cy}, GetSysColor(COLOR_BTNFACE));
      canvas.TextOut(Point{10, 0}, w->text);
    }
    return;
  }
  if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
    canvas.FillRect(client, Rgb(225, 225, 225));
    canvas.FrameRect(client, kind == BS_DEFPUSHBUTTON ? GetSysColor(COLOR_HIGHLIGHT) : Rgb(173, 173, 173));
    canvas.DrawText(client, w->text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // Check boxes and radio buttons: the mark at the left, the text beside it.
  const int mid = client.height() / 2;
  // A 13 by 13 square centred on the height: a client height of 20 gives mid 10 and a box from 4
  // to 17.
  const Rect box{0, mid - 6, 13, mid + 7};
  const unsigned check = ControlOf<ButtonData>(hwnd)->check;
  const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  const Pen oldPen = canvas.SetPen(Pen{Rgb(51, 51, 51), 1});
  const Brush oldBrush = canvas.SetBrush(Brush{GetSysColor(COLOR_WINDOW)});
  if (radio) {
    canvas.Ellipse(box);
    if (check) {
      canvas.SetBrush(Brush{Rgb(51, 51, 51)});
      canvas.Ellipse(Rect{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4});
    }
  } else {
    canvas.Rectangle(box);
    if (check == BST_CHECKED) {
      canvas.SetPen(Pen{Rgb(51, 51, 51), 2});
      canvas.Line({box.left + 3, mid}, {box.left + 5, mid + 3});
      canvas.Line({box.left + 5, mid + 3}, {box.left + 10, mid - 3});
    } else if (check == BST_INDETERMINATE) {
      canvas.FillRect(Rect{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, Rgb(51, 51, 51));
    }
  }
  canvas.SetBrush(oldBrush);
  canvas.SetPen(oldPen);
  canvas.DrawText(Rect{17, 0, client.right, client.bottom}, w->text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

LResult ButtonProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<ButtonData>(hwnd);
  switch (message) {
    case BM_GETCHECK:
      return data ? data->check : 0;
    case BM_SETCHECK: {
      Window* w = Find(hwnd);
      if (!data || !w) return 0;
      const std::uint32_t kind = KindOfButton(*w);
      // These kinds have no check mark, so the message leaves their data alone.
      if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_GROUPBOX || kind == BS_OWNERDRAW) return 0;
      // States above 2 count as checked, so 5 is stored as BST_CHECKED.
      const unsigned state = static_cast<unsigned>(wParam) > 2 ? BST_CHECKED : static_cast<unsigned>(wParam);
      // Setting the state it already has causes neither a change report nor a repaint.
      if (data->check != state) {
        data->check = state;
        Changed(hwnd);
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    }
    case BM_CLICK:
      Click(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui::detail
