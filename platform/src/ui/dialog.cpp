// The dialog class: a template, a handler table and virtual steps over the
// dialog manager.
#include "platform/ui/dialog.h"

#include <map>

#include "control_common.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// The dialog object of each window, and the object whose window is being made.
std::map<std::uint32_t, Dialog*>& Objects() {
  static std::map<std::uint32_t, Dialog*> objects;
  return objects;
}

Dialog* ObjectOf(Hwnd hwnd) {
  auto it = Objects().find(hwnd.value);
  return it == Objects().end() ? nullptr : it->second;
}

// For these messages the procedure's return value is the answer itself. The others hand theirs
// over through SetDialogResult.
bool AnswersDirectly(unsigned message) {
  return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

}  // namespace

// Filled just before the window is made and emptied by the first message that reaches Procedure
// for a window without an object.
Dialog* Dialog::creating_ = nullptr;

// Only the addresses are kept, so the template and the message map must outlive the dialog.
Dialog::Dialog(const DialogTemplate& tmpl, const MessageMap* messages) : template_(&tmpl), messages_(messages) {}

Dialog::~Dialog() {
  if (hwnd_) {
    const Hwnd hwnd = hwnd_;
    // Unlinked before the window goes: the messages of its destruction would otherwise call
    // virtual methods on an object whose derived part is already gone.
    Objects().erase(hwnd.value);
    hwnd_ = {};
    ui::DestroyWindow(hwnd);
  }
  if (creating_ == this) creating_ = nullptr;
}

void Dialog::Attach(Hwnd hwnd) {
  hwnd_ = hwnd;
  Objects()[hwnd.value] = this;
  // The hook is stored in the window's DialogData. That exists by now, because DialogWindowProc
  // calls the procedure only through it.
  SetPreTranslateHook(hwnd, &Dialog::PreTranslate);
}

// Blocks until the dialog ends and returns the value given to EndDialog. -1 means that this object
// already has a window or that none could be made.
std::intptr_t Dialog::DoModal(Hwnd owner) {
  if (hwnd_) return -1;
  modal_ = true;
  creating_ = this;
  const std::intptr_t result = DialogBoxParam(*template_, owner, &Dialog::Procedure, 0);
  // If creation failed before any message arrived, the slot is still set, and a later window could
  // be tied to this object by mistake.
  if (creating_ == this) creating_ = nullptr;
  modal_ = false;
  return result;
}

bool Dialog::Create(Hwnd owner) {
  if (hwnd_) return false;
  creating_ = this;
  const Hwnd hwnd = CreateDialogParam(*template_, owner, &Dialog::Procedure, 0);
  if (creating_ == this) creating_ = nullptr;
  return static_cast<bool>(hwnd);
}

void Dialog::EndDialog(std::intptr_t result) {
  if (hwnd_) ui::EndDialog(hwnd_, result);
}

// `hwnd_` is not cleared here; Procedure does that when WM_NCDESTROY arrives.
void Dialog::DestroyWindow() {
  if (hwnd_) ui::DestroyWindow(hwnd_);
}

Hwnd Dialog::Item(int id) const { return GetDlgItem(hwnd_, id); }
void Dialog::SetItemText(int id, std::u16string_view text) { SetDlgItemText(hwnd_, id, text); }
std::u16string Dialog::ItemText(int id) const { return GetDlgItemText(hwnd_, id); }
// An indeterminate box counts as not checked.
bool Dialog::IsChecked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
void Dialog::SetCheck(int id, bool checked) { CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED); }
void Dialog::EnableItem(int id, bool enable) { EnableWindow(Item(id), enable); }
void Dialog::ShowItem(int id, bool show) { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }
LResult Dialog::SendItemMessage(int id, unsigned message, WParam wParam, LParam lParam) {
  return SendDlgItemMessage(hwnd_, id, message, wParam, lParam);
}
std::uintptr_t Dialog::SetTimer(std::uintptr_t id, unsigned ms) { return ui::SetTimer(hwnd_, id, ms); }
bool Dialog::KillTimer(std::uintptr_t id) { return ui::KillTimer(hwnd_, id); }

// False stands for no window or a failed field. Fields exchanged before the failure have already
// been stored, so the members may be partly updated.
bool Dialog::UpdateData(bool saveAndValidate) {
  if (!hwnd_) return false;
  DataExchange dx(hwnd_, saveAndValidate);
  DoDataExchange(dx);
  return !dx.failed();
}

// True lets the dialog manager focus the first tab stop; an override that sets the focus itself
// returns false.
bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::PreTranslateMessage(Message&) { return false; }

// The message map comes first, so an entry matching WM_INITDIALOG or the OK command replaces the
// call to OnInitDialog or OnOK. False sends the message on to the default handling.
bool Dialog::OnMessage(const Message& message, LResult& result) {
  if (messages_) {
    if (const MessageMapEntry* entry = messages_->Find(message)) {
      result = entry->handler(*this, message);
      return true;
    }
  }
  switch (message.message) {
    case WM_INITDIALOG:
      result = OnInitDialog() ? 1 : 0;
      return true;
    case WM_COMMAND:
      // Enter, Escape and closing the window also arrive as BN_CLICKED commands, so they take the
      // same path as the buttons.
      if (message.CommandCode() != BN_CLICKED) return false;
      if (message.CommandId() == IDOK) {
        OnOK();
        return true;
      }
      if (message.CommandId() == IDCANCEL) {
        OnCancel();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Goes straight to the default handling and not through the window procedure, which would call
// Procedure and the same handler again.
LResult Dialog::Default(const Message& message) {
  return detail::DefDialogHandling(message.hwnd, message.message, message.wParam, message.lParam);
}

std::intptr_t Dialog::Procedure(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  Dialog* self = ObjectOf(hwnd);
  if (!self && creating_) {
    // Emptied before anything else runs, so that a dialog created from within a handler can use
    // the slot for itself.
    self = std::exchange(creating_, nullptr);
    self->Attach(hwnd);
  }
  if (!self) return 0;
  const Message m{hwnd, message, wParam, lParam};
  LResult result = 0;
  const bool handled = self->OnMessage(m, result);
  if (message == WM_NCDESTROY) {
    Objects().erase(hwnd.value);
    self->hwnd_ = {};
    // Called last, with the map entry and the handle already cleared. `self` is not used after it,
    // and a destructor run from inside it would not destroy the window a second time.
    self->OnWindowGone();
    return 0;
  }
  // 0 tells DialogWindowProc to apply the default handling.
  if (!handled) return 0;
  if (AnswersDirectly(message)) return result;
  // Stored after the handler has run, because messages that the handler sends to this dialog reset
  // the stored result. The 1 returned below only says "handled", so an answer of 0 can still be
  // told from no answer.
  SetDialogResult(hwnd, result);
  return 1;
}

bool Dialog::PreTranslate(Hwnd hwnd, Message& message) {
  Dialog* self = ObjectOf(hwnd);
  return self && self->PreTranslateMessage(message);
}

}  // namespace platform::ui
