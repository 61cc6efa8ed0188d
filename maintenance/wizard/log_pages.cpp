// The Get Log pages.
#include "wizard/log_pages.h"

#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"

namespace maint {
namespace ui = platform::ui;

CLog1Page::CLog1Page(CKeloSheet& sheet) : CWizardPage(sheet, LogPageTemplate(1), nullptr, {0, 1084, 0}) {}

bool CLog1Page::OnSetActive() {
  PostButtons(ui::PSWIZB_BACK);
  return CWizardPage::OnSetActive();
}

ui::LResult CLog1Page::OnWizardBack() { return kMainPageId; }

ui::LResult CLog1Page::OnWizardNext() { return -1; }

CLog2Page::CLog2Page(CKeloSheet& sheet) : CWizardPage(sheet, LogPageTemplate(2), nullptr, {0, 1042, 0}) {}

bool CLog2Page::OnSetActive() {
  PostButtons(ui::PSWIZB_BACK | ui::PSWIZB_NEXT);
  return CWizardPage::OnSetActive();
}

ui::LResult CLog2Page::OnWizardNext() { return kMainPageId; }

}  // namespace maint
