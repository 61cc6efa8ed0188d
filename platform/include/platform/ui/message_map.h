// The handler table of a dialog class: which member function handles which
// message, control and notification, like a framework's message map.
//
//   const ui::MessageMap SettingsDialog::kMessages = {
//       ui::MapCommand(1011, &SettingsDialog::OnCustomColor),           // BN_CLICKED of 1011
//       ui::MapNotify(1007, CBN_SELCHANGE, &SettingsDialog::OnColor),   // WM_COMMAND code
//       ui::MapNotify(1200, TCN_SELCHANGE, &SettingsDialog::OnTab),     // WM_NOTIFY code (negative)
//       ui::MapCommandRange(4039, 4042, &SettingsDialog::OnPlane),      // void OnPlane(int id)
//       ui::MapMessage(WM_HSCROLL, &SettingsDialog::OnHScroll),         // LResult OnHScroll(const Message&)
//       ui::MapTimer(&SettingsDialog::OnTimer)};                        // void OnTimer(std::uintptr_t id)
//
// The first entry that matches handles the message; its result is the
// message's result. A handler that wants the default handling as well calls
// Dialog::Default.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

class Dialog;

inline constexpr int kAnyCode = 0x7FFFFFFF;

struct MessageMapEntry {
  unsigned message = 0;
  int code = kAnyCode;  // WM_COMMAND and WM_NOTIFY: the notification code
  int firstId = 0;      // WM_COMMAND and WM_NOTIFY: the controls
  int lastId = 0;
  std::function<LResult(Dialog&, const Message&)> handler;
};

class MessageMap {
 public:
  MessageMap(std::initializer_list<MessageMapEntry> entries) : entries_(entries) {}
  // The entry for `message`, or null.
  const MessageMapEntry* Find(const Message& message) const;

 private:
  std::vector<MessageMapEntry> entries_;
};

// A command (BN_CLICKED, a menu or accelerator command) of control `id`.
template <class T>
MessageMapEntry MapCommand(int id, void (T::*fn)()) {
  return {WM_COMMAND, 0, id, id, [fn](Dialog& d, const Message&) {
            (static_cast<T&>(d).*fn)();
            return LResult{0};
          }};
}

// A command of any control from `first` to `last`; the handler gets the id.
template <class T>
MessageMapEntry MapCommandRange(int first, int last, void (T::*fn)(int id)) {
  return {WM_COMMAND, 0, first, last, [fn](Dialog& d, const Message& m) {
            (static_cast<T&>(d).*fn)(m.CommandId());
            return LResult{0};
          }};
}

// A notification of control `id`: a WM_COMMAND code (0 and above) or a
// WM_NOTIFY code (negative).
template <class T>
MessageMapEntry MapNotify(int id, int code, void (T::*fn)()) {
  return {code < 0 ? WM_NOTIFY : WM_COMMAND, code, id, id, [fn](Dialog& d, const Message&) {
            (static_cast<T&>(d).*fn)();
            return LResult{0};
          }};
}
template <class T>
MessageMapEntry MapNotify(int id, int code, LResult (T::*fn)(const NotifyHeader&)) {
  return {WM_NOTIFY, code, id, id,
          [fn](Dialog& d, const Message& m) { return (static_cast<T&>(d).*fn)(m.Notify()); }};
}

// Any message by number.
template <class T>
MessageMapEntry MapMessage(unsigned message, LResult (T::*fn)(const Message&)) {
  return {message, kAnyCode, 0, 0, [fn](Dialog& d, const Message& m) { return (static_cast<T&>(d).*fn)(m); }};
}
template <class T>
MessageMapEntry MapMessage(unsigned message, void (T::*fn)()) {
  return {message, kAnyCode, 0, 0, [fn](Dialog& d, const Message&) {
            (static_cast<T&>(d).*fn)();
            return LResult{0};
          }};
}

// WM_TIMER; the handler gets the timer's id.
template <class T>
MessageMapEntry MapTimer(void (T::*fn)(std::uintptr_t id)) {
  return {WM_TIMER, kAnyCode, 0, 0, [fn](Dialog& d, const Message& m) {
            (static_cast<T&>(d).*fn)(m.wParam);
            return LResult{0};
          }};
}

}  // namespace platform::ui
