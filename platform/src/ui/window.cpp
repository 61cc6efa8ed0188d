// Windows: creation and destruction, family, text, state, geometry, window
// words, subclassing and the window menu.
#include "platform/ui/window.h"

#include <algorithm>
#include <charconv>

#include "message_queue.h"
#include "text_helpers.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "window_model.h"

namespace platform::ui {

using detail::Find;
using detail::M;
using detail::Window;

namespace {

// Carries out the window calls on the records that the model keeps by handle. Creation stores a
// record, links it to its parent and sends WM_CREATE before the backend hears of it; destruction
// sends WM_DESTROY, takes the children down, sends WM_NCDESTROY and then erases the record.
// Changes are written to the record first and then reported through messages, Changed and
// InvalidateRect. A message can run a procedure that destroys windows, so a record pointer must be
// looked up again with Find before further use. The last entry of topLevels is the front window.
void RemoveFrom(std::vector<Hwnd>& list, Hwnd hwnd) { std::erase(list, hwnd); }

void BringToFront(Hwnd hwnd) {
  auto& tops = M().topLevels;
  // Removing the handle first keeps it in the list once, however often the window is raised.
  RemoveFrom(tops, hwnd);
  tops.push_back(hwnd);
}

void InvalidateParentArea(const Window& w) {
  if (w.IsChild()) InvalidateRect(w.parent, nullptr, true);
}

}  // namespace

bool RegisterWindowClass(std::string_view className, WindowProc proc) {
  if (className.empty() || !proc) return false;
  const std::string lower = detail::Lower(className);
  // A built-in class name cannot be taken over. Registering one's own name again replaces the
  // procedure for later windows; existing ones keep the procedure copied into their record.
  if (detail::BuiltInClassProc(lower)) return false;
  M().classes[lower] = proc;
  return true;
}

Hwnd CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::u16string_view text,
                    std::uint32_t style, const Rect& rect, Hwnd parent, int id, LParam createParam) {
  detail::NoteUiThread();
  auto& m = M();
  const std::string lower = detail::Lower(className);
  WindowProc proc = detail::BuiltInClassProc(lower);
  if (!proc) {
    auto it = m.classes.find(lower);
    if (it == m.classes.end()) return {};
    proc = it->second;
  }
  Window* parentWindow = Find(parent);
  // A child needs a live parent, whereas another window whose parent is not found is created
  // without an owner.
  if ((style & WS_CHILD) && !parentWindow) return {};

  auto w = std::make_unique<Window>();
  w->hwnd = Hwnd{m.nextHandle++};
  w->className = std::string(className);
  w->proc = proc;
  w->parent = parentWindow ? parent : Hwnd{};
  w->id = (style & WS_CHILD) ? id : 0;
  w->text = std::u16string(text);
  w->rect = rect;
  w->style = style;
  w->exStyle = exStyle;
  w->control = detail::NewControlData(lower, style);
  // The flag also makes DestroyWindow refuse this window while WM_CREATE runs, so the record
  // outlasts its procedure's own attempt to destroy it.
  w->destroying = true;  // no change reports until it is made
  const Hwnd hwnd = w->hwnd;
  // The map owns the record through a pointer, so adding a window does not move the others and
  // `parentWindow` stays good.
  m.windows[hwnd.value] = std::move(w);
  detail::NoteLive(hwnd, true);
  // Linked before WM_CREATE, so the procedure can already reach its window through the parent.
  if (style & WS_CHILD) parentWindow->children.push_back(hwnd);

  if (SendMessage(hwnd, WM_CREATE, 0, createParam) == -1) {
    // DestroyWindow would return at once with the flag still set, and the refused window would
    // stay in the map.
    Find(hwnd)->destroying = false;
    DestroyWindow(hwnd);
    return {};
  }
  Window* made = Find(hwnd);
  if (!made) return {};
  made->destroying = false;
  detail::CurrentBackend().WindowCreated(hwnd);
  if (made->style & WS_VISIBLE) {
    // A visible top-level window goes to the front and becomes the foreground window. A hidden one
    // does not enter topLevels until it is shown.
    if (!made->IsChild()) {
      BringToFront(hwnd);
      M().foreground = hwnd;
    }
    InvalidateRect(hwnd, nullptr, true);
  }
  return hwnd;
}

