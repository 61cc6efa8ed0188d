// The user's actions on windows, as the system turns them into messages.
#include "platform/ui/user_input.h"

#include <algorithm>

#include "control_common.h"
#include "dispatch.h"
#include "dropped_files_store.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui::input {

using detail::Find;
using detail::M;
using detail::Window;

namespace {

// Visible, and neither it nor a window around it disabled.
bool Usable(Hwnd hwnd) {
  if (!IsWindowVisible(hwnd)) return false;
  // IsWindowVisible has already looked at the windows around it, so this walk checks for
  // WS_DISABLED alone. It ends at the first window that is not a child; that window's owner has no
  // say.
  for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (w->style & WS_DISABLED) return false;
    if (!w->IsChild()) break;
  }
  return true;
}

bool IsClass(Hwnd hwnd, const char* className) {
  Window* w = Find(hwnd);
  return w && detail::Lower(w->className) == detail::Lower(className);
}

// Statics and group boxes let the mouse through to what lies beneath.
bool Transparent(const Window& w) {
  // Under skips a disabled child, so the point falls to a sibling beneath it or to the parent.
  if (w.style & WS_DISABLED) return true;
  if (detail::Lower(w.className) == detail::Lower(kStaticClass)) return (w.style & SS_NOTIFY) == 0;
  if (detail::Lower(w.className) == detail::Lower(kButtonClass)) return (w.style & BS_TYPEMASK) == BS_GROUPBOX;
  return false;
}

// The window under `p` (in `window`'s client coordinates), with the point in its own.
Hwnd Under(Hwnd window, Point& p) {
  Window* w = Find(window);
  if (!w) return {};
  const auto& children = w->children;
  // Going from the last child to the first gives the point to the later one where two overlap.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Window* c = Find(*it);
    if (!c || !(c->style & WS_VISIBLE) || !c->rect.Contains(p) || Transparent(*c)) continue;
    // A child's rect is in its parent's client coordinates: for a child at (10, 20) the point (15,
    // 25) becomes (5, 5).
    Point inner{p.x - c->rect.left, p.y - c->rect.top};
    // The deeper call returns the container itself when none of its children takes the point, and
    // leaves `inner` in the coordinates of the window it returns.
    if (c->dialog || !c->children.empty()) {
      const Hwnd deeper = Under(*it, inner);
      p = inner;
      return deeper;
    }
    p = inner;
    return *it;
  }
  return window;
}

}  // namespace

bool Click(Hwnd control) {
  if (!IsClass(control, kButtonClass) || !Usable(control)) return false;
  Window* w = Find(control);
  if ((w->style & BS_TYPEMASK) == BS_GROUPBOX) return false;
  SetFocus(control);
  SendMessage(control, BM_CLICK);
  return true;
}

bool TypeText(Hwnd edit, std::u16string_view text) {
  Window* w = Find(edit);
  if (!w || !Usable(edit)) return false;
  if (IsClass(edit, kComboBoxClass)) {
    // A drop-down list has no edit field to type into.
    if ((w->style & 0x3) == CBS_DROPDOWNLIST) return false;
    SetFocus(edit);
    w->text = std::u16string(text);
    detail::Changed(edit);
    InvalidateRect(edit, nullptr, true);
    detail::NotifyParent(edit, CBN_EDITCHANGE);
    return true;
  }
  if (!IsClass(edit, kEditClass) || (w->style & ES_READONLY)) return false;
  SetFocus(edit);
  // The focus change runs window procedures that may destroy the edit, so the record is looked up
  // again.
  if ((w = Find(edit)) == nullptr) return false;
  auto* data = detail::ControlOf<detail::EditData>(edit);
  // The typed text replaces the old one and is cut to the control's limit: with a limit of 5,
  // "abcdefg" is stored as "abcde".
  const std::size_t limit = data ? static_cast<std::size_t>(data->limit) : text.size();
  w->text = std::u16string(text.substr(0, std::min(limit, text.size())));
  detail::Changed(edit);
  InvalidateRect(edit, nullptr, true);
  // Both notices go out after the text is stored, so a parent that reads the edit in its handler
  // gets the new text.
  detail::NotifyParent(edit, EN_UPDATE);
  detail::NotifyParent(edit, EN_CHANGE);
  return true;
}

