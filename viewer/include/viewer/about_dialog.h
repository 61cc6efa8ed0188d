// CAboutDlg: the About box of the viewer, opened from its window menu.
#pragma once

#include "platform/ui/dialog.h"

namespace viewer {

class CAboutDlg : public platform::ui::Dialog {
 public:
  CAboutDlg();

 protected:
  bool OnInitDialog() override;  // title, version line and notice in the viewer's language
};

}  // namespace viewer
