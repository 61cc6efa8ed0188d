// CVistaCopyingDlg: the notice "Copying Files..." that stays on the screen,
// taking no input, while the installation runs on Windows 6 and later.
#pragma once

#include "platform/ui/dialog.h"

namespace install {

class CVistaCopyingDlg : public platform::ui::Dialog {
 public:
  explicit CVistaCopyingDlg(unsigned languageId);

  // Makes the notice without an owner, disabled, centred on the desktop and
  // shown; false when it could not be made.
  bool Open();
  // Enables and destroys it.
  void Close();

 protected:
  bool OnInitDialog() override;

 private:
  // Centres the window on the desktop, then moves it back inside the
  // desktop's rectangle where it would stick out (size and order kept).
  void CenterOnDesktop();

  unsigned languageId_;
};

}  // namespace install