bool Select(Hwnd control, int index) {
  if (!Usable(control)) return false;
  if (!IsClass(control, kComboBoxClass) && !IsClass(control, kListBoxClass) && !IsClass(control, kTabControlClass))
    return false;
  // A tab control is switched without taking the focus from the window that has it.
  if (!IsClass(control, kTabControlClass)) SetFocus(control);
  return detail::SelectByUser(control, index);
}

bool MoveTrackbar(Hwnd trackbar, int position) {
  if (!IsClass(trackbar, kTrackbarClass) || !Usable(trackbar)) return false;
  Window* w = Find(trackbar);
  SetFocus(trackbar);
  SendMessage(trackbar, TBM_SETPOS, 1, position);
  // The position is read back so that the parent hears what the trackbar took, which need not be
  // what was asked for.
  const int pos = static_cast<int>(SendMessage(trackbar, TBM_GETPOS));
  const unsigned scroll = (w->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(w->parent, scroll, MakeWParam(TB_THUMBPOSITION, static_cast<unsigned>(pos)), HwndParam(trackbar));
  // The parent's handler for the first message may have destroyed the trackbar; the closing
  // message is sent if it still exists.
  if ((w = Find(trackbar)) != nullptr)
    SendMessage(w->parent, scroll, MakeWParam(TB_ENDTRACK, 0), HwndParam(trackbar));
  return true;
}

bool Spin(Hwnd upDown, int delta) {
  if (!IsClass(upDown, kUpDownClass) || !Usable(upDown) || delta == 0) return false;
  Window* w = Find(upDown);
  auto* data = detail::ControlOf<detail::RangeData>(upDown);
  // The range may be stored with its ends reversed, so they are put in order first.
  const int lo = std::min(data->min, data->max);
  const int hi = std::max(data->min, data->max);
  int next = data->pos + delta;
  if (next < lo || next > hi) {
    // With a range of 0 to 10 and position 9, a delta of 3 gives 12: UDS_WRAP turns that into 0,
    // otherwise it is held at 10.
    if (!(w->style & UDS_WRAP)) next = std::clamp(next, lo, hi);
    else next = next < lo ? hi : lo;
  }
  UpDownNotify notify;
  notify.pos = data->pos;
  // The parent is told the step that will really be made, 1 or -9 in that example. A step of 0, at
  // the end of the range, counts as no spin.
  notify.delta = next - data->pos;
  if (notify.delta == 0) return false;
  // A nonzero answer from the parent forbids the change, so it must be asked before the position
  // is set.
  if (detail::NotifyParentOf(upDown, notify.hdr, UDN_DELTAPOS) != 0) return false;
  SendMessage(upDown, UDM_SETPOS32, 0, next);
  if ((w = Find(upDown)) == nullptr) return true;
  SendMessage(w->parent, WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, static_cast<unsigned>(next)), HwndParam(upDown));
  if ((w = Find(upDown)) != nullptr) SendMessage(w->parent, WM_VSCROLL, MakeWParam(SB_ENDSCROLL, 0), HwndParam(upDown));
  return true;
}

void SetKeyState(unsigned virtualKey, bool down) {
  // Codes from 256 up have no slot in the key table and are ignored.
  if (virtualKey < 256) M().keys[virtualKey] = down;
}

bool PressKey(unsigned virtualKey) {
  Hwnd target = GetFocus();
  const Hwnd front = FrontWindow();
  // Focus outside the front window, for instance behind a modal dialog, does not get the key; the
  // front window does.
  if (!target || !(target == front || IsChild(front, target))) target = front;
  if (!target) return false;
  SetKeyState(virtualKey, true);
  PostMessage(target, WM_KEYDOWN, virtualKey, 1);
  PostMessage(target, WM_KEYUP, virtualKey, 1);
  return true;
}

