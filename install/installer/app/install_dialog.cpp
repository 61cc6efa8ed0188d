// The installer's window: the sequence run from its initialisation, the
// error boxes and the window menu's about box.
#include "install_dialog.h"

#include <string>

#include "about_dialog.h"
#include "install_codes.h"
#include "install_sequence.h"
#include "installer_strings.h"
#include "installer_templates.h"
#include "platform/base/system_messages.h"
#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace install {

namespace {

// The language the system picks for the window menu's entry: the system's
// own, English here.
constexpr unsigned kSystemLanguage = kEnglish;

// Runs the installation from inside the dialog's own initialisation. OnInitDialog prepares the
// window and calls OnOK, which passes this object to RunInstallSequence as its InstallHost and
// then ends the dialog. The host methods give the sequence its error boxes, status line and
// copying notice, and result_ and installFailed_ hold the outcome for reading after DoModal. Ascii
// widens one char at a time, so it suits plain ASCII only, such as the digits of an error code.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

const ui::MessageMap CZuvapDlg::kMessages = {
    ui::MapMessage(ui::WM_SYSCOMMAND, &CZuvapDlg::OnSysCommand),
    ui::MapMessage(ui::WM_QUERYDRAGICON, &CZuvapDlg::OnQueryDragIcon),
};

CZuvapDlg::CZuvapDlg(unsigned languageId, std::string sourceFolder)
    : Dialog(kInstallTemplate, &kMessages), languageId_(languageId), sourceFolder_(std::move(sourceFolder)) {}

// Takes down a notice that is still open when the dialog object goes away.
CZuvapDlg::~CZuvapDlg() { CloseCopyingNotice(); }

bool CZuvapDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  const std::u16string about = LoadStringForLanguage(kStringVersionMenu, kSystemLanguage);
  // The separator is added only together with the entry, so a missing text does not leave a bare
  // line at the end of the menu.
  if (!about.empty()) {
    ui::AppendSystemMenu(hwnd(), 0, u"");
    ui::AppendSystemMenu(hwnd(), kAboutCommand, about);
  }
  const ui::IconHandle icon = InstallerIcon();
  ui::SendMessage(hwnd(), ui::WM_SETICON, ui::ICON_BIG, static_cast<ui::LParam>(icon.value));
  ui::SendMessage(hwnd(), ui::WM_SETICON, ui::ICON_SMALL, static_cast<ui::LParam>(icon.value));
  // This must stay the last step: it runs the whole installation without a button press and has
  // already called EndDialog when it returns.
  OnOK();
  return true;
}

void CZuvapDlg::OnOK() {
  const InstallRun run = RunInstallSequence(*this, sourceFolder_);
  result_ = run.result;
  // Only negative results are failures; zero or a positive result ends with FINISH.
  if (run.result < 0) {
    ShowInstallError(run.result);
    installFailed_ = true;
  } else {
    SetItemText(kStatusLineId, u"FINISH");
  }
  EndDialog(ui::IDOK);
}

void CZuvapDlg::ShowInstallError(int code) {
  const InstallErrorInfo info = DescribeInstallError(code);
  std::u16string text = LoadInstallerString(info.firstLine, languageId_) + u"  (" + Ascii(std::to_string(code)) +
                        u")  \n\n";
  // A secondLine of 0 means there is no second text, and the box then shows only the first line
  // with the code.
  if (info.secondLine) text += LoadInstallerString(info.secondLine, languageId_);
  // Set before the box opens, because MessageBox does not return until the user closes it.
  SetItemText(kStatusLineId, u"Error Stop");
  ui::MessageBox(hwnd(), text, LoadInstallerString(kStringErrorCaption, languageId_), ui::MB_OK | ui::MB_ICONERROR);
}

void CZuvapDlg::ShowApiError(std::string_view context, std::uint32_t code) {
  ui::MessageBox(ui::Hwnd{}, platform::SystemAnsiToWide(platform::SystemMessageText(code)),
                 platform::SystemAnsiToWide(ApiErrorCaption(context, code)), ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CZuvapDlg::PumpMessages() { ui::PumpMessages(); }

void* CZuvapDlg::OwnerWindow() { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd().value)); }

void CZuvapDlg::SetStatusLine(std::string_view text) { SetItemText(kStatusLineId, platform::SystemAnsiToWide(text)); }

void CZuvapDlg::ShowCopyingNotice() {
  if (copyingNotice_) return;
  copyingNotice_ = std::make_unique<CVistaCopyingDlg>(languageId_);
  // Dropping a notice that failed to open keeps copyingNoticeWindow from using it and lets a later
  // call try again.
  if (!copyingNotice_->Open()) copyingNotice_.reset();
}

void CZuvapDlg::CloseCopyingNotice() {
  if (!copyingNotice_) return;
  copyingNotice_->Close();
  copyingNotice_.reset();
}

ui::LResult CZuvapDlg::OnSysCommand(const ui::Message& message) {
  // Windows uses the low four bits of this wParam internally, so they are masked off before the
  // comparison. Other commands go to Default, which keeps moving and closing the window working.
  if ((message.wParam & 0xFFF0) != kAboutCommand) return Default(message);
  CAboutDlg about;
  about.DoModal(hwnd());
  return 0;
}

ui::LResult CZuvapDlg::OnQueryDragIcon(const ui::Message&) { return static_cast<ui::LResult>(InstallerIcon().value); }

}  // namespace install
