// The printer choice: the ready printers in the order found, none selected.
#include "viewer/select_printer_dialog.h"

#include "platform/machine/machine_facts.h"
#include "platform/ui/controls.h"
#include "viewer/lang_window.h"
#include "viewer/viewer_strings.h"
#include "../dialog/viewer_templates.h"

namespace viewer {

namespace ui = platform::ui;

CSelectPrinterDlg::CSelectPrinterDlg() : Dialog(SelectPrinterTemplate()) {}

bool CSelectPrinterDlg::AddName(const std::string& name) {
  // Refuses a name beyond the room in names_; FindTargetPrinter then gives up with
  // kStrTooManyPrinters.
  if (count_ >= kMaxTargetPrinters) return false;
  names_[static_cast<std::size_t>(count_++)] = name;
  return true;
}

bool CSelectPrinterDlg::OnInitDialog() {
  SetLangWindowText(hwnd(), kStrSelectPrinter);
  ui::ListBox list(Item(kSelectPrinterList));
  // Added in the order of names_, because OnOK uses the list position as the index into it; a
  // sorted list would pick the wrong printer.
  for (int i = 0; i < count_; ++i) list.Add(platform::SystemAnsiToWide(names_[static_cast<std::size_t>(i)]));
  return Dialog::OnInitDialog();
}

void CSelectPrinterDlg::OnOK() {
  const int chosen = ui::ListBox(Item(kSelectPrinterList)).Selection();
  // With no row selected the choice is empty, which FindTargetPrinter treats like a cancelled
  // dialog.
  selection_ = chosen >= 0 && chosen < count_ ? names_[static_cast<std::size_t>(chosen)] : std::string();
  Dialog::OnOK();
}

}  // namespace viewer
