// The modeless copying notice, centred on the desktop.
#include "copying_notice_dialog.h"

#include <algorithm>

#include "install_codes.h"
#include "installer_strings.h"
#include "installer_templates.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace install {

// Builds a window that informs but takes no input. Open creates and disables it, OnInitDialog
// places it, shows it and loads its text in languageId_, and Close enables and destroys it,
// returning at once when there is no window.
CVistaCopyingDlg::CVistaCopyingDlg(unsigned languageId) : Dialog(kCopyingTemplate), languageId_(languageId) {}

bool CVistaCopyingDlg::Open() {
  if (!Create()) return false;
  ui::EnableWindow(hwnd(), false);
  return true;
}

void CVistaCopyingDlg::Close() {
  if (!hwnd()) return;
  ui::EnableWindow(hwnd(), true);
  DestroyWindow();
}

bool CVistaCopyingDlg::OnInitDialog() {
  CenterOnDesktop();
  ui::ShowWindow(hwnd(), ui::SW_SHOW);
  ui::Static(Item(kCopyingIconId)).SetIcon(InstallerIcon());
  SetItemText(kCopyingTextId, LoadInstallerString(kStringCopyingFiles, languageId_));
  return Dialog::OnInitDialog();
}

void CVistaCopyingDlg::CenterOnDesktop() {
  const ui::Rect desk = ui::GetWindowRect(ui::GetDesktopWindow());
  const ui::Rect own = ui::GetWindowRect(hwnd());
  // On a desktop from 0 to 1024, a notice 300 wide gets x = (1024 - 300) / 2 = 362. The outer max
  // is applied last, so a notice wider than the desktop starts at its left edge.
  const int x = std::max(desk.left, std::min(desk.left + (desk.width() - own.width()) / 2, desk.right - own.width()));
  const int y = std::max(desk.top, std::min(desk.top + (desk.height() - own.height()) / 2, desk.bottom - own.height()));
  ui::SetWindowPos(hwnd(), ui::kHwndTop, x, y, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER);
}

}  // namespace install
