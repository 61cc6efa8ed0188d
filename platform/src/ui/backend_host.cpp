// The host through which the screen backend reads the model and hands in
// the user's input.
#include <filesystem>

#include "control_common.h"
#include "dispatch.h"
#include "headless_backend.h"
#include "platform/machine/setup_language.h"
#include "platform/time/clock.h"
#include "platform/files/system_root.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/styles.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "platform/files/windows_path.h"

namespace platform::ui::detail {
namespace {

// Lets the screen backend read the window model and act on it by handle, without touching the
// model's objects. State flows out through Describe, which copies one window into a snapshot, and
// input flows in through the methods that forward to the input functions. The rest serves the
// backend's loop: queued messages, timers, the end of dialogs, scripted input and path conversion.
// The class has no state of its own, so one instance serves all ModelHost callers.
class Host final : public BackendHost {
 public:
  WindowSnapshot Describe(Hwnd hwnd) override {
    WindowSnapshot s;
    Window* w = Find(hwnd);
    // An unknown handle, such as that of a destroyed window, gives a default snapshot whose hwnd
    // was not filled in.
    if (!w) return s;
    s.hwnd = hwnd;
    s.parent = w->parent;
    s.kind = KindOf(*w);
    s.id = w->id;
    s.text = w->text;
    s.rect = w->rect;
    s.client = ClientSizeOf(*w);
    s.style = w->style;
    s.exStyle = w->exStyle;
    s.shown = (w->style & WS_VISIBLE) != 0;
    s.enabled = (w->style & WS_DISABLED) == 0;
    s.font = GetFontInfo(w->font).value_or(Font{});
    // The big icon wins; the small one stands in when there is no big one.
    s.icon = w->bigIcon ? w->bigIcon : w->smallIcon;
    // The type of the control's data decides which further fields are filled. ListData covers
    // combo boxes, list boxes and tabs, and RangeData covers trackbars, up-downs and progress
    // bars. A window that matches none of the four keeps the defaults.
    if (auto* b = dynamic_cast<ButtonData*>(w->control.get())) {
      s.check = b->check;
      // The button type is a number in the low style bits, not a set of flags, so it is masked and
      // compared as a whole.
      s.isDefault = (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    } else if (auto* e = dynamic_cast<EditData*>(w->control.get())) {
      s.textLimit = e->limit;
      s.readOnly = (w->style & ES_READONLY) != 0;
    } else if (auto* l = dynamic_cast<ListData*>(w->control.get())) {
      for (const ListItem& item : l->items) s.items.push_back(item.text);
      s.selection = l->selection;
      s.itemHeight = l->itemHeight;
    } else if (auto* r = dynamic_cast<RangeData*>(w->control.get())) {
      s.rangeMin = r->min;
      s.rangeMax = r->max;
      s.position = r->pos;
    }
    return s;
  }
  std::vector<Hwnd> Children(Hwnd hwnd) override { return ChildWindows(hwnd); }
  std::vector<SystemMenuEntry> SystemMenu(Hwnd hwnd) override { return SystemMenuEntries(hwnd); }
  const Image* IconImage(IconHandle icon) override { return GetIconImage(icon); }

  void Paint(Hwnd hwnd, Canvas& canvas) override { PaintNow(hwnd, &canvas); }
  void DrawListItem(Hwnd list, int item, unsigned state, const Rect& rect, Canvas& canvas) override {
    // The qualifier is needed: inside the class the bare name finds this member, which would call
    // itself. NextTimerDue and DialogEnded below are qualified for the same reason.
    detail::DrawListItem(list, item, state, rect, canvas);
  }

  bool Click(Hwnd control) override { return input::Click(control); }
  bool TypeText(Hwnd edit, const std::u16string& text) override { return input::TypeText(edit, text); }
  bool Select(Hwnd control, int index) override { return input::Select(control, index); }
  bool MoveTrackbar(Hwnd trackbar, int position) override { return input::MoveTrackbar(trackbar, position); }
  bool Spin(Hwnd upDown, int delta) override { return input::Spin(upDown, delta); }
  void SetKeyState(unsigned virtualKey, bool down) override { input::SetKeyState(virtualKey, down); }
  bool PressKey(unsigned virtualKey) override { return input::PressKey(virtualKey); }
  bool MouseMove(Hwnd window, Point client) override { return input::MouseMove(window, client); }
  bool MouseClick(Hwnd window, Point client) override { return input::MouseClick(window, client); }
  bool DropFiles(Hwnd window, const std::vector<std::u16string>& paths, Point client) override {
    return input::DropFiles(window, paths, client);
  }
  bool CloseBox(Hwnd topLevel) override { return input::CloseBox(topLevel); }
  bool Resize(Hwnd topLevel, Size client) override { return input::Resize(topLevel, client); }
  bool SystemCommand(Hwnd topLevel, unsigned command) override { return input::SystemCommand(topLevel, command); }
  void FocusChanged(Hwnd hwnd) override {
    // Acts only on a live window that lacks the focus, so a backend reporting a change the model
    // made itself does not set the focus a second time.
    if (Find(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);
  }

  void ProcessQueued() override { ProcessAll(); }
  std::optional<std::uint64_t> NextTimerDue() override { return detail::NextTimerDue(); }
  // Reads the replaceable clock, so the backend's idea of now follows SetClock.
  std::uint64_t NowMs() override { return TickMs(); }
  bool DialogEnded(Hwnd dialog) override { return detail::DialogEnded(dialog); }
  bool QuitRequested() override { return M().quit; }
  bool HasInputSource() override { return M().input != nullptr; }
  // False both without an input source and when the source has no further step.
  bool RunInputStep() override { return M().input && M().input->NextStep(); }
  void InputExhausted(Hwnd dialog) override {
    // The last step may already have ended the dialog; then there is nothing to report or close.
    if (detail::DialogEnded(dialog)) return;
    if (M().input)
      M().input->Unattended("\"" + Utf16ToUtf8(GetWindowText(dialog)).value_or("?") +
                            "\" waited for input after the last step; closed");
    // Runs with or without an input source, so the dialog does not stay open waiting. It comes
    // after the report, which still reads the dialog's title.
    EndDialog(dialog, -1);
  }
  std::string HostPathOf(const std::u16string& path) override {
    // Text that is not valid UTF-16 is passed on as an empty path.
    return HostPath(Utf16ToUtf8(path).value_or(std::string())).string();
  }
  std::u16string WindowsPathOf(const std::string& hostPath) override {
    // Qualified to reach the free function of the same name. A host path that is not valid UTF-8
    // gives an empty string.
    return Utf8ToUtf16(platform::WindowsPathOf(hostPath)).value_or(std::u16string());
  }
  std::uint16_t SystemUiLanguage() override { return ReadSystemUiLanguage(); }
};

}  // namespace

// Built on the first call and kept until the program ends, so a backend may hold on to the
// reference.
BackendHost& ModelHost() {
  static Host host;
  return host;
}

}  // namespace platform::ui::detail