bool DestroyWindow(Hwnd hwnd) {
  Window* w = Find(hwnd);
  // The flag stops a handler that calls DestroyWindow again on the window being destroyed.
  if (!w || w->destroying) return false;
  auto& m = M();
  // Owned windows go first, as the system destroys them.
  for (auto& [value, other] : m.windows) {
    (void)value;
    // For a window that is not a child, `parent` means its owner. One already being destroyed is
    // skipped, or the call would keep restarting on it.
    if (!other->IsChild() && other->parent == hwnd && !other->destroying) {
      const Hwnd owned = other->hwnd;
      DestroyWindow(owned);
      return DestroyWindow(hwnd);  // the map changed
    }
  }
  w->destroying = true;
  // The focus is dropped while the parent links still stand, since IsChild follows them; no
  // WM_KILLFOCUS is sent for it.
  if (m.focus == hwnd || (m.focus && IsChild(hwnd, m.focus))) m.focus = {};
  SendMessage(hwnd, WM_DESTROY);
  if ((w = Find(hwnd)) == nullptr) return true;
  // Each destroyed child takes itself out of the parent's list, so the loop needs a copy.
  const std::vector<Hwnd> children = w->children;
  for (Hwnd child : children) DestroyWindow(child);
  // Timers go after WM_DESTROY, which also catches one that a handler set during that message.
  std::erase_if(m.timers, [&](const detail::Timer& t) { return t.hwnd == hwnd; });
  SendMessage(hwnd, WM_NCDESTROY);
  if ((w = Find(hwnd)) == nullptr) return true;
  // The backend is told while the record still exists, so it can still look the window up.
  detail::CurrentBackend().WindowDestroyed(hwnd);
  if (w->IsChild()) {
    if (Window* p = Find(w->parent)) RemoveFrom(p->children, hwnd);
  }
  RemoveFrom(m.topLevels, hwnd);
  // This has to follow the removal above, or the last entry could be the window that is going
  // away.
  if (m.foreground == hwnd) m.foreground = m.topLevels.empty() ? Hwnd{} : m.topLevels.back();
  // A font listed as the dialog's own is deleted with it; one handed over through WM_SETFONT is
  // left to whoever made it.
  if (w->dialog && w->dialog->ownFont) DeleteObject(w->dialog->ownFont);
  if (m.paint.hwnd == hwnd) m.paint = {};
  detail::NoteLive(hwnd, false);
  // Erasing frees the record, so `w` must not be used past this point.
  m.windows.erase(hwnd.value);
  return true;
}

bool IsWindow(Hwnd hwnd) { return Find(hwnd) != nullptr; }

LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      // A null pointer clears the text.
      w->text = text ? std::u16string(text) : std::u16string();
      detail::Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // `wParam` counts the terminator as well: "hello" with room for 4 gives "hel" and a zero,
      // and the result is 3.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::copy_n(w->text.data(), n, buffer);
      buffer[n] = u'\0';
      return static_cast<LResult>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(w->text.size());
    case WM_SETFONT:
      w->font = FontHandle{static_cast<std::uint32_t>(wParam)};
      detail::Changed(hwnd);
      if (lParam) InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_GETFONT:
      return static_cast<LResult>(w->font.value);
    case WM_SETICON: {
      // Values other than ICON_SMALL go to the big icon.
      IconHandle& slot = wParam == ICON_SMALL ? w->smallIcon : w->bigIcon;
      const IconHandle old = slot;
      slot = IconHandle{static_cast<std::uint32_t>(lParam)};
      detail::Changed(hwnd);
      return static_cast<LResult>(old.value);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before the comparison. Sending WM_CLOSE
      // instead of destroying at once lets the window's procedure step in.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE);
      return 0;
    default:
      return 0;
  }
}

Hwnd GetParent(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? w->parent : Hwnd{};
}

Hwnd GetDlgItem(Hwnd dialog, int id) {
  Window* w = Find(dialog);
  if (!w) return {};
  // Looks at direct children alone, and the first in the list wins if an id occurs twice.
  for (Hwnd child : w->children) {
    Window* c = Find(child);
    if (c && c->id == id) return child;
  }
  return {};
}

int GetDlgCtrlID(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? w->id : 0;
}

std::vector<Hwnd> ChildWindows(Hwnd hwnd) {
  Window* w = Find(hwnd);
  // The caller gets a copy, so it can keep looping while windows are created or destroyed.
  return w ? w->children : std::vector<Hwnd>{};
}

std::string GetClassName(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? w->className : std::string();
}

