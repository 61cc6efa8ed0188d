// The combo box and list box classes: items with texts and data, one
// selection, sorted or in the order added, drawn by the parent when
// owner-drawn.
#include <algorithm>

#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "text_helpers.h"

namespace platform::ui::detail {
namespace {

// Implements combo boxes and list boxes over one ListData, which holds the items, the selection
// and the row height. List box messages are translated to their combo box numbers, so both classes
// share ItemMessage; what remains, such as painting and the combo's text, is handled in each
// class's own procedure. Program messages change the selection silently, while SelectByUser also
// notifies the parent. Owner-drawn items are painted by the parent through WM_DRAWITEM.
constexpr LResult kErr = -1;

bool IsCombo(const Window& w) { return w.className == kComboBoxClass; }

bool Sorted(const Window& w) { return (w.style & (IsCombo(w) ? CBS_SORT : LBS_SORT)) != 0; }

// An owner-drawn list without strings keeps the added value as item data.
bool KeepsData(const Window& w) {
  if (IsCombo(w))
    return (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(w.style & CBS_HASSTRINGS);
  return (w.style & LBS_OWNERDRAWFIXED) && !(w.style & LBS_HASSTRINGS);
}

bool IsOwnerDrawn(const Window& w) {
  return (w.style & (IsCombo(w) ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE) : LBS_OWNERDRAWFIXED)) != 0;
}

// The same lParam is either the item's data or a pointer to null-terminated text, depending on the
// style; a null pointer gives an empty text. The text is copied, so the caller keeps its own.
ListItem ItemFrom(const Window& w, LParam lParam) {
  if (KeepsData(w)) return ListItem{{}, lParam};
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  return ListItem{text ? std::u16string(text) : std::u16string(), 0};
}

// Valid positions run from 0 to the count, and -1 appends. Sorting is not applied here: Add works
// out the sorted position before it calls this.
LResult Insert(Hwnd hwnd, ListData& data, int index, ListItem item) {
  Window* w = Find(hwnd);
  const int count = static_cast<int>(data.items.size());
  if (index == -1 || index == count) {
    index = count;
  } else if (index < 0 || index > count) {
    return kErr;
  }
  // Keeps the same item selected: with item 2 selected, inserting at 1 or 2 makes it 3, and
  // inserting at 3 leaves it. With no selection (-1) the test is never true.
  if (index <= data.selection) ++data.selection;
  data.items.insert(data.items.begin() + index, std::move(item));
  Changed(hwnd);
  if (w) InvalidateRect(hwnd, nullptr, true);
  return index;
}

LResult Add(Hwnd hwnd, ListData& data, LParam lParam) {
  Window* w = Find(hwnd);
  ListItem item = ItemFrom(*w, lParam);
  int index = static_cast<int>(data.items.size());
  // Items that keep only data have no text to compare, so they go to the end even in a sorted
  // list.
  if (Sorted(*w) && !KeepsData(*w)) {
    // Finds the place after equal texts, so these stay in the order added: "b" added to "a", "B",
    // "c" goes to index 2. The binary search needs the items to be in this order already.
    auto it = std::upper_bound(data.items.begin(), data.items.end(), item, [](const ListItem& a, const ListItem& b) {
      return CompareIgnoreCase(a.text, b.text) < 0;
    });
    index = static_cast<int>(it - data.items.begin());
  }
  return Insert(hwnd, data, index, std::move(item));
}

// A negative index arrives as a huge unsigned number, so this one comparison rejects it too.
bool InRange(const ListData& data, WParam index) { return index < data.items.size(); }

// Searches from the item after `start`, wraps round and tests `start` itself last. With 4 items
// and start 1 the order is 2, 3, 0, 1. A negative or too large start begins at item 0.
LResult FindItem(const ListData& data, WParam start, LParam lParam, bool exact) {
  const auto* wanted = reinterpret_cast<const char16_t*>(lParam);
  if (!wanted || data.items.empty()) return kErr;
  const std::u16string_view text(wanted);
  const std::size_t count = data.items.size();
  const std::size_t first = static_cast<std::intptr_t>(start) < 0 || start >= count ? 0 : start + 1;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t i = (first + n) % count;
    const std::u16string& item = data.items[i].text;
    const std::u16string_view part = exact ? std::u16string_view(item)
                                           : std::u16string_view(item).substr(0, std::min(item.size(), text.size()));
    // Without the size test, an item shorter than the wanted text would be compared whole and not
    // as a prefix.
    if (CompareIgnoreCase(part, text) == 0 && (exact || item.size() >= text.size())) return static_cast<LResult>(i);
  }
  return kErr;
}

// Does not notify the parent; SelectByUser does that, so a program setting the selection gets no
// notification back. Choosing the current index again causes no repaint.
void SetSelection(Hwnd hwnd, ListData& data, int index) {
  if (data.selection == index) return;
  data.selection = index;
  Changed(hwnd);
  InvalidateRect(hwnd, nullptr, true);
}

// The common item messages of both classes, by their combo-box numbers.
LResult ItemMessage(Hwnd hwnd, ListData& data, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case CB_ADDSTRING:
      return Add(hwnd, data, lParam);
    case CB_INSERTSTRING:
      return Insert(hwnd, data, static_cast<int>(static_cast<std::intptr_t>(wParam)), ItemFrom(*Find(hwnd), lParam));
    case CB_DELETESTRING: {
      if (!InRange(data, wParam)) return kErr;
      const int index = static_cast<int>(wParam);
      data.items.erase(data.items.begin() + index);
      // Item 3 selected: deleting item 1 moves the selection to 2, deleting item 3 itself clears
      // it. The answer is the number of items left.
      if (data.selection == index)
        data.selection = -1;
      else if (data.selection > index)
        --data.selection;
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return static_cast<LResult>(data.items.size());
    }
    case CB_RESETCONTENT:
      data.items.clear();
      data.selection = -1;
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case CB_GETCOUNT:
      return static_cast<LResult>(data.items.size());
    case CB_GETCURSEL:
      return data.selection;
    case CB_SETCURSEL: {
      // Programs clear the selection by passing -1, so kErr is the normal answer there, and the
      // selection is gone all the same.
      if (!InRange(data, wParam)) {
        SetSelection(hwnd, data, -1);
        return kErr;
      }
      SetSelection(hwnd, data, static_cast<int>(wParam));
      return static_cast<LResult>(wParam);
    }
    case CB_GETLBTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!InRange(data, wParam) || !buffer) return kErr;
      const std::u16string& text = data.items[wParam].text;
      // The message carries no buffer size: the caller must provide room for the length from
      // CB_GETLBTEXTLEN plus the terminator.
      std::copy(text.begin(), text.end(), buffer);
      buffer[text.size()] = u'\0';
      return static_cast<LResult>(text.size());
    }
    case CB_GETLBTEXTLEN:
      return InRange(data, wParam) ? static_cast<LResult>(data.items[wParam].text.size()) : kErr;
    case CB_GETITEMDATA:
      // Stored data of -1 looks the same as the error answer.
      return InRange(data, wParam) ? data.items[wParam].data : kErr;
    case CB_SETITEMDATA:
      if (!InRange(data, wParam)) return kErr;
      data.items[wParam].data = lParam;
      return 0;
    case CB_FINDSTRINGEXACT:
      return FindItem(data, wParam, lParam, true);
    case CB_SELECTSTRING: {
      // Matches the beginning of an item, unlike CB_FINDSTRINGEXACT, which needs the whole text.
      // When nothing matches, the old selection stays.
      const LResult found = FindItem(data, wParam, lParam, false);
      if (found != kErr) SetSelection(hwnd, data, static_cast<int>(found));
      return found;
    }
    default:
      return 0;
  }
}

