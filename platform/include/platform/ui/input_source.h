// Where a headless loop takes the user's input from.
//
// When no screen shows the windows, a modal loop that has nothing left to
// dispatch asks the input source for the user's next action (a test's script,
// testing/ui_script.h). The common dialogs ask it for their answers, and it
// is told of every message box shown. Without a source, a modal dialog is
// closed as with its close box, a message box gives the answer of its close
// box, and a common dialog is cancelled; each is reported as unattended.
#pragma once

#include <string>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

struct MessageBoxInfo {
  Hwnd box;
  Hwnd owner;
  std::u16string text;
  std::u16string caption;
  unsigned type = 0;
};

struct FileDialogInfo {
  bool save = false;
  const FileDialogRequest* request = nullptr;
  Hwnd dialog;  // the window standing for the dialog (its hook's parent)
};

struct FolderDialogInfo {
  const FolderRequest* request = nullptr;
  Hwnd dialog;  // the window the callback got
};

enum class AnswerKind { Chosen, Cancelled, Failed };

struct FileAnswer {
  AnswerKind kind = AnswerKind::Cancelled;
  std::u16string path;
  std::uint32_t error = 0;  // Failed: the dialog's error code
};
struct FolderAnswer {
  AnswerKind kind = AnswerKind::Cancelled;
  std::u16string path;
};
struct ColorAnswer {
  AnswerKind kind = AnswerKind::Cancelled;
  ColorRef color = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Performs the user's next action; false when none is left.
  virtual bool NextStep() = 0;
  virtual void MessageBoxShown(const MessageBoxInfo& info) = 0;
  virtual FileAnswer AnswerFileDialog(const FileDialogInfo& info) = 0;
  virtual FolderAnswer AnswerFolderDialog(const FolderDialogInfo& info) = 0;
  virtual ColorAnswer AnswerColorDialog(const ColorRequest& request) = 0;
  // Something waited for input the source did not give.
  virtual void Unattended(const std::string& what) = 0;
};

// Installs the source of this process (nullptr: none); returns the one before.
InputSource* SetInputSource(InputSource* source);
InputSource* CurrentInputSource();

}  // namespace platform::ui
