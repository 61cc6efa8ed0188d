// CAboutDlg: the installer's about box, opened from its window menu.
#pragma once

#include "platform/ui/dialog.h"

namespace install {

class CAboutDlg : public platform::ui::Dialog {
 public:
  CAboutDlg();

 protected:
  bool OnInitDialog() override;
};

}  // namespace install
