// The control wrappers: each call is one message.
#include "platform/ui/controls.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// The address is only good while `text` lives. The callers pass a named local, which outlasts the
// SendMessage call that uses it.
LParam TextParam(const std::u16string& text) { return reinterpret_cast<LParam>(text.c_str()); }

// Shared by combo boxes and list boxes, which differ only in the two messages. It asks for the
// length, then lets the control write into a buffer of that size. A negative length, the answer
// for a bad index, gives an empty string.
std::u16string ItemTextOf(Hwnd hwnd, unsigned lengthMessage, unsigned textMessage, int index) {
  const LResult length = SendMessage(hwnd, lengthMessage, static_cast<WParam>(index));
  if (length < 0) return {};
  // One unit more than the text, because the control also writes the terminating null: a length of
  // 5 needs 6 units.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LResult got = SendMessage(hwnd, textMessage, static_cast<WParam>(index), reinterpret_cast<LParam>(text.data()));
  // Cuts the terminator off again. The second answer may be an error or differ from the first, so
  // a negative one gives an empty string and a larger one is held to `length`.
  text.resize(got < 0 ? 0 : static_cast<std::size_t>(std::min(got, length)));
  return text;
}

}  // namespace

int Control::Id() const { return GetDlgCtrlID(hwnd_); }
std::u16string Control::Text() const { return GetWindowText(hwnd_); }
void Control::SetText(std::u16string_view text) const { SetWindowText(hwnd_, text); }
bool Control::IsEnabled() const { return IsWindowEnabled(hwnd_); }
void Control::Enable(bool enable) const { EnableWindow(hwnd_, enable); }
bool Control::IsVisible() const { return IsWindowVisible(hwnd_); }
void Control::Show(bool show) const { ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE); }
Rect Control::WindowRect() const { return GetWindowRect(hwnd_); }
// The message result is wider than a handle, so it is narrowed to the 32 bits that FontHandle
// stores.
FontHandle Control::GetFont() const { return FontHandle{static_cast<std::uint32_t>(Send(WM_GETFONT))}; }
void Control::SetFont(FontHandle font, bool redraw) const { Send(WM_SETFONT, font.value, redraw ? 1 : 0); }
// The wrappers that send a message directly pass through here. SendMessage returns once the
// control has handled the message, which is why they can pass pointers to their own locals.
LResult Control::Send(unsigned message, WParam wParam, LParam lParam) const {
  return SendMessage(hwnd_, message, wParam, lParam);
}

unsigned Button::Check() const { return static_cast<unsigned>(Send(BM_GETCHECK)); }
void Button::SetCheck(unsigned state) const { Send(BM_SETCHECK, state); }
void Button::Click() const { Send(BM_CLICK); }

// A negative limit becomes 0 before the cast; cast as it is, -1 would turn into a huge unsigned
// limit.
void Edit::SetLimit(int units) const { Send(EM_LIMITTEXT, static_cast<WParam>(units < 0 ? 0 : units)); }
void Edit::SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly ? 1 : 0); }

// wParam names the kind of image and so must match the handle in lParam. STM_SETIMAGE answers with
// the image it replaced, which is returned so that the caller can dispose of it.
BitmapHandle Static::SetBitmap(BitmapHandle bitmap) const {
  return BitmapHandle{static_cast<std::uint32_t>(Send(STM_SETIMAGE, IMAGE_BITMAP, bitmap.value))};
}
IconHandle Static::SetIcon(IconHandle icon) const {
  return IconHandle{static_cast<std::uint32_t>(Send(STM_SETIMAGE, IMAGE_ICON, icon.value))};
}

// A string_view need not end in a null, but the message takes a null-terminated string, so the
// text is copied first. The result is the new item's index, or negative on failure.
int ComboBox::Add(std::u16string_view text) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(CB_ADDSTRING, 0, TextParam(copy)));
}
// Sends the same message as Add, but lParam is the item's value and not a text pointer. It suits
// only owner-drawn boxes that keep no strings; another box would read the value as an address.
int ComboBox::AddData(LParam data) const { return static_cast<int>(Send(CB_ADDSTRING, 0, data)); }
// An index of -1 keeps its meaning through the cast to WParam: CB_INSERTSTRING then appends at the
// end.
int ComboBox::Insert(int index, std::u16string_view text) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WParam>(index), TextParam(copy)));
}
// The answer is the number of items left, or negative for a bad index. Later items move down by
// one, so indexes held elsewhere go stale.
int ComboBox::Delete(int index) const { return static_cast<int>(Send(CB_DELETESTRING, static_cast<WParam>(index))); }
void ComboBox::Reset() const { Send(CB_RESETCONTENT); }
int ComboBox::Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
// -1 when nothing is selected.
int ComboBox::Selection() const { return static_cast<int>(Send(CB_GETCURSEL)); }
// -1 clears the selection. The answer is then -1 as well, so a negative result does not by itself
// mean failure.
int ComboBox::Select(int index) const { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WParam>(index))); }
std::u16string ComboBox::ItemText(int index) const { return ItemTextOf(hwnd_, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
LParam ComboBox::ItemData(int index) const { return Send(CB_GETITEMDATA, static_cast<WParam>(index)); }
void ComboBox::SetItemData(int index, LParam data) const { Send(CB_SETITEMDATA, static_cast<WParam>(index), data); }
// The search starts behind item `after` and wraps around to the top; -1 searches from the first
// item. The whole text must match, though case does not count. Negative when nothing is found.
int ComboBox::FindExact(std::u16string_view text, int after) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(CB_FINDSTRINGEXACT, static_cast<WParam>(after), TextParam(copy)));
}
// wParam 0 addresses the items of the list; the closed selection field would be -1.
void ComboBox::SetItemHeight(int height) const { Send(CB_SETITEMHEIGHT, 0, height); }

