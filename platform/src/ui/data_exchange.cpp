// Data exchange between a dialog's controls and its members.
#include "platform/ui/data_exchange.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "text_helpers.h"

namespace platform::ui {

// Once a field has failed, this and the other exchange methods do nothing, so the later members
// keep their values and the focus stays on the field at fault.
void DataExchange::Text(int id, std::u16string& value) {
  if (failed_) return;
  if (saving_)
    value = GetDlgItemText(dialog_, id);
  else
    SetDlgItemText(dialog_, id, value);
}

void DataExchange::Int(int id, int& value) {
  if (failed_) return;
  if (!saving_) {
    SetDlgItemInt(dialog_, id, value);
    return;
  }
  bool ok = false;
  // Read into a local so that `value` keeps its old number when the field holds no valid one.
  const int read = GetDlgItemInt(dialog_, id, &ok);
  if (!ok) {
    failed_ = true;
    // Puts the user in the field to correct; Dialog::OnOK then leaves the dialog open.
    SetFocus(GetDlgItem(dialog_, id));
    return;
  }
  value = read;
}

// Carries the button's check state as a number, not a bool, so an indeterminate box keeps its
// third state both ways.
void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  if (saving_)
    value = static_cast<int>(IsDlgButtonChecked(dialog_, id));
  else
    CheckDlgButton(dialog_, id, static_cast<unsigned>(value));
}

namespace {

// The radio buttons of the group that starts at `first`.
std::vector<Hwnd> RadioGroup(Hwnd dialog, Hwnd first) {
  const std::vector<Hwnd> siblings = ChildWindows(dialog);
  // If `first` is not among the children, `at` ends at the list's size and the group comes out
  // empty.
  std::size_t at = 0;
  while (at < siblings.size() && siblings[at] != first) ++at;
  std::vector<Hwnd> group;
  for (std::size_t i = at; i < siblings.size(); ++i) {
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(siblings[i], GWL_STYLE));
    // The first button usually carries WS_GROUP itself, so only a later one ends the group.
    if (i > at && (style & WS_GROUP)) break;
    const std::uint32_t kind = style & BS_TYPEMASK;
    // Other controls between the buttons are passed over and take no index.
    if (GetClassName(siblings[i]) == kButtonClass && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON))
      group.push_back(siblings[i]);
  }
  return group;
}

}  // namespace

// `index` counts the radio buttons from `firstId`, not control ids. Loading sets every button, so
// -1 or an index past the end clears them all.
void DataExchange::Radio(int firstId, int& index) {
  if (failed_) return;
  const std::vector<Hwnd> group = RadioGroup(dialog_, GetDlgItem(dialog_, firstId));
  if (!saving_) {
    for (std::size_t i = 0; i < group.size(); ++i)
      SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  // Stays -1 when no button is checked.
  index = -1;
  for (std::size_t i = 0; i < group.size(); ++i)
    if (SendMessage(group[i], BM_GETCHECK) == BST_CHECKED) index = static_cast<int>(i);
}

void DataExchange::TrackbarPos(int id, int& value) {
  if (failed_) return;
  if (saving_)
    value = static_cast<int>(SendDlgItemMessage(dialog_, id, TBM_GETPOS));
  else
    SendDlgItemMessage(dialog_, id, TBM_SETPOS, 1, value);
}

// The index is -1 for no selection, in both directions.
void DataExchange::ComboIndex(int id, int& value) {
  if (failed_) return;
  if (saving_)
    value = static_cast<int>(SendDlgItemMessage(dialog_, id, CB_GETCURSEL));
  else
    SendDlgItemMessage(dialog_, id, CB_SETCURSEL, static_cast<WParam>(value));
}

}  // namespace platform::ui
