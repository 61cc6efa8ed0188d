// The window layer's demonstration dialog: one of every control kind, a
// painted preview, a message box, a wizard and the common dialogs, written
// as the system's dialogs are (a template, a handler table, virtual steps).
#pragma once

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

namespace ui_demo {

namespace ui = platform::ui;

// Control identifiers of the demo dialog.
enum DemoId : int {
  kComment = 1002,
  kPlaten = 1003,
  kColourList = 1004,
  kColorWhite = 1006,
  kWhiteOnly = 1007,
  kColorOnly = 1008,
  kBlackInk = 1009,
  kMask = 1010,
  kMaskValue = 1011,
  kCopies = 1012,
  kCopiesSpin = 1013,
  kProgress = 1014,
  kRun = 1015,
  kDropped = 1016,
  kJapanese = 1017,
  kTabs = 1020,
  kPreview = 1021,
  kNotes = 1022,
  kPicture = 1023,
  kChosenFile = 1024,
  kStatus = 1025,
  kMessage = 1030,
  kWizard = 1031,
  kColour = 1032,
  kOpen = 1033,
};

// The colour the preview's swatch starts with.
inline constexpr ui::ColorRef kFirstSwatch = ui::Rgb(0, 128, 255);
// Where the preview draws its swatch, in its client area.
inline constexpr ui::Rect kSwatch{8, 8, 48, 28};

class DemoDialog : public ui::Dialog {
 public:
  DemoDialog();
  ~DemoDialog() override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnShowMessage();
  void OnWizard();
  void OnColour();
  void OnOpen();
  void OnRun();
  void OnPlaten();
  void OnTab();
  void OnTimer(std::uintptr_t id);
  ui::LResult OnScroll(const ui::Message& message);
  ui::LResult OnDrawItem(const ui::Message& message);
  ui::LResult OnDropFiles(const ui::Message& message);
  ui::LResult OnMouseMove(const ui::Message& message);
  ui::LResult OnPaint(const ui::Message& message);
  ui::LResult OnSysCommand(const ui::Message& message);
  void Status(const std::u16string& text);

  ui::BitmapHandle picture_;
  static const ui::MessageMap kMessages;
};

// The demo's two-page wizard; returns what its sheet returns.
std::intptr_t RunDemoWizard(ui::Hwnd owner);

// A small picture made in code: a gradient with a frame.
ui::Image DemoPicture(int width, int height);

}  // namespace ui_demo
