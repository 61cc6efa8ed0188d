// A dialog class written like a framework dialog: a template, a handler
// table and virtual steps.
//
//   class AboutDialog : public ui::Dialog {
//    public:
//     AboutDialog() : Dialog(kAboutTemplate, &kMessages) {}
//    protected:
//     bool OnInitDialog() override;        // texts, states
//    private:
//     void OnLicence();
//     static const ui::MessageMap kMessages;
//   };
//   const ui::MessageMap AboutDialog::kMessages = {ui::MapCommand(1002, &AboutDialog::OnLicence)};
//
//   AboutDialog dialog;
//   if (dialog.DoModal(owner) == IDOK) ...
//
// Each message goes to the handler table first, then to the class's own
// handling: WM_INITDIALOG runs OnInitDialog, WM_COMMAND IDOK (Enter, or a
// button 1) runs OnOK, IDCANCEL (Esc, the close box, a button 2) OnCancel.
// Key and mouse messages from the queue pass PreTranslateMessage first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

class Dialog {
 public:
  // `tmpl` and `messages` must outlive the dialog.
  explicit Dialog(const DialogTemplate& tmpl, const MessageMap* messages = nullptr);
  virtual ~Dialog();  // destroys the window if it still exists
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; the EndDialog value, or -1 when it could not
  // be made.
  std::intptr_t DoModal(Hwnd owner = {});
  // Makes the dialog modeless; false when it could not be made.
  bool Create(Hwnd owner = {});
  void EndDialog(std::intptr_t result);
  void DestroyWindow();

  Hwnd hwnd() const { return hwnd_; }
  const DialogTemplate& dialogTemplate() const { return *template_; }

  // The dialog's controls by identifier.
  Hwnd Item(int id) const;
  void SetItemText(int id, std::u16string_view text);
  std::u16string ItemText(int id) const;
  bool IsChecked(int id) const;
  void SetCheck(int id, bool checked);
  void EnableItem(int id, bool enable);
  void ShowItem(int id, bool show);
  LResult SendItemMessage(int id, unsigned message, WParam wParam = 0, LParam lParam = 0);
  std::uintptr_t SetTimer(std::uintptr_t id, unsigned ms);
  bool KillTimer(std::uintptr_t id);
  // Runs DoDataExchange: saving reads the controls into the members.
  bool UpdateData(bool saveAndValidate = true);

 protected:
  virtual bool OnInitDialog();  // UpdateData(false); true to focus the first control
  virtual void OnOK();          // UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  virtual void DoDataExchange(DataExchange& dx);
  // True swallows the message.
  virtual bool PreTranslateMessage(Message& message);
  // Handles a message: the handler table, then the class's own steps. True
  // when handled, with the message's result in `result`. Classes that add
  // steps of their own call the base first.
  virtual bool OnMessage(const Message& message, LResult& result);
  // The window is gone (after WM_NCDESTROY).
  virtual void OnWindowGone() {}
  // The default handling of the message being handled.
  LResult Default(const Message& message);

 private:
  friend class PropertySheet;
  static std::intptr_t Procedure(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
  static bool PreTranslate(Hwnd hwnd, Message& message);
  void Attach(Hwnd hwnd);

  static Dialog* creating_;  // the object whose window is being made

  const DialogTemplate* template_;
  const MessageMap* messages_;
  Hwnd hwnd_;
  bool modal_ = false;
};

}  // namespace platform::ui
