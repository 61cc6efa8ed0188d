// The window model: every window's record and the state of the layer.
//
// One model per process, used from the UI thread; only the posted-message
// queue (message_queue.h) is shared with other threads.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/font.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/input_source.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/window.h"

namespace platform::ui::detail {

// The state a control class keeps beside the window record.
struct ControlData {
  virtual ~ControlData() = default;
};

struct DialogData {
  DialogProc proc = nullptr;
  LResult msgResult = 0;
  LParam user = 0;
  bool modal = false;
  bool ended = false;
  bool ownerDisabled = false;  // the modal loop disabled the owner
  std::intptr_t result = 0;
  Font font;
  FontHandle ownFont;  // made for the template's font, deleted with the dialog
  int templateId = 0;
  PreTranslateHook preTranslate = nullptr;
};

struct Window {
  Hwnd hwnd;
  std::string className;
  WindowProc proc = nullptr;
  Hwnd parent;  // a child's parent, a top-level window's owner
  int id = 0;
  std::u16string text;
  Rect rect;    // in the parent's client area, or on the screen
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  LParam userData = 0;
  FontHandle font;
  IconHandle bigIcon;
  IconHandle smallIcon;
  std::vector<Hwnd> children;
  std::unique_ptr<DialogData> dialog;
  std::unique_ptr<ControlData> control;
  std::vector<SystemMenuEntry> systemMenu;
  std::vector<DrawOp> painting;
  bool invalid = false;
  bool destroying = false;

  bool IsChild() const;
};

struct Timer {
  Hwnd hwnd;
  std::uintptr_t id = 0;
  unsigned interval = 1;
  std::uint64_t due = 0;
};

// The canvas a backend handed in for the paint under way.
struct PaintInProgress {
  Hwnd hwnd;
  Canvas* canvas = nullptr;
};

class Model {
 public:
  std::map<std::uint32_t, std::unique_ptr<Window>> windows;
  std::uint32_t nextHandle = 0x10000;
  Hwnd desktop;
  std::vector<Hwnd> topLevels;  // in the order they were shown last (front last)
  Hwnd focus;
  Hwnd foreground;
  std::vector<Hwnd> modalStack;
  std::map<std::string, WindowProc> classes;  // by lower-case name
  std::array<bool, 256> keys{};
  std::vector<Timer> timers;
  PaintInProgress paint;
  InputSource* input = nullptr;
  std::thread::id uiThread;
  bool quit = false;
  int quitCode = 0;
};

Model& M();
Window* Find(Hwnd hwnd);
// The backend in use (headless until the screen backend is chosen).
Backend& CurrentBackend();

// Tells the backend what changed (nothing while a window is being made).
void Changed(Hwnd hwnd);

// The dialog data of a window that is a dialog, or null.
DialogData* DialogOf(Hwnd hwnd);

template <class T>
T* ControlOf(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// Window rectangle size less the frame of a top-level window with a caption.
Size ClientSizeOf(const Window& w);
// Offset of the client area inside the window rectangle.
Point ClientOffsetOf(const Window& w);
// Top-left of the client area on the screen.
Point ClientOriginOnScreen(Hwnd hwnd);

bool OnUiThread();
void NoteUiThread();

// The built-in procedures, their state and their kinds (control_classes.cpp).
WindowProc BuiltInClassProc(const std::string& lowerName);
std::unique_ptr<ControlData> NewControlData(const std::string& lowerName, std::uint32_t style);
WindowKind KindOf(const Window& w);
std::string Lower(std::string_view s);

}  // namespace platform::ui::detail
