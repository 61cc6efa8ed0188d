// The headless backend: each loop dispatches what is waiting, then asks the
// input source for the user's next action; painting is recorded.
#include "headless_backend.h"

#include <string>

#include "dispatch.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "recording_canvas.h"
#include "window_model.h"

namespace platform::ui::detail {
namespace {

// Runs the message loops without a screen: waiting work is dispatched first, and only when there
// is none does the input source take its next step. When neither has anything more to do, the
// loops end by themselves instead of waiting. Windows paint into a recording canvas, and the file,
// folder and color dialogs return empty answers.
std::string Describe(Hwnd dialog) {
  return "\"" + Utf16ToUtf8(GetWindowText(dialog)).value_or("?") + "\"";
}

class HeadlessBackend final : public Backend {
 public:
  bool ShowsWindows() const override { return false; }
  void WindowCreated(Hwnd) override {}
  void WindowChanged(Hwnd) override {}
  void WindowDestroyed(Hwnd) override {}
  void Invalidated(Hwnd) override {}
  void FocusSet(Hwnd) override {}
  void TimersChanged() override {}
  void Posted() override {}

  void RunModal(Hwnd dialog) override {
    bool closing = false;
    while (!DialogEnded(dialog)) {
      if (ProcessOne()) continue;
      InputSource* input = M().input;
      if (input && input->NextStep()) continue;
      // The last step may have ended the dialog and still returned false, which must not be
      // reported as waiting.
      if (DialogEnded(dialog)) break;
      // Done once for each dialog: report the wait, then try the close box. If that succeeds, the
      // loop goes on to dispatch what it caused; if the dialog is still open when work and input
      // run out again, it is ended with -1.
      if (!closing) {
        if (input) input->Unattended(Describe(dialog) + " waited for input after the last step; closed");
        closing = true;
        if (input::CloseBox(dialog)) continue;
      }
      EndDialog(dialog, -1);
    }
  }
  void ModalEnded(Hwnd) override {}

  void RunLoop() override {
    while (!M().quit) {
      if (ProcessOne()) continue;
      InputSource* input = M().input;
      if (input && input->NextStep()) continue;
      if (input) input->Unattended("the message loop waited for input after the last step");
      // Without this the loop would spin for ever, as nothing else would set quit.
      break;
    }
  }
  void Quit() override {}
  void Pump() override { ProcessAll(); }

  void ShowWaitCursor(bool) override {}
  std::unique_ptr<Canvas> WindowCanvas(Hwnd hwnd) override {
    return std::make_unique<RecordingCanvas>(hwnd, GetClientRect(hwnd));
  }
  bool SaveScreenshot(Hwnd, const std::string&) override { return false; }
  FileAnswer FileDialog(bool, const FileDialogRequest&, const Rect&) override { return {}; }
  FolderAnswer FolderDialog(const FolderRequest&, const std::u16string&) override { return {}; }
  ColorAnswer ColorDialog(const ColorRequest&) override { return {}; }
  Size ScreenSize() override { return Size{1280, 1024}; }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::ui::detail
