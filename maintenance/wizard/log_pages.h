// The Get Log pages: the folder, customer and comment; the collection; the
// saved file.
#pragma once

#include "wizard/wizard_page.h"

namespace maint {

class CLog1Page : public CWizardPage {
 public:
  explicit CLog1Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;
};

class CLog2Page : public CWizardPage {
 public:
  explicit CLog2Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardNext() override;
};

}  // namespace maint