int ListBox::Add(std::u16string_view text) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(LB_ADDSTRING, 0, TextParam(copy)));
}
// As in a combo box, -1 appends, and the text is placed where asked even in a sorted list.
int ListBox::Insert(int index, std::u16string_view text) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(LB_INSERTSTRING, static_cast<WParam>(index), TextParam(copy)));
}
int ListBox::Delete(int index) const { return static_cast<int>(Send(LB_DELETESTRING, static_cast<WParam>(index))); }
void ListBox::Reset() const { Send(LB_RESETCONTENT); }
int ListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }
int ListBox::Selection() const { return static_cast<int>(Send(LB_GETCURSEL)); }
int ListBox::Select(int index) const { return static_cast<int>(Send(LB_SETCURSEL, static_cast<WParam>(index))); }
std::u16string ListBox::ItemText(int index) const { return ItemTextOf(hwnd_, LB_GETTEXTLEN, LB_GETTEXT, index); }
LParam ListBox::ItemData(int index) const { return Send(LB_GETITEMDATA, static_cast<WParam>(index)); }
void ListBox::SetItemData(int index, LParam data) const { Send(LB_SETITEMDATA, static_cast<WParam>(index), data); }
// Takes `after` as the combo box search does: pass -1 to include item 0, or the last hit to go on
// to the next.
int ListBox::FindExact(std::u16string_view text, int after) const {
  const std::u16string copy(text);
  return static_cast<int>(Send(LB_FINDSTRINGEXACT, static_cast<WParam>(after), TextParam(copy)));
}

// Both bounds share one LParam, `min` in the low half and `max` in the high half, so each has to
// fit 16 bits. 0 to 100 travels as 0x00640000.
void Trackbar::SetRange(int min, int max, bool redraw) const { Send(TBM_SETRANGE, redraw ? 1 : 0, MakeLParam(min, max)); }
int Trackbar::Min() const { return static_cast<int>(Send(TBM_GETRANGEMIN)); }
int Trackbar::Max() const { return static_cast<int>(Send(TBM_GETRANGEMAX)); }
// The trackbar takes the position in lParam and the redraw flag in wParam, while the progress bar
// below takes its position in wParam.
void Trackbar::SetPos(int position, bool redraw) const { Send(TBM_SETPOS, redraw ? 1 : 0, position); }
int Trackbar::Pos() const { return static_cast<int>(Send(TBM_GETPOS)); }
void Trackbar::SetPageSize(int size) const { Send(TBM_SETPAGESIZE, 0, size); }

// The 32-bit form gives each bound a parameter of its own, so the 16-bit limit of the trackbar's
// packed range does not apply.
void UpDown::SetRange(int lower, int upper) const { Send(UDM_SETRANGE32, static_cast<WParam>(lower), upper); }
// Answers with the position before the change, not the new one.
int UpDown::SetPos(int position) const { return static_cast<int>(Send(UDM_SETPOS32, 0, position)); }
int UpDown::Pos() const { return static_cast<int>(Send(UDM_GETPOS32)); }
// The handle's number goes in wParam. MakeDialog sends the same message for up-down controls that
// pick their buddy themselves.
void UpDown::SetBuddy(Hwnd buddy) const { Send(UDM_SETBUDDY, buddy.value); }

void ProgressBar::SetRange(int min, int max) const { Send(PBM_SETRANGE32, static_cast<WParam>(min), max); }
// Returns the previous position, as DeltaPos and StepIt do; call Pos for the one now in force.
int ProgressBar::SetPos(int position) const { return static_cast<int>(Send(PBM_SETPOS, static_cast<WParam>(position))); }
int ProgressBar::DeltaPos(int delta) const { return static_cast<int>(Send(PBM_DELTAPOS, static_cast<WParam>(delta))); }
// Sets the amount that each StepIt adds.
void ProgressBar::SetStep(int step) const { Send(PBM_SETSTEP, static_cast<WParam>(step)); }
int ProgressBar::StepIt() const { return static_cast<int>(Send(PBM_STEPIT)); }
int ProgressBar::Pos() const { return static_cast<int>(Send(PBM_GETPOS)); }

// The item and the text it points to are both locals, so the pointers are valid only while the
// control handles the message. The result is the new tab's index, or negative on failure.
int TabControl::Insert(int index, std::u16string_view text, LParam data) const {
  const std::u16string copy(text);
  const TabItem item{copy.c_str(), data};
  return static_cast<int>(Send(TCM_INSERTITEM, static_cast<WParam>(index), reinterpret_cast<LParam>(&item)));
}
int TabControl::Count() const { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
int TabControl::Selection() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
// Unlike the combo and list box versions, this returns the tab that was selected before, or -1 if
// there was none.
int TabControl::Select(int index) const { return static_cast<int>(Send(TCM_SETCURSEL, static_cast<WParam>(index))); }

}  // namespace platform::ui
