// Thin wrappers that send a control's messages (control_messages.h).
//
//   ui::ComboBox platens(Item(1008));
//   platens.Reset();
//   for (auto& name : names) platens.Add(name);
//   platens.Select(0);
//
// A wrapper holds only the handle; copying it is free. Calls on a missing
// window do nothing and answer the message's failure value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

class Control {
 public:
  Control() = default;
  explicit Control(Hwnd hwnd) : hwnd_(hwnd) {}
  Hwnd hwnd() const { return hwnd_; }
  int Id() const;
  std::u16string Text() const;
  void SetText(std::u16string_view text) const;
  bool IsEnabled() const;
  void Enable(bool enable) const;
  bool IsVisible() const;
  void Show(bool show) const;
  Rect WindowRect() const;  // on the screen
  FontHandle GetFont() const;
  void SetFont(FontHandle font, bool redraw = true) const;

 protected:
  LResult Send(unsigned message, WParam wParam = 0, LParam lParam = 0) const;
  Hwnd hwnd_;
};

class Button : public Control {
 public:
  using Control::Control;
  unsigned Check() const;
  bool IsChecked() const { return Check() == 1; }
  void SetCheck(unsigned state) const;
  void Click() const;  // BM_CLICK
};

class Edit : public Control {
 public:
  using Control::Control;
  void SetLimit(int units) const;
  void SetReadOnly(bool readOnly) const;
};

class Static : public Control {
 public:
  using Control::Control;
  // The control shows `bitmap`; the one it showed before is handed back.
  BitmapHandle SetBitmap(BitmapHandle bitmap) const;
  IconHandle SetIcon(IconHandle icon) const;
};

// Combo boxes and list boxes share their item calls.
class ComboBox : public Control {
 public:
  using Control::Control;
  int Add(std::u16string_view text) const;
  int AddData(LParam data) const;  // an owner-drawn list without strings
  int Insert(int index, std::u16string_view text) const;
  int Delete(int index) const;
  void Reset() const;
  int Count() const;
  int Selection() const;  // -1: none
  int Select(int index) const;
  std::u16string ItemText(int index) const;
  LParam ItemData(int index) const;
  void SetItemData(int index, LParam data) const;
  int FindExact(std::u16string_view text, int after = -1) const;
  void SetItemHeight(int height) const;
};

class ListBox : public Control {
 public:
  using Control::Control;
  int Add(std::u16string_view text) const;
  int Insert(int index, std::u16string_view text) const;
  int Delete(int index) const;
  void Reset() const;
  int Count() const;
  int Selection() const;
  int Select(int index) const;
  std::u16string ItemText(int index) const;
  LParam ItemData(int index) const;
  void SetItemData(int index, LParam data) const;
  int FindExact(std::u16string_view text, int after = -1) const;
};

class Trackbar : public Control {
 public:
  using Control::Control;
  void SetRange(int min, int max, bool redraw = false) const;
  int Min() const;
  int Max() const;
  void SetPos(int position, bool redraw = false) const;
  int Pos() const;
  void SetPageSize(int size) const;
};

class UpDown : public Control {
 public:
  using Control::Control;
  void SetRange(int lower, int upper) const;
  int SetPos(int position) const;  // the previous position
  int Pos() const;
  void SetBuddy(Hwnd buddy) const;
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  void SetRange(int min, int max) const;
  int SetPos(int position) const;   // the previous position
  int DeltaPos(int delta) const;    // the previous position
  void SetStep(int step) const;
  int StepIt() const;
  int Pos() const;
};

class TabControl : public Control {
 public:
  using Control::Control;
  int Insert(int index, std::u16string_view text, LParam data = 0) const;
  int Count() const;
  int Selection() const;
  int Select(int index) const;  // no notification
};

}  // namespace platform::ui