bool MouseMove(Hwnd window, Point client) {
  if (!Usable(window)) return false;
  Point p = client;
  const Hwnd target = Under(window, p);
  // Under has rewritten `p`, so the message carries the point in the target's own client
  // coordinates.
  return target && PostMessage(target, WM_MOUSEMOVE, 0, MakeLParam(p.x, p.y));
}

bool MouseClick(Hwnd window, Point client) {
  if (!Usable(window)) return false;
  Point p = client;
  const Hwnd target = Under(window, p);
  if (!target) return false;
  // A button is clicked at once through BM_CLICK, while other windows get a posted press and
  // release that wait for the message loop.
  if (IsClass(target, kButtonClass)) return Click(target);
  PostMessage(target, WM_LBUTTONDOWN, 1, MakeLParam(p.x, p.y));
  PostMessage(target, WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
  return true;
}

bool DropFiles(Hwnd window, const std::vector<std::u16string>& paths, Point client) {
  if (!Usable(window) || paths.empty()) return false;
  Point p = client;
  for (Window* w = Find(window); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (w->exStyle & WS_EX_ACCEPTFILES) {
      // The nearest window outwards that accepts files gets the drop, and the drop record is made
      // once such a window is found.
      return PostMessage(w->hwnd, WM_DROPFILES, detail::NewDrop(paths, p));
    }
    if (!w->IsChild()) break;
    // Moves the point into the parent's coordinates: (5, 5) in a child at (10, 20) is (15, 25) for
    // its parent.
    p = Point{p.x + w->rect.left, p.y + w->rect.top};
  }
  return false;
}

bool CloseBox(Hwnd topLevel) {
  Window* w = Find(topLevel);
  if (!w || w->IsChild() || !(w->style & WS_VISIBLE)) return false;
  // Posting the command leaves the decision to the window: DefWindowProc turns it into WM_CLOSE,
  // which the window's procedure can handle without closing.
  return PostMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE);
}

bool Resize(Hwnd topLevel, Size client) {
  Window* w = Find(topLevel);
  if (!w || w->IsChild()) return false;
  const Size now = detail::ClientSizeOf(*w);
  // The frame's share, outer size less client size, is kept: an outer width of 210 around a client
  // width of 200 becomes 310 when 300 is asked for.
  return SetWindowPos(topLevel, kHwndTop, 0, 0, w->rect.width() + client.cx - now.cx,
                      w->rect.height() + client.cy - now.cy, SWP_NOMOVE | SWP_NOZORDER);
}

bool SystemCommand(Hwnd topLevel, unsigned command) {
  Window* w = Find(topLevel);
  if (!w || w->IsChild()) return false;
  return PostMessage(topLevel, WM_SYSCOMMAND, command);
}

Hwnd FrontWindow() {
  auto& m = M();
  // The innermost modal dialog that has not ended comes first, then a visible foreground window,
  // then the highest visible top-level window.
  for (auto it = m.modalStack.rbegin(); it != m.modalStack.rend(); ++it)
    if (IsWindow(*it) && !detail::DialogEnded(*it)) return *it;
  if (m.foreground && IsWindowVisible(m.foreground)) return m.foreground;
  for (auto it = m.topLevels.rbegin(); it != m.topLevels.rend(); ++it)
    if (IsWindowVisible(*it)) return *it;
  return {};
}

Hwnd FindControl(Hwnd window, int id) {
  for (Hwnd child : ChildWindows(window)) {
    Window* c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // A dialog nested as a child is not returned for its own id, but its controls are searched.
    // Hidden children are skipped together with what they contain.
    if (c->id == id && !c->dialog) return child;
    if (const Hwnd inner = FindControl(child, id)) return inner;
  }
  return {};
}

}  // namespace platform::ui::input
