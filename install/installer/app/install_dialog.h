// CZuvapDlg: the installer's window. It runs the whole installation while
// it initialises, reports the outcome in its status line and one error box,
// and ends itself.
#pragma once

#include <memory>
#include <string>

#include "copying_notice_dialog.h"
#include "install_host.h"
#include "platform/ui/dialog.h"

namespace install {

class CZuvapDlg : public platform::ui::Dialog, public InstallHost {
 public:
  // `sourceFolder`: the installer's folder, where the package lies.
  CZuvapDlg(unsigned languageId, std::string sourceFolder);
  ~CZuvapDlg() override;

  bool installFailed() const { return installFailed_; }
  // The result of the sequence (0 or an InstallError).
  int result() const { return result_; }
  // The copying notice's window while it is shown.
  platform::ui::Hwnd copyingNoticeWindow() const {
    return copyingNotice_ ? copyingNotice_->hwnd() : platform::ui::Hwnd{};
  }

  // InstallHost.
  void ShowApiError(std::string_view context, std::uint32_t code) override;
  void PumpMessages() override;
  void* OwnerWindow() override;
  void SetStatusLine(std::string_view text) override;
  void ShowCopyingNotice() override;
  void CloseCopyingNotice() override;

 protected:
  bool OnInitDialog() override;
  // The installation, in the order of the install sequence.
  void OnOK() override;

 private:
  void ShowInstallError(int code);
  platform::ui::LResult OnSysCommand(const platform::ui::Message& message);
  platform::ui::LResult OnQueryDragIcon(const platform::ui::Message& message);

  static const platform::ui::MessageMap kMessages;
  unsigned languageId_;
  std::string sourceFolder_;
  bool installFailed_ = false;
  int result_ = 0;
  std::unique_ptr<CVistaCopyingDlg> copyingNotice_;
};

}  // namespace install
