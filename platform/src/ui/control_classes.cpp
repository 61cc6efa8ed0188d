// The built-in window classes: their procedures, their state and what kind
// of window each is for a backend.
#include <map>

#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui::detail {
namespace {

// Turns the name of a built-in window class into a ClassId and derives from it the window
// procedure, the fresh state object and the kind a backend sees. BuiltInClassProc and
// NewControlData expect the name in lower case, while KindOf lowers it itself. A new class needs
// an entry in the table and a case in each of the three switches. The two helpers at the end carry
// a control's notifications to its parent.
enum class ClassId { Dialog, Button, Static, Edit, ComboBox, ListBox, Trackbar, UpDown, Progress, Tab };

// Keys go through Lower, so a lookup with a lowered name matches however the class constants are
// written.
const std::map<std::string, ClassId>& Classes() {
  static const std::map<std::string, ClassId> classes{
      {Lower(kDialogClass), ClassId::Dialog},     {Lower(kButtonClass), ClassId::Button},
      {Lower(kStaticClass), ClassId::Static},     {Lower(kEditClass), ClassId::Edit},
      {Lower(kComboBoxClass), ClassId::ComboBox}, {Lower(kListBoxClass), ClassId::ListBox},
      {Lower(kTrackbarClass), ClassId::Trackbar}, {Lower(kUpDownClass), ClassId::UpDown},
      {Lower(kProgressClass), ClassId::Progress}, {Lower(kTabControlClass), ClassId::Tab}};
  return classes;
}

// The pointer leads into the static map, which does not change after it is built, so it stays
// valid. Null means the class is not built in.
const ClassId* ClassOf(const std::string& lowerName) {
  auto it = Classes().find(lowerName);
  return it == Classes().end() ? nullptr : &it->second;
}

}  // namespace

WindowProc BuiltInClassProc(const std::string& lowerName) {
  const ClassId* id = ClassOf(lowerName);
  if (!id) return nullptr;
  switch (*id) {
    case ClassId::Dialog: return &DialogWindowProc;
    case ClassId::Button: return &ButtonProc;
    case ClassId::Static: return &StaticProc;
    case ClassId::Edit: return &EditProc;
    case ClassId::ComboBox: return &ComboBoxProc;
    case ClassId::ListBox: return &ListBoxProc;
    case ClassId::Trackbar: return &TrackbarProc;
    case ClassId::UpDown: return &UpDownProc;
    case ClassId::Progress: return &ProgressProc;
    case ClassId::Tab: return &TabControlProc;
  }
  return nullptr;
}

// The type made here must be the one the class's procedure asks for, as ButtonProc does with
// ButtonData; with another type it would find no data. Dialogs and unknown classes get null. The
// caller owns the result.
std::unique_ptr<ControlData> NewControlData(const std::string& lowerName, std::uint32_t style) {
  const ClassId* id = ClassOf(lowerName);
  if (!id) return nullptr;
  switch (*id) {
    case ClassId::Button: return std::make_unique<ButtonData>();
    case ClassId::Static: return std::make_unique<StaticData>();
    case ClassId::Edit: return std::make_unique<EditData>();
    case ClassId::ComboBox:
    case ClassId::ListBox:
    case ClassId::Tab: return std::make_unique<ListData>();
    case ClassId::Trackbar: {
      auto data = std::make_unique<RangeData>();
      // A trackbar starts with an upper end of 100; up-downs and progress bars keep the defaults
      // of RangeData.
      data->max = 100;
      return data;
    }
    case ClassId::UpDown:
    case ClassId::Progress: return std::make_unique<RangeData>();
    case ClassId::Dialog: break;
  }
  (void)style;
  return nullptr;
}

WindowKind KindOf(const Window& w) {
  const ClassId* id = ClassOf(Lower(w.className));
  // Tested before the class, so a dialog is ChildDialog only when it is a child window, and any
  // window that is not a child is TopLevel.
  if (!w.IsChild()) return WindowKind::TopLevel;
  if (!id) return WindowKind::Painted;
  switch (*id) {
    case ClassId::Dialog:
      return WindowKind::ChildDialog;
    case ClassId::Button:
      // The masked type is compared as a number. BS_AUTOCHECKBOX is 3 and shares bits with
      // BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), so testing single bits would mix them up.
      switch (w.style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: return WindowKind::PushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return WindowKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return WindowKind::RadioButton;
        case BS_GROUPBOX: return WindowKind::GroupBox;
        // Owner-drawn buttons end up here, as their looks come from the parent through
        // WM_DRAWITEM.
        default: return WindowKind::Painted;
      }
    case ClassId::Static:
      switch (w.style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_LEFTNOWORDWRAP:
        case 0x0B:  // simple
          return WindowKind::Label;
        default:
          return WindowKind::PaintedStatic;
      }
    case ClassId::Edit:
      return WindowKind::Edit;
    case ClassId::ComboBox:
      // Comes before the drop-down test, so an owner-drawn combo box is OwnerDrawList whatever its
      // drop-down type.
      if (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) return WindowKind::OwnerDrawList;
      // The low two bits hold the combo type; the simple and the editable drop-down types both
      // count as DropDownEdit.
      return (w.style & 0x3) == CBS_DROPDOWNLIST ? WindowKind::DropDownList : WindowKind::DropDownEdit;
    case ClassId::ListBox:
      return (w.style & LBS_OWNERDRAWFIXED) ? WindowKind::Painted : WindowKind::ListBox;
    case ClassId::Trackbar:
      return WindowKind::Trackbar;
    case ClassId::UpDown:
      return WindowKind::Painted;  // its arrows are painted and clicked like the system's
    case ClassId::Progress:
      return WindowKind::ProgressBar;
    case ClassId::Tab:
      return WindowKind::Painted;
  }
  return WindowKind::Painted;
}

void NotifyParent(Hwnd hwnd, unsigned code) {
  Window* w = Find(hwnd);
  if (!w || !w->IsChild()) return;
  // wParam carries the control's id and the code, lParam its handle. The parent's result is
  // ignored, unlike in NotifyParentOf.
  SendMessage(w->parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(w->id), code), HwndParam(hwnd));
}

// Fills in the common header and sends its address, so a control can pass a larger structure that
// begins with it. The header must live until the call returns. The result is the parent's answer,
// or 0 when there is no parent to ask.
LResult NotifyParentOf(Hwnd hwnd, NotifyHeader& header, int code) {
  Window* w = Find(hwnd);
  if (!w || !w->IsChild()) return 0;
  header.from = hwnd;
  header.idFrom = static_cast<std::uintptr_t>(w->id);
  header.code = code;
  return SendMessage(w->parent, WM_NOTIFY, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&header));
}

}  // namespace platform::ui::detail
