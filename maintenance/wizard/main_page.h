// CMainPage: the wizard's first page and the tool's top menu: the printer
// and one of the three tasks.
#pragma once

#include "wizard/wizard_page.h"

namespace maint {

class CMainPage : public CWizardPage {
 public:
  explicit CMainPage(CKeloSheet& sheet);

  // Refills the printer list (in demo mode "Virtual printer") and selects
  // the sheet's printer when it is listed, else the first; the
  // enumeration's code.
  int FillPrinterList();

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void OnSearch();
  void PostListButtons();
  static const platform::ui::MessageMap kMessages;
};

}  // namespace maint
