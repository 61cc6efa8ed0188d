// A script of the user's actions for dialogs under test.
//
//   UiScript script;                  // (UiTest has one: script())
//   script.Select(1008, 2)            // the third platen
//         .Click(1082)                // Advanced: a nested modal dialog opens
//         .Click(1002)                //   double printing, in that dialog
//         .Click(1001)                //   its OK
//         .Advance(100)               // the clock; timers due on the way fire
//         .Then([&] { EXPECT_EQ(...); })
//         .Click(IDOK);
//   EXPECT_EQ(dialog.DoModal(), IDOK);
//
// Whenever a headless loop (a modal dialog, a message box, RunMessageLoop)
// has nothing left to dispatch, it plays the next step; a nested dialog plays
// the steps that follow until it ends. Controls are found by identifier in
// the window in front (the innermost modal dialog: on a property sheet its
// active page and its buttons). Common dialogs take their answer from the
// next step (ChooseFile, ChooseFolder, ChooseColor, Cancel, Fail). A step
// that cannot be played, an answer where none is asked for, and a loop left
// waiting after the last step are problems; UiTest fails a test that has any.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/input_source.h"
#include "platform/ui/ui_types.h"

namespace platform::testing {

class UiScript final : public ui::InputSource {
 public:
  UiScript();            // installs itself as the input source
  ~UiScript() override;  // puts the previous source back
  UiScript(const UiScript&) = delete;
  UiScript& operator=(const UiScript&) = delete;

  UiScript& Click(int id);
  UiScript& Click(ui::Hwnd control);
  UiScript& Type(int id, std::u16string text);
  UiScript& Select(int id, int index);
  UiScript& Trackbar(int id, int position);
  UiScript& Spin(int id, int delta);
  UiScript& Key(unsigned virtualKey);       // pressed and released
  UiScript& KeyDown(unsigned virtualKey);   // held (GetKeyState) until KeyUp
  UiScript& KeyUp(unsigned virtualKey);
  UiScript& MouseMove(int x, int y);        // client coordinates of the window in front
  UiScript& MouseClick(int x, int y);
  UiScript& DropFiles(std::vector<std::u16string> paths, int x = 0, int y = 0);
  UiScript& Close();                        // the close box of the window in front
  UiScript& Resize(int cx, int cy);         // its client area
  UiScript& SystemCommand(unsigned command);
  // Advances the layer's clock by `ms`, stopping wherever a timer falls due
  // so that each fires in turn.
  UiScript& Advance(unsigned ms);
  // Waits (real time, at most `ms`) until another thread posts a message.
  UiScript& WaitForPost(unsigned ms = 5000);
  // The message box in front: the button chosen.
  UiScript& Answer(int buttonId);
  UiScript& ChooseFile(std::u16string path);
  UiScript& ChooseFolder(std::u16string path);
  UiScript& ChooseColor(ui::ColorRef color);
  UiScript& Cancel();                  // a common dialog cancelled
  UiScript& Fail(std::uint32_t error); // a common dialog failing with `error`
  UiScript& Then(std::function<void()> check);
  // A picture of the window in front (window mode only; headless it does nothing).
  UiScript& Screenshot(std::string path);

  struct FileDialogShown {
    bool save = false;
    ui::FileDialogRequest request;
    ui::Rect placement;  // the dialog's rectangle after its hook ran
    std::u16string caption;  // its window's title
  };
  struct FolderDialogShown {
    std::u16string title;
    std::u16string selection;  // set by the callback
    std::u16string caption;    // its window's title
  };

  const std::vector<std::string>& problems() const { return problems_; }
  std::vector<std::string> TakeProblems();
  const std::vector<ui::MessageBoxInfo>& messageBoxes() const { return boxes_; }
  const std::vector<FileDialogShown>& fileDialogs() const { return files_; }
  const std::vector<FolderDialogShown>& folderDialogs() const { return folders_; }
  const std::vector<ui::ColorRequest>& colorDialogs() const { return colors_; }
  std::size_t remaining() const { return steps_.size(); }

  // ui::InputSource
  bool NextStep() override;
  void MessageBoxShown(const ui::MessageBoxInfo& info) override;
  ui::FileAnswer AnswerFileDialog(const ui::FileDialogInfo& info) override;
  ui::FolderAnswer AnswerFolderDialog(const ui::FolderDialogInfo& info) override;
  ui::ColorAnswer AnswerColorDialog(const ui::ColorRequest& request) override;
  void Unattended(const std::string& what) override;

 private:
  enum class Kind { Action, File, Folder, Color, Cancel, Fail };
  struct Step {
    Kind kind = Kind::Action;
    std::string what;
    std::function<bool()> action;
    std::u16string path;
    ui::ColorRef color = 0;
    std::uint32_t error = 0;
  };
  UiScript& Add(std::string what, std::function<bool()> action);
  UiScript& AddAnswer(Kind kind, std::string what, std::u16string path = {}, ui::ColorRef color = 0,
                      std::uint32_t error = 0);
  bool TakeAnswer(Kind wanted, const char* dialog, Step& out);

  std::deque<Step> steps_;
  int played_ = 0;
  std::vector<std::string> problems_;
  std::vector<ui::MessageBoxInfo> boxes_;
  std::vector<FileDialogShown> files_;
  std::vector<FolderDialogShown> folders_;
  std::vector<ui::ColorRequest> colors_;
  ui::InputSource* previous_ = nullptr;
};

}  // namespace platform::testing
