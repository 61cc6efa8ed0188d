// The About box: title, version line and notice in the viewer's language.
#include "viewer/about_dialog.h"

#include "viewer/lang_window.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_strings.h"
#include "viewer_templates.h"

namespace viewer {

CAboutDlg::CAboutDlg() : Dialog(AboutTemplate()) {}

bool CAboutDlg::OnInitDialog() {
  SetLangWindowText(hwnd(), kStrAboutTitle);
  SetLangWindowText(Item(kIdAboutVersion), kStrVersionLine);
  SetLangWindowText(Item(kIdAboutNotice), kStrAboutNotice);
  return Dialog::OnInitDialog();
}

}  // namespace viewer
