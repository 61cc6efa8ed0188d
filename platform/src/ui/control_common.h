// What the built-in controls share: their state records and the way they
// tell their parent.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"
#include "window_model.h"

namespace platform::ui::detail {

struct ButtonData : ControlData {
  unsigned check = 0;
};

struct StaticData : ControlData {
  BitmapHandle bitmap;
  IconHandle icon;
};

struct EditData : ControlData {
  int limit = 30000;
  int selStart = 0;
  int selEnd = 0;
};

struct ListItem {
  std::u16string text;
  LParam data = 0;
};

// Combo boxes, list boxes and tab controls.
struct ListData : ControlData {
  std::vector<ListItem> items;
  int selection = -1;
  int itemHeight = 16;
};

// Trackbars, up-down controls and progress bars.
struct RangeData : ControlData {
  int min = 0;
  int max = 100;
  int pos = 0;
  int page = 20;
  int step = 10;
  Hwnd buddy;
};

// WM_COMMAND with `code` to the parent of `hwnd`.
void NotifyParent(Hwnd hwnd, unsigned code);
// WM_NOTIFY to the parent of `hwnd`; `header` is filled in. The parent's result.
LResult NotifyParentOf(Hwnd hwnd, NotifyHeader& header, int code);

// Each built-in class's procedure.
LResult ButtonProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult StaticProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult EditProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult ComboBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult ListBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult TrackbarProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult UpDownProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult ProgressProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult TabControlProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
LResult DialogWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
// What a dialog does with a message its procedure left alone.
LResult DefDialogHandling(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

// The user's selection of an item, with its notifications (user_input.h).
bool SelectByUser(Hwnd hwnd, int index);
// The parent of an owner-drawn list draws item `item` on `canvas` (WM_DRAWITEM).
void DrawListItem(Hwnd list, int item, unsigned state, const Rect& rect, Canvas& canvas);
// The height of a closed combo box in a font.
int ClosedComboHeight(const Font& font);
// The rectangles of a tab control's tabs.
std::vector<Rect> TabRects(Hwnd hwnd);

}  // namespace platform::ui::detail
