// The contract between the window model and a backend that shows it.
//
// Modules never include this. The model tells its backend what changed
// (Backend); the backend reads the model and passes the user's input back
// through the host (BackendHost), so a backend built as a library of its own
// calls nothing of the model but these two interfaces. The screen backend
// is loaded by name ("libpx_ui_wx.so", beside the module that holds the
// model) and made by its one export kBackendEntry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/font.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/input_source.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/window.h"

namespace platform::ui {

inline constexpr int kBackendInterfaceVersion = 2;
inline constexpr const char* kWindowBackendLibrary = "libpx_ui_wx.so";
inline constexpr const char* kBackendEntry = "PxUiCreateWindowBackend";

// What a window is, for the backend that shows it.
enum class WindowKind {
  TopLevel,       // a dialog or window of its own on the screen
  ChildDialog,    // a dialog inside another (a sheet's page)
  PushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Label,          // a static showing text
  PaintedStatic,  // a static that paints itself (picture, icon, etched, owner-drawn)
  Edit,
  DropDownList,   // a combo box without an edit field
  DropDownEdit,   // a combo box with an edit field
  OwnerDrawList,  // a drop-down list whose items the parent draws
  ListBox,
  Trackbar,
  ProgressBar,
  Painted,        // any other window: it paints itself (tabs, up-down arrows, own classes)
};

struct WindowSnapshot {
  Hwnd hwnd;
  Hwnd parent;      // a child's parent, a top-level window's owner
  WindowKind kind = WindowKind::Painted;
  int id = 0;
  std::u16string text;
  Rect rect;        // window rectangle: in the parent's client area, or on the screen
  Size client;      // client size
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  bool shown = false;    // its own visible flag
  bool enabled = true;   // its own
  Font font;
  unsigned check = 0;
  std::vector<std::u16string> items;
  int selection = -1;
  int rangeMin = 0;
  int rangeMax = 100;
  int position = 0;
  int itemHeight = 0;
  int textLimit = 0;
  bool readOnly = false;
  bool isDefault = false;
  IconHandle icon;  // a top-level window's big icon
};

class BackendHost {
 public:
  virtual ~BackendHost() = default;
  virtual WindowSnapshot Describe(Hwnd hwnd) = 0;
  virtual std::vector<Hwnd> Children(Hwnd hwnd) = 0;
  virtual std::vector<SystemMenuEntry> SystemMenu(Hwnd hwnd) = 0;
  virtual const Image* IconImage(IconHandle icon) = 0;

  // The window paints its client area on `canvas` (WM_PAINT).
  virtual void Paint(Hwnd hwnd, Canvas& canvas) = 0;
  // The parent of an owner-drawn list draws item `item` (WM_DRAWITEM).
  virtual void DrawListItem(Hwnd list, int item, unsigned state, const Rect& rect, Canvas& canvas) = 0;

  // The user's input (user_input.h).
  virtual bool Click(Hwnd control) = 0;
  virtual bool TypeText(Hwnd edit, const std::u16string& text) = 0;
  virtual bool Select(Hwnd control, int index) = 0;
  virtual bool MoveTrackbar(Hwnd trackbar, int position) = 0;
  virtual bool Spin(Hwnd upDown, int delta) = 0;
  virtual void SetKeyState(unsigned virtualKey, bool down) = 0;
  virtual bool PressKey(unsigned virtualKey) = 0;
  virtual bool MouseMove(Hwnd window, Point client) = 0;
  virtual bool MouseClick(Hwnd window, Point client) = 0;
  virtual bool DropFiles(Hwnd window, const std::vector<std::u16string>& paths, Point client) = 0;
  virtual bool CloseBox(Hwnd topLevel) = 0;
  virtual bool Resize(Hwnd topLevel, Size client) = 0;
  virtual bool SystemCommand(Hwnd topLevel, unsigned command) = 0;
  virtual void FocusChanged(Hwnd hwnd) = 0;

  // Dispatches posted messages, paints of headless-only windows and due
  // timers.
  virtual void ProcessQueued() = 0;
  // When the next timer is due (the layer's clock, milliseconds), if any.
  virtual std::optional<std::uint64_t> NextTimerDue() = 0;
  virtual std::uint64_t NowMs() = 0;
  virtual bool DialogEnded(Hwnd dialog) = 0;
  // PostQuitMessage was dispatched (RunMessageLoop may end).
  virtual bool QuitRequested() = 0;
  // The input source (a script playing on the screen).
  virtual bool HasInputSource() = 0;
  virtual bool RunInputStep() = 0;
  // The input source ran out while `dialog` waited: close it.
  virtual void InputExhausted(Hwnd dialog) = 0;
  // A Windows path of the system root as a host path, and back.
  virtual std::string HostPathOf(const std::u16string& path) = 0;
  virtual std::u16string WindowsPathOf(const std::string& hostPath) = 0;
  // The system's user-interface language (a language of string_tables.h), in
  // which the screen's common dialogs speak.
  virtual std::uint16_t SystemUiLanguage() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool ShowsWindows() const = 0;

  // The model changed; each is called on the UI thread.
  virtual void WindowCreated(Hwnd hwnd) = 0;
  virtual void WindowChanged(Hwnd hwnd) = 0;  // anything the snapshot shows
  virtual void WindowDestroyed(Hwnd hwnd) = 0;
  virtual void Invalidated(Hwnd hwnd) = 0;
  virtual void FocusSet(Hwnd hwnd) = 0;
  virtual void TimersChanged() = 0;
  // A message was posted; called from any thread.
  virtual void Posted() = 0;

  // Runs the loop of a modal dialog until the host reports it ended.
  virtual void RunModal(Hwnd dialog) = 0;
  // The dialog ended; its loop may return.
  virtual void ModalEnded(Hwnd dialog) = 0;
  // Runs until Quit.
  virtual void RunLoop() = 0;
  virtual void Quit() = 0;
  // Handles what is waiting without waiting.
  virtual void Pump() = 0;

  // The wait cursor shown or taken away (wait_cursor.h).
  virtual void ShowWaitCursor(bool shown) = 0;
  // A canvas for drawing on a window outside its paint (WindowCanvas).
  virtual std::unique_ptr<Canvas> WindowCanvas(Hwnd hwnd) = 0;
  virtual bool SaveScreenshot(Hwnd topLevel, const std::string& path) = 0;

  // The screen's common dialogs, used when no input source answers them.
  virtual FileAnswer FileDialog(bool save, const FileDialogRequest& request, const Rect& placement) = 0;
  virtual FolderAnswer FolderDialog(const FolderRequest& request, const std::u16string& selection) = 0;
  virtual ColorAnswer ColorDialog(const ColorRequest& request) = 0;
  // The screen's size.
  virtual Size ScreenSize() = 0;
};

// The export of the backend library: a backend on `host`, or null with the
// reason in `error`.
using BackendFactory = Backend* (*)(int interfaceVersion, BackendHost* host, std::string* error);

}  // namespace platform::ui