Hwnd GetDesktopWindow() {
  auto& m = M();
  // The desktop is made when first asked for, and made anew under a new handle if its record is
  // gone. It enters the map directly, without WM_CREATE or a WindowCreated call.
  if (!Find(m.desktop)) {
    auto w = std::make_unique<Window>();
    w->hwnd = Hwnd{m.nextHandle++};
    w->className = "#32769";
    w->proc = &DefWindowProc;
    w->style = WS_VISIBLE;
    const Size screen = detail::CurrentBackend().ScreenSize();
    w->rect = Rect{0, 0, screen.cx, screen.cy};
    m.desktop = w->hwnd;
    detail::NoteLive(w->hwnd, true);
    m.windows[w->hwnd.value] = std::move(w);
  }
  return m.desktop;
}

bool IsChild(Hwnd parent, Hwnd hwnd) {
  // The walk ends at the first window that is not a child, so an owned window does not count as a
  // child of its owner, nor a window as its own child.
  for (Window* w = Find(hwnd); w && w->IsChild(); w = Find(w->parent))
    if (w->parent == parent) return true;
  return false;
}

bool SetWindowText(Hwnd hwnd, std::u16string_view text) {
  if (!Find(hwnd)) return false;
  // The message needs text that ends in a zero, which a view does not promise.
  const std::u16string copy(text);
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::u16string GetWindowText(Hwnd hwnd) {
  if (!Find(hwnd)) return {};
  const auto length = SendMessage(hwnd, WM_GETTEXTLENGTH);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const auto got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LParam>(text.data()));
  // For "abc" the buffer holds 4 units, the answer is 3, and the cut removes the terminator. The
  // limits also hold off a procedure that answers with a negative or too large count.
  text.resize(static_cast<std::size_t>(std::max<LResult>(0, std::min<LResult>(got, length))));
  return text;
}

bool SetDlgItemText(Hwnd dialog, int id, std::u16string_view text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

std::u16string GetDlgItemText(Hwnd dialog, int id) { return GetWindowText(GetDlgItem(dialog, id)); }

bool SetDlgItemInt(Hwnd dialog, int id, int value) {
  return SetDlgItemText(dialog, id, detail::DecimalText(value));
}

int GetDlgItemInt(Hwnd dialog, int id, bool* ok) {
  const std::optional<int> value = detail::ParseDecimal(GetDlgItemText(dialog, id));
  // The result is 0 both for a real zero and for text that is no number; `ok` tells them apart.
  if (ok) *ok = value.has_value();
  return value.value_or(0);
}

bool EnableWindow(Hwnd hwnd, bool enable) {
  Window* w = Find(hwnd);
  if (!w) return false;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // True here means the window is already in the wanted state: no message goes out, and the old
  // disabled state is returned as usual.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  // The style is changed first, so a WM_ENABLE handler that asks IsWindowEnabled gets the new
  // state.
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0);
  detail::Changed(hwnd);
  InvalidateRect(hwnd, nullptr, true);
  return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_DISABLED) == 0;
}

bool ShowWindow(Hwnd hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) return false;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  // Done before the early return below, so showing a window that is already visible still raises
  // it.
  if (show && !w->IsChild() && command != SW_SHOWNOACTIVATE) {
    BringToFront(hwnd);
    M().foreground = hwnd;
  }
  if (wasVisible == show) return wasVisible;
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  if (!show && !w->IsChild()) {
    RemoveFrom(M().topLevels, hwnd);
    // With the hidden window out of the list, the next one in front becomes the foreground window.
    if (M().foreground == hwnd) M().foreground = M().topLevels.empty() ? Hwnd{} : M().topLevels.back();
  }
  SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0);
  detail::Changed(hwnd);
  if ((w = Find(hwnd)) != nullptr) {
    // Showing or hiding a child changes what is seen of its parent, so the parent is repainted in
    // both cases.
    InvalidateParentArea(*w);
    if (show) InvalidateRect(hwnd, nullptr, true);
  }
  return wasVisible;
}

bool IsWindowVisible(Hwnd hwnd) {
  // A child is visible if it and the windows around it are, up to the first that is not a child.
  // An owner's visibility does not count, and a broken parent link gives false.
  for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if ((w->style & WS_VISIBLE) == 0) return false;
    if (!w->IsChild()) return true;
  }
  return false;
}

bool CheckDlgButton(Hwnd dialog, int id, unsigned state) {
  const Hwnd button = GetDlgItem(dialog, id);
  if (!button) return false;
  SendMessage(button, BM_SETCHECK, state);
  return true;
}

unsigned IsDlgButtonChecked(Hwnd dialog, int id) {
  const Hwnd button = GetDlgItem(dialog, id);
  return button ? static_cast<unsigned>(SendMessage(button, BM_GETCHECK)) : 0;
}