// 0 means the message is not a shared item message, and ListBoxProc then handles it itself. A new
// shared message needs a case here as well as in ItemMessage.
unsigned ComboFromList(unsigned message) {
  switch (message) {
    case LB_ADDSTRING: return CB_ADDSTRING;
    case LB_INSERTSTRING: return CB_INSERTSTRING;
    case LB_DELETESTRING: return CB_DELETESTRING;
    case LB_RESETCONTENT: return CB_RESETCONTENT;
    case LB_GETCOUNT: return CB_GETCOUNT;
    case LB_GETCURSEL: return CB_GETCURSEL;
    case LB_SETCURSEL: return CB_SETCURSEL;
    case LB_GETTEXT: return CB_GETLBTEXT;
    case LB_GETTEXTLEN: return CB_GETLBTEXTLEN;
    case LB_GETITEMDATA: return CB_GETITEMDATA;
    case LB_SETITEMDATA: return CB_SETITEMDATA;
    case LB_FINDSTRINGEXACT: return CB_FINDSTRINGEXACT;
    default: return 0;
  }
}

// Fills in the draw request and sends it to the parent. The request lives on this stack frame,
// which works because SendMessage returns only after the parent has handled it; the parent must
// not keep the pointer.
void DrawOwnerItem(Hwnd hwnd, const ListData& data, Canvas& canvas, int item, unsigned state, const Rect& rect) {
  Window* w = Find(hwnd);
  DrawItem draw;
  draw.ctlType = IsCombo(*w) ? ODT_COMBOBOX : ODT_LISTBOX;
  draw.ctlId = static_cast<unsigned>(w->id);
  draw.itemId = item;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state | ((w->style & WS_DISABLED) ? ODS_DISABLED : 0u);
  draw.hwndItem = hwnd;
  draw.canvas = &canvas;
  draw.rcItem = rect;
  // A combo box with nothing selected asks for item -1, which is still sent to the parent, with 0
  // as its data.
  draw.itemData = item >= 0 && item < static_cast<int>(data.items.size()) ? data.items[static_cast<std::size_t>(item)].data : 0;
  SendMessage(w->parent, WM_DRAWITEM, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&draw));
}

