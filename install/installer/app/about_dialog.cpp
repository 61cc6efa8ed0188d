// The about box: the installer's icon, name, version and rights notice.
#include "about_dialog.h"

#include "installer_templates.h"
#include "platform/ui/controls.h"

namespace install {

CAboutDlg::CAboutDlg() : Dialog(kAboutTemplate) {}

bool CAboutDlg::OnInitDialog() {
  ui::Static(Item(kAboutIconId)).SetIcon(InstallerIcon());
  return Dialog::OnInitDialog();
}

}  // namespace install
