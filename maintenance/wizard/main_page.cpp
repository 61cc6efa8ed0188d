// The main page.
#include "wizard/main_page.h"

#include <string>
#include <vector>

#include "app/maint_texts.h"
#include "channel/printer_reader.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Fills a list with the printers found, takes the user's printer and task, and sends the wizard to
// the first page of that task. The list is read anew at each activation and each search, and Next
// is offered only while it holds an entry. The choice is stored on the sheet, where the later
// pages find it.
constexpr int kPrinterList = 1001;
constexpr int kFiringRadio = 1024;
constexpr int kAlignmentRadio = 1025;
constexpr int kLogRadio = 1005;

constexpr PageText kTexts[] = {{1043, 107}, {1044, 108}, {1045, 109}, {1046, 110}, {1047, 111},
                               {1048, 112}, {1002, 113}, {1024, 114}, {1025, 115}, {1005, 116},
                               {1049, 117}, {1050, 118}};

}  // namespace

CMainPage::CMainPage(CKeloSheet& sheet) : CWizardPage(sheet, MainPageTemplate(), &kMessages, {1045, kPrinterList, 5}) {}

bool CMainPage::OnInitDialog() {
  ui::CheckRadioButton(hwnd(), kFiringRadio, kFiringRadio, kFiringRadio);
  return CWizardPage::OnInitDialog();
}

int CMainPage::FillPrinterList() {
  const ui::ComboBox list(Item(kPrinterList));
  list.Reset();
  std::vector<std::string> names;
  const std::int32_t rc = CPrinterReader().EnumTargetPrinters(names);
  // The list was emptied above, so a failure or an empty result leaves nothing to select, and
  // PostListButtons then turns Next off.
  if (rc < 0 || names.empty()) return rc;
  for (const std::string& name : names) list.Add(ToUiText(name));
  // The first in alphabetical order, also when another was chosen before:
  // Next with another printer then clears the done marks.
  list.Select(0);
  return rc;
}

void CMainPage::PostListButtons() {
  PostButtons(ui::ComboBox(Item(kPrinterList)).Count() > 0 ? ui::PSWIZB_NEXT : 0u);
}

bool CMainPage::OnSetActive() {
  FillPrinterList();
  PostListButtons();
  SetTexts(kTexts);
  kelo().SetCancelText(200);
  return CWizardPage::OnSetActive();
}

void CMainPage::OnSearch() {
  FillPrinterList();
  PostListButtons();
}

ui::LResult CMainPage::OnWizardNext() {
  const std::string before = kelo().GetPrinterName();
  const ui::ComboBox list(Item(kPrinterList));
  const int selected = list.Selection();
  // The combo box sorts its entries, so its index does not match the enumeration order: the name
  // is taken from the entry's text.
  const std::string chosen = selected >= 0 ? FromUiText(list.ItemText(selected)) : std::string();
  kelo().SetPrinterName(chosen);
  // The done marks describe work on one printer and must not carry over to another.
  if (chosen != before) kelo().ClearDoneFlags();
  // Firing is the fallback when neither of the other two choices is checked.
  int target = kFire1Id;
  if (IsChecked(kAlignmentRadio))
    target = kPos1Id;
  else if (IsChecked(kLogRadio))
    target = kLog1Id;
  kelo().SetCancelText(201);
  return target;
}

// The button id that other pages use for going back to the top serves as the search button here.
const ui::MessageMap CMainPage::kMessages = {ui::MapCommand(kBackToTopButton, &CMainPage::OnSearch)};

}  // namespace maint