bool CheckRadioButton(Hwnd dialog, int first, int last, int check) {
  bool found = false;
  for (int id = first; id <= last; ++id) {
    const Hwnd button = GetDlgItem(dialog, id);
    // Gaps in the id range are allowed; the result tells whether the button to be checked was
    // among those found.
    if (!button) continue;
    if (id == check) found = true;
    SendMessage(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
  }
  return found;
}

Hwnd SetFocus(Hwnd hwnd) {
  auto& m = M();
  const Hwnd old = m.focus;
  // An unknown handle leaves the focus where it is, while an empty one takes it away from the
  // window that has it.
  if (hwnd && !Find(hwnd)) return old;
  if (hwnd == old) return old;
  // Set before the messages, so GetFocus already gives the new window inside their handlers.
  m.focus = hwnd;
  if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd.value);
  // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
  if (hwnd && Find(hwnd)) {
    SendMessage(hwnd, WM_SETFOCUS, old.value);
    detail::CurrentBackend().FocusSet(hwnd);
  }
  return old;
}

Hwnd GetFocus() { return M().focus; }

bool SetForegroundWindow(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->IsChild()) return false;
  // A hidden window may become the foreground window, but it does not enter topLevels; FrontWindow
  // therefore checks visibility itself.
  M().foreground = hwnd;
  if (w->style & WS_VISIBLE) BringToFront(hwnd);
  return true;
}

Hwnd GetForegroundWindow() { return M().foreground; }

bool BringWindowToTop(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  // Raises the window without making it the foreground window, unlike SetForegroundWindow.
  if (!w->IsChild() && (w->style & WS_VISIBLE)) BringToFront(hwnd);
  return true;
}

Rect GetWindowRect(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) return {};
  if (!w->IsChild()) return w->rect;
  // A child's rect is relative to the parent's client area: with that area at (100, 50), a child
  // at (10, 20) is at (110, 70) on the screen.
  const Point origin = detail::ClientOriginOnScreen(w->parent);
  return w->rect.Offset(origin.x, origin.y);
}

Rect GetClientRect(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) return {};
  const Size s = detail::ClientSizeOf(*w);
  return Rect{0, 0, s.cx, s.cy};
}

Point ClientToScreen(Hwnd hwnd, Point p) {
  const Point origin = detail::ClientOriginOnScreen(hwnd);
  return {p.x + origin.x, p.y + origin.y};
}

Point ScreenToClient(Hwnd hwnd, Point p) {
  const Point origin = detail::ClientOriginOnScreen(hwnd);
  return {p.x - origin.x, p.y - origin.y};
}

Rect ScreenToClient(Hwnd hwnd, const Rect& r) {
  const Point origin = detail::ClientOriginOnScreen(hwnd);
  return r.Offset(-origin.x, -origin.y);
}

Rect MapWindowRect(Hwnd from, Hwnd to, const Rect& r) {
  // An empty handle stands for the screen. From an area at (100, 50) to one at (30, 20), the
  // rectangle shifts by (70, 30).
  const Point a = from ? detail::ClientOriginOnScreen(from) : Point{};
  const Point b = to ? detail::ClientOriginOnScreen(to) : Point{};
  return r.Offset(a.x - b.x, a.y - b.y);
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  Window* w = Find(hwnd);
  if (!w) return false;
  const Rect before = w->rect;
  Rect r = w->rect;
  if (!(flags & SWP_NOMOVE)) r = Rect{x, y, x + r.width(), y + r.height()};
  // Right and bottom are built on the corner set above, so the move has to come first. A negative
  // size becomes 0.
  if (!(flags & SWP_NOSIZE)) r.right = r.left + std::max(0, cx), r.bottom = r.top + std::max(0, cy);
  w->rect = r;
  if (!(flags & SWP_NOZORDER)) {
    // The topmost state is a style bit here. Another window's handle as `insertAfter` changes no
    // order.
    if (insertAfter == kHwndTopmost)
      w->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == kHwndNoTopmost)
      w->exStyle &= ~WS_EX_TOPMOST;
    if (!w->IsChild() && (w->style & WS_VISIBLE) && (insertAfter == kHwndTop || insertAfter == kHwndTopmost))
      BringToFront(hwnd);
  }
  // Comparing with the old rect keeps WM_MOVE and WM_SIZE from going out when a call changes
  // nothing.
  const bool moved = before.left != r.left || before.top != r.top;
  const bool sized = before.width() != r.width() || before.height() != r.height();
  detail::Changed(hwnd);
  if (moved) {
    // WM_MOVE carries the corner of the client area, not that of the frame.
    const Point origin = detail::ClientOffsetOf(*w);
    SendMessage(hwnd, WM_MOVE, 0, MakeLParam(r.left + origin.x, r.top + origin.y));
  }
  // The WM_MOVE handler may have destroyed or resized the window, so the record is found anew and
  // the client size is taken from it as it now stands.
  if ((w = Find(hwnd)) != nullptr && sized) {
    const Size client = detail::ClientSizeOf(*w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(client.cx, client.cy));
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if ((w = Find(hwnd)) != nullptr && !(flags & SWP_NOREDRAW) && (moved || sized)) {
    InvalidateParentArea(*w);
    InvalidateRect(hwnd, nullptr, true);
  }
  return true;
}

