// The tab control class: a row of tabs above a body, one of them selected.
// It paints itself the same way headless and on the screen.
#include <algorithm>

#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/window.h"
#include "recording_canvas.h"

namespace platform::ui::detail {
namespace {

// Keeps a row of tabs in ListData and paints it above a body. TabRects computes the tab positions
// from the item texts and the window's font, and both painting and mouse clicks use it, so what is
// drawn and what is hit agree. The selection is an index into the items, or -1 when there are
// none, and inserting must adjust it. Changes to items or selection made by message are reported
// and invalidate the window.
constexpr int kTabHeight = 21;

void Paint(Hwnd hwnd, const ListData& data) {
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const ColorRef border = Rgb(217, 217, 217);
  // The body is drawn first and starts on the tabs' last pixel row, so the tabs painted afterwards
  // share its top border.
  canvas.FillRect(Rect{0, kTabHeight - 1, client.right, client.bottom}, GetSysColor(COLOR_WINDOW));
  canvas.FrameRect(Rect{0, kTabHeight - 1, client.right, client.bottom}, border);
  canvas.SetBkMode(BkMode::Transparent);
  const std::vector<Rect> tabs = TabRects(hwnd);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const bool selected = static_cast<int>(i) == data.selection;
    Rect r = tabs[i];
    // The selected tab grows by two pixels left, up and right: {2,2,60,21} becomes {0,0,62,21}.
    // The margin of 2 in TabRects leaves room for this.
    if (selected) r = Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom};
    canvas.FillRect(r, selected ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    canvas.FrameRect(r, border);
    // Paints over the border between the selected tab and the body, so the two look joined.
    if (selected) canvas.FillRect(Rect{r.left + 1, r.bottom - 1, r.right - 1, r.bottom + 1}, GetSysColor(COLOR_WINDOW));
    canvas.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    canvas.DrawText(r, data.items[i].text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

}  // namespace

std::vector<Rect> TabRects(Hwnd hwnd) {
  std::vector<Rect> rects;
  Window* w = Find(hwnd);
  auto* data = ControlOf<ListData>(hwnd);
  if (!w || !data) return rects;
  const Font font = GetFontInfo(w->font).value_or(Font{});
  int x = 2;
  for (const ListItem& item : data->items) {
    // The 16 pixels are padding around the text. Seven narrow characters at 6 pixels give 42 + 16
    // = 58, so the first tab runs from 2 to 60 and the next begins at 60.
    const int width = EstimateTextExtent(font, item.text).cx + 16;
    rects.push_back(Rect{x, 2, x + width, kTabHeight});
    x += width;
  }
  return rects;
}

LResult TabControlProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<ListData>(hwnd);
  if (!data) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TabItem*>(lParam);
      if (!item) return -1;
      // An index past the end appends: with three tabs, 10 becomes 3. The index actually used is
      // returned.
      const std::size_t index = std::min<std::size_t>(wParam, data->items.size());
      data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(index),
                         ListItem{item->text ? std::u16string(item->text) : std::u16string(), item->data});
      // The first tab added becomes the selected one. After that, inserting at or before the
      // selection moves its index along so the same tab stays selected: with 1 selected, inserting
      // at 0 makes it 2.
      if (data->selection < 0)
        data->selection = 0;
      else if (static_cast<int>(index) <= data->selection)
        ++data->selection;
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return static_cast<LResult>(index);
    }
    case TCM_GETITEMCOUNT:
      return static_cast<LResult>(data->items.size());
    case TCM_DELETEALLITEMS:
      data->items.clear();
      data->selection = -1;
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    case TCM_GETCURSEL:
      return data->selection;
    case TCM_SETCURSEL: {
      const int old = data->selection;
      // An index out of range leaves the selection alone; otherwise the previous index is
      // returned.
      if (wParam >= data->items.size()) return -1;
      data->selection = static_cast<int>(wParam);
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return old;
    }
    case WM_LBUTTONDOWN: {
      const std::vector<Rect> tabs = TabRects(hwnd);
      const Point p = PointFromParam(lParam);
      for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].Contains(p)) {
          // A click on the tab already selected does nothing. Other clicks go through
          // SelectByUser, whereas TCM_SETCURSEL stores the index directly.
          if (static_cast<int>(i) != data->selection) SelectByUser(hwnd, static_cast<int>(i));
          break;
        }
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, *data);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui::detail
