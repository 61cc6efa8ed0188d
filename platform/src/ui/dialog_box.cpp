// The dialog manager: dialogs made from templates, the modal loop's start
// and end, the dialog window's default handling and the dialog keys.
#include "platform/ui/dialog_box.h"

#include "control_common.h"
#include "dispatch.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui {

using detail::DialogData;
using detail::DialogOf;
using detail::Find;
using detail::Window;

namespace {

// A position and a size in dialog units, each converted on its own as the
// system converts a template's items.
Rect PlaceInPixels(const Font& font, int x, int y, int cx, int cy) {
  // The size is passed as right and bottom, so it is rounded apart from the position. At 8 points,
  // x 1 and cx 1 each become 2 pixels and the right edge is 4; converting the edge at 2 units
  // would give 3.
  const Rect pos = DialogUnitsToPixels(font, Rect{x, y, cx, cy});
  return Rect{pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom};
}

// Messages whose dialog-procedure answer is their result itself.
bool AnswersDirectly(unsigned message) {
  return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Must run right after the up-down control is created: it is then the parent's last child, and its
// buddy is the one before it.
void AttachBuddy(Hwnd upDown) {
  Window* w = Find(upDown);
  if (!w || !(w->style & UDS_AUTOBUDDY)) return;
  Window* parent = Find(w->parent);
  if (!parent || parent->children.size() < 2) return;
  const Hwnd buddy = parent->children[parent->children.size() - 2];
  Window* b = Find(buddy);
  if (!b) return;
  // The control takes its width out of the buddy's right end. With a buddy ending at 100 and a
  // width of 16, the buddy now ends at 84 and the control covers 84 to 100 at the buddy's height.
  if (w->style & UDS_ALIGNRIGHT) {
    const int width = w->rect.width();
    const int right = b->rect.right;
    b->rect.right = right - width;
    w->rect = Rect{right - width, b->rect.top, right, b->rect.bottom};
  }
  SendMessage(upDown, UDM_SETBUDDY, buddy.value);
}

Hwnd MakeDialog(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam initParam, bool modal) {
  detail::NoteUiThread();
  std::uint32_t style = tmpl.style;
  const bool visible = (style & WS_VISIBLE) != 0;
  // Created hidden and shown only after WM_INITDIALOG, so the user does not see the controls being
  // made and filled.
  style &= ~WS_VISIBLE;
  const bool child = (style & WS_CHILD) != 0;
  // A child dialog cannot exist without a living parent.
  if (child && !Find(owner)) return {};
  const Rect client = PlaceInPixels(tmpl.font, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
  Rect rect = client;
  if (!child) {
    // WS_CAPTION consists of two bits, so both are compared; a plain border shares one of them.
    const bool framed = (style & WS_CAPTION) == WS_CAPTION;
    // A top-level dialog's template position counts from the owner's client area, or from the
    // screen's origin without an owner. A child's position stays relative to its parent.
    const Point origin = Find(owner) ? detail::ClientOriginOnScreen(owner) : Point{};
    rect = rect.Offset(origin.x, origin.y);
    // The template gives the client size, so the frame and the caption are added on the outside.
    if (framed) rect.right += 2 * kFrameWidth, rect.bottom += 2 * kFrameWidth + kCaptionHeight;
  }
  const Hwnd hwnd = CreateWindowEx(tmpl.exStyle, kDialogClass, tmpl.caption, style, rect, owner, tmpl.id);
  Window* w = Find(hwnd);
  if (!w) return {};
  // Until this data is attached, DialogWindowProc has no procedure to call, so messages sent
  // during CreateWindowEx get only the default handling.
  auto data = std::make_unique<DialogData>();
  data->proc = proc;
  data->modal = modal;
  data->font = tmpl.font;
  data->ownFont = CreateFont(tmpl.font);
  data->templateId = tmpl.id;
  w->font = data->ownFont;
  w->dialog = std::move(data);
  detail::Changed(hwnd);

  for (const ControlTemplate& c : tmpl.controls) {
    const Rect r = PlaceInPixels(tmpl.font, c.x, c.y, c.cx, c.cy);
    const Hwnd control = CreateWindowEx(c.exStyle, c.className, c.text, c.style | WS_CHILD, r, hwnd, c.id);
    // One control that cannot be made gives up the whole dialog, and the caller gets an empty
    // handle.
    if (!control) {
      DestroyWindow(hwnd);
      return {};
    }
    // The controls share the font that the dialog created; 0 means no redraw, as nothing is shown
    // yet.
    SendMessage(control, WM_SETFONT, Find(hwnd)->dialog->ownFont.value, 0);
    if (detail::Lower(c.className) == detail::Lower(kUpDownClass)) AttachBuddy(control);
  }
  // Done before WM_INITDIALOG, so a position set by the dialog's procedure is the one that stays.
  if ((style & DS_CENTER) && !child) CenterWindow(hwnd);

  // The empty handle matches no tab stop, which makes the search return the first.
  const Hwnd first = GetNextDlgTabItem(hwnd, {}, false);
  const LResult focus = SendMessage(hwnd, WM_INITDIALOG, first.value, initParam);
  // The procedure may have destroyed the dialog while handling WM_INITDIALOG; `w` must not be used
  // from here on.
  if (!IsWindow(hwnd)) return {};
  // A nonzero answer asks for the default focus. The control is checked again because the
  // procedure may have removed it.
  if (focus && first && IsWindow(first)) SetFocus(first);
  DialogData* d = DialogOf(hwnd);
  // A dialog that was ended during WM_INITDIALOG is never shown.
  if (visible && d && !d->ended) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Every visible, enabled tab stop inside `dialog`, in order, entering
// dialogs inside it (a sheet's page).
void CollectTabStops(Hwnd parent, std::vector<Hwnd>& out) {
  for (Hwnd child : ChildWindows(parent)) {
    Window* c = Find(child);
    // A hidden or disabled page is skipped together with everything inside it.
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    // A nested dialog is not a stop itself; its own stops take its place in the order.
    if (c->dialog && (c->style & DS_CONTROL)) {
      CollectTabStops(child, out);
      continue;
    }
    if (c->style & WS_TABSTOP) out.push_back(child);
  }
}

// The outermost dialog around `hwnd` (itself included).
Hwnd OuterDialog(Hwnd hwnd) {
  Hwnd found;
  // Climbs through the parents and overwrites `found` at each dialog, so a control on a page
  // inside a sheet yields the sheet. The climb ends at the first window that is not a child, so an
  // owner is not reached.
  for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (w->dialog) found = w->hwnd;
    if (!w->IsChild()) break;
  }
  return found;
}

// Looks at direct children only and takes the first visible match. A disabled one is returned too;
// HandleDialogKey then sends no command for it.
Hwnd DefaultButton(Hwnd dialog) {
  for (Hwnd child : ChildWindows(dialog)) {
    Window* c = Find(child);
    if (c && c->className == kButtonClass && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (c->style & WS_VISIBLE))
      return child;
  }
  return {};
}

// Sends the command that a click on the button would; `button` may be empty when the dialog has no
// such control.
void SendButtonCommand(Hwnd dialog, int id, Hwnd button) {
  SendMessage(dialog, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED), HwndParam(button));
}

}  // namespace

namespace detail {

LResult DialogWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (DialogData* d = DialogOf(hwnd); d && d->proc) {
    // A procedure that handles the message without setting a result thereby answers 0, not the
    // result of an earlier message.
    d->msgResult = 0;
    const std::intptr_t handled = d->proc(hwnd, message, wParam, lParam);
    if (handled) {
      if (AnswersDirectly(message)) return handled;
      // Looked up again because the procedure may have destroyed the dialog.
      d = DialogOf(hwnd);
      return d ? d->msgResult : 0;
    }
  }
  return DefDialogHandling(hwnd, message, wParam, lParam);
}

// Reached when the dialog procedure returned 0 or there is none yet, and from Dialog::Default.
LResult DefDialogHandling(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing counts as Cancel. The command is posted, so the dialog ends only after the
      // handling of WM_CLOSE has returned.
      PostMessage(hwnd, WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), HwndParam(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_PAINT:
    case WM_ERASEBKGND:
      return 0;
    default:
      if (AnswersDirectly(message)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// True means the key is used up and must not be dispatched to the focused control. Uses the
// outermost dialog, so keys pressed on a nested page act on the whole sheet.
bool HandleDialogKey(const PostedMessage& message) {
  if (message.message != WM_KEYDOWN) return false;
  const unsigned key = static_cast<unsigned>(message.wParam);
  if (key != VK_ESCAPE && key != VK_RETURN && key != VK_TAB) return false;
  const Hwnd dialog = OuterDialog(message.hwnd);
  if (!dialog) return false;
  const Hwnd focus = GetFocus();
  switch (key) {
    case VK_ESCAPE: {
      const Hwnd cancel = GetDlgItem(dialog, IDCANCEL);
      // Escape works without a Cancel button too; only a disabled one blocks it, and the key is
      // still used up.
      if (!cancel || IsWindowEnabled(cancel)) SendButtonCommand(dialog, IDCANCEL, cancel);
      return true;
    }
    case VK_RETURN: {
      Window* f = Find(focus);
      // Such a multi-line edit receives Enter itself.
      if (f && f->className == kEditClass && (f->style & ES_MULTILINE) && (f->style & 0x1000)) return false;
      Hwnd button;
      int id = IDOK;
      // The comparison covers plain and default push buttons, the two lowest types. A focused one
      // wins over the dialog's default button; a check box or radio button does not.
      if (f && f->className == kButtonClass && (f->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON && IsChild(dialog, focus)) {
        button = focus;
        id = f->id;
      } else if (const Hwnd def = DefaultButton(dialog)) {
        button = def;
        id = GetDlgCtrlID(def);
      } else {
        // With no default button Enter still means IDOK, even if no control has that id.
        button = GetDlgItem(dialog, IDOK);
      }
      if (!button || IsWindowEnabled(button)) SendButtonCommand(dialog, id, button);
      return true;
    }
    default: {
      // The filter above leaves only Tab for this case. A negative key state means that Shift is
      // down, which reverses the direction.
      const bool back = GetKeyState(VK_SHIFT) < 0;
      if (const Hwnd next = GetNextDlgTabItem(dialog, focus, back)) SetFocus(next);
      return true;
    }
  }
}

}  // namespace detail

std::intptr_t DialogBoxParam(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam initParam) {
  const Hwnd hwnd = MakeDialog(tmpl, owner, proc, initParam, true);
  if (!hwnd) return -1;
  DialogData* d = DialogOf(hwnd);
  // The dialog may already have been ended in WM_INITDIALOG; the loop is then skipped and its
  // result returned.
  if (d && !d->ended) {
    // Only an owner that is enabled now is disabled and marked, so one disabled for another reason
    // stays so afterwards.
    if (owner && IsWindowEnabled(owner) && !(tmpl.style & WS_CHILD)) {
      EnableWindow(owner, false);
      d->ownerDisabled = true;
    }
    detail::RunModal(hwnd);
  }
  // The window may have been destroyed while the loop ran, so the pointer is fetched anew; the
  // result is -1 if it is gone.
  d = DialogOf(hwnd);
  const std::intptr_t result = d ? d->result : -1;
  // EndDialog normally did this already; this covers a loop that stopped without it. The owner is
  // enabled before the dialog is destroyed, so that it can become active again.
  if (d && d->ownerDisabled) {
    d->ownerDisabled = false;
    EnableWindow(owner, true);
  }
  DestroyWindow(hwnd);
  return result;
}

Hwnd CreateDialogParam(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam initParam) {
  return MakeDialog(tmpl, owner, proc, initParam, false);
}

// Does not destroy the window. A modal dialog is destroyed by DialogBoxParam once its loop has
// returned and the result has been read; a modeless one is only hidden and remains its creator's
// to destroy.
bool EndDialog(Hwnd dialog, std::intptr_t result) {
  DialogData* d = DialogOf(dialog);
  if (!d) return false;
  d->ended = true;
  d->result = result;
  if (d->ownerDisabled) {
    d->ownerDisabled = false;
    EnableWindow(GetParent(dialog), true);
  }
  if (d->modal)
    detail::CurrentBackend().ModalEnded(dialog);
  else
    ShowWindow(dialog, SW_HIDE);
  return true;
}

bool MapDialogRect(Hwnd dialog, Rect& rect) {
  DialogData* d = DialogOf(dialog);
  if (!d) return false;
  rect = DialogUnitsToPixels(d->font, rect);
  return true;
}

Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous) {
  std::vector<Hwnd> stops;
  CollectTabStops(dialog, stops);
  if (stops.empty()) return {};
  // The list's size stands for "not found": the search then begins at either end, depending on the
  // direction.
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == control) at = i;
  if (at == stops.size()) return previous ? stops.back() : stops.front();
  // Adding the size first keeps the unsigned subtraction from going below zero. From stop 0 of 3,
  // (0 + 3 - 1) % 3 is 2, the last.
  if (previous) return stops[(at + stops.size() - 1) % stops.size()];
  return stops[(at + 1) % stops.size()];
}

// Has no effect on a window without dialog data, so it cannot be called before MakeDialog has
// attached it.
void SetPreTranslateHook(Hwnd dialog, PreTranslateHook hook) {
  if (DialogData* d = DialogOf(dialog)) d->preTranslate = hook;
}

}  // namespace platform::ui