void PaintCombo(Hwnd hwnd, const ListData& data) {
  Window* w = Find(hwnd);
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  const Rect field{client.left + 3, client.top + 3, client.right - 20, client.bottom - 3};
  canvas.FrameRect(client, Rgb(122, 122, 122));
  if (IsOwnerDrawn(*w)) {
    // The closed field counts as selected only while the combo box has the focus.
    const unsigned focus = GetFocus() == hwnd ? ODS_FOCUS | ODS_SELECTED : 0u;
    DrawOwnerItem(hwnd, data, canvas, data.selection, ODS_COMBOBOXEDIT | focus, field);
    return;
  }
  canvas.SetBkMode(BkMode::Transparent);
  if (data.selection >= 0)
    canvas.DrawText(field, data.items[static_cast<std::size_t>(data.selection)].text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintList(Hwnd hwnd, const ListData& data) {
  Window* w = Find(hwnd);
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  canvas.FillRect(client, GetSysColor(COLOR_WINDOW));
  canvas.SetBkMode(BkMode::Transparent);
  int y = 0;
  // Rows are drawn from item 0 until one would start below the client area. With rows 16 high and
  // a client height of 40, they start at 0, 16 and 32, the last one cut off.
  for (std::size_t i = 0; i < data.items.size() && y < client.bottom; ++i, y += data.itemHeight) {
    const Rect row{0, y, client.right, y + data.itemHeight};
    const bool selected = static_cast<int>(i) == data.selection;
    if (IsOwnerDrawn(*w)) {
      DrawOwnerItem(hwnd, data, canvas, static_cast<int>(i), selected ? ODS_SELECTED : 0u, row);
      continue;
    }
    if (selected) canvas.FillRect(row, GetSysColor(COLOR_HIGHLIGHT));
    canvas.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    canvas.DrawText(Rect{row.left + 2, row.top, row.right, row.bottom}, data.items[i].text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void FitComboHeight(Hwnd hwnd) {
  Window* w = Find(hwnd);
  // The low two bits of the style hold the kind of combo box. A simple one keeps its given height,
  // since its list is always open; the others shrink to the closed field.
  if (!w || (w->style & 0x3) == CBS_SIMPLE) return;
  const Font font = GetFontInfo(w->font).value_or(Font{});
  w->rect.bottom = w->rect.top + ClosedComboHeight(font);
  Changed(hwnd);
}

}  // namespace

// The field's height follows the font: base units 13 high give 21. FitComboHeight therefore runs
// again after each WM_SETFONT.
int ClosedComboHeight(const Font& font) { return DialogBaseUnits(font).cy + 8; }

void DrawListItem(Hwnd list, int item, unsigned state, const Rect& rect, Canvas& canvas) {
  if (auto* data = ControlOf<ListData>(list)) DrawOwnerItem(list, *data, canvas, item, state, rect);
}

LResult ComboBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<ListData>(hwnd);
  Window* w = Find(hwnd);
  if (!data || !w) return DefWindowProc(hwnd, message, wParam, lParam);
  // Everything in this range goes to ItemMessage, which answers 0 to what it does not know. The
  // three exceptions lie inside the range but are answered below, so they have to be left out
  // here.
  if (message >= CB_ADDSTRING && message <= CB_FINDSTRINGEXACT && message != CB_SETITEMHEIGHT &&
      message != CB_GETITEMHEIGHT && message != CB_GETDROPPEDSTATE)
    return ItemMessage(hwnd, *data, message, wParam, lParam);
  const bool dropDownList = (w->style & 0x3) == CBS_DROPDOWNLIST;
  switch (message) {
    case WM_CREATE:
      FitComboHeight(hwnd);
      return 0;
    case WM_SETFONT: {
      const LResult result = DefWindowProc(hwnd, message, wParam, lParam);
      FitComboHeight(hwnd);
      return result;
    }
    case CB_SETITEMHEIGHT:
      // Item -1 stands for the selection field, whose height is not kept. Any other index sets the
      // one height shared by all rows.
      if (static_cast<std::intptr_t>(wParam) >= 0) data->itemHeight = static_cast<int>(lParam);
      Changed(hwnd);
      return 0;
    case CB_GETITEMHEIGHT:
      return data->itemHeight;
    case CB_GETDROPPEDSTATE:
      return 0;
    case WM_GETTEXTLENGTH:
      // A drop-down list has no text of its own: its text is that of the selected item, or empty.
      // WM_GETTEXT below follows the same rule, so the length and the text agree.
      if (dropDownList)
        return data->selection >= 0 ? static_cast<LResult>(data->items[static_cast<std::size_t>(data->selection)].text.size()) : 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETTEXT:
      if (dropDownList) {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer || wParam == 0) return 0;
        const std::u16string text =
            data->selection >= 0 ? data->items[static_cast<std::size_t>(data->selection)].text : std::u16string();
        // wParam counts the terminator: with 4, "Hello" is copied as "Hel" and the answer is 3.
        // The earlier test for 0 keeps the subtraction from wrapping to a huge count.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = u'\0';
        return static_cast<LResult>(n);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      PaintCombo(hwnd, *data);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LResult ListBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<ListData>(hwnd);
  if (!data) return DefWindowProc(hwnd, message, wParam, lParam);
  if (const unsigned combo = ComboFromList(message)) return ItemMessage(hwnd, *data, combo, wParam, lParam);
  if (message == WM_PAINT) {
    PaintList(hwnd, *data);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Selects as a user's choice would, with the notifications; tab controls keep their tabs in
// ListData too and come through here. False when the index is out of range or the parent refuses.
bool SelectByUser(Hwnd hwnd, int index) {
  Window* w = Find(hwnd);
  auto* data = ControlOf<ListData>(hwnd);
  if (!w || !data || index < 0 || index >= static_cast<int>(data->items.size())) return false;
  if (w->className == kTabControlClass) {
    NotifyHeader header;
    // The parent is asked before the change, and a nonzero answer stops it; TCN_SELCHANGE follows
    // only once the new tab is set.
    if (NotifyParentOf(hwnd, header, TCN_SELCHANGING) != 0) return false;
    SetSelection(hwnd, *data, index);
    NotifyParentOf(hwnd, header, TCN_SELCHANGE);
    return true;
  }
  // Unlike the repaint, the notification below is sent even if this item was already selected. A
  // list box sends it only with LBS_NOTIFY.
  SetSelection(hwnd, *data, index);
  if (IsCombo(*w)) {
    NotifyParent(hwnd, CBN_SELCHANGE);
  } else if (w->style & LBS_NOTIFY) {
    NotifyParent(hwnd, LBN_SELCHANGE);
  }
  return true;
}

}  // namespace platform::ui::detail