bool MoveWindow(Hwnd hwnd, int x, int y, int cx, int cy, bool repaint) {
  // SWP_NOZORDER makes the kHwndTop argument count for nothing, so moving does not raise the
  // window.
  return SetWindowPos(hwnd, kHwndTop, x, y, cx, cy, SWP_NOZORDER | (repaint ? 0u : SWP_NOREDRAW));
}

bool CenterWindow(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->IsChild()) return false;
  const Rect screen = GetWindowRect(GetDesktopWindow());
  Rect around = screen;
  // A visible owner is the area to centre in; otherwise the screen is.
  if (Window* owner = Find(w->parent); owner && (owner->style & WS_VISIBLE)) around = owner->rect;
  int x = around.left + (around.width() - w->rect.width()) / 2;
  int y = around.top + (around.height() - w->rect.height()) / 2;
  // On a screen 1000 wide, a window of 400 over an owner at 800 with width 200 gets 700, then 600
  // so that it fits. Taking the maximum last puts a window larger than the screen at its left
  // edge.
  x = std::max(screen.left, std::min(x, screen.right - w->rect.width()));
  y = std::max(screen.top, std::min(y, screen.bottom - w->rect.height()));
  return SetWindowPos(hwnd, kHwndTop, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

LParam GetWindowLongPtr(Hwnd hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LParam>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LParam>(w->exStyle);
    case GWLP_ID:
      return w->id;
    case GWLP_USERDATA:
      return w->userData;
    case DWLP_MSGRESULT:
      // The two dialog slots read as 0 on a window without dialog data.
      return w->dialog ? w->dialog->msgResult : 0;
    case DWLP_USER:
      return w->dialog ? w->dialog->user : 0;
    default:
      return 0;
  }
}

LParam SetWindowLongPtr(Hwnd hwnd, int index, LParam value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LParam old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<LParam>(w->style);
      // Writes the bits alone: changing WS_VISIBLE this way sends no WM_SHOWWINDOW and leaves
      // topLevels as it was, which ShowWindow would take care of.
      w->style = static_cast<std::uint32_t>(value);
      detail::Changed(hwnd);
      break;
    case GWL_EXSTYLE:
      old = static_cast<LParam>(w->exStyle);
      w->exStyle = static_cast<std::uint32_t>(value);
      detail::Changed(hwnd);
      break;
    case GWLP_ID:
      old = w->id;
      w->id = static_cast<int>(value);
      break;
    case GWLP_USERDATA:
      old = std::exchange(w->userData, value);
      break;
    case DWLP_MSGRESULT:
      if (w->dialog) old = std::exchange(w->dialog->msgResult, value);
      break;
    case DWLP_USER:
      if (w->dialog) old = std::exchange(w->dialog->user, value);
      break;
    default:
      break;
  }
  return old;
}

void SetDialogResult(Hwnd dialog, LResult result) { SetWindowLongPtr(dialog, DWLP_MSGRESULT, result); }

WindowProc SubclassWindow(Hwnd hwnd, WindowProc proc) {
  Window* w = Find(hwnd);
  if (!w || !proc) return nullptr;
  // The old procedure is returned and not kept here, so the caller must hold on to it to pass
  // messages on through CallWindowProc.
  return std::exchange(w->proc, proc);
}

LResult CallWindowProc(WindowProc proc, Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // Calls the given procedure directly and not the one now set on the window, so a subclass can
  // reach the procedure it replaced without calling itself.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

bool AppendSystemMenu(Hwnd hwnd, unsigned command, std::u16string_view text) {
  Window* w = Find(hwnd);
  if (!w || w->IsChild()) return false;
  // An entry with empty text gets command 0, whatever command was passed.
  w->systemMenu.push_back({text.empty() ? 0u : command, std::u16string(text)});
  detail::Changed(hwnd);
  return true;
}

std::vector<SystemMenuEntry> SystemMenuEntries(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? w->systemMenu : std::vector<SystemMenuEntry>{};
}

}  // namespace platform::ui
