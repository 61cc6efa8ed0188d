// The Get Log pages: the folder, customer and comment, then the collection
// with its progress dialog; the saved file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "wizard/wizard_page.h"

namespace maint {

// CLogProgDlg: the modeless progress dialog of the collection. Enter does
// nothing; Esc or its close box ask the collection to stop.
class CLogProgDlg : public platform::ui::Dialog {
 public:
  CLogProgDlg();
  ~CLogProgDlg() override;
  platform::ui::ProgressBar progress() const { return platform::ui::ProgressBar(Item(kProgressBar)); }
  bool cancelRequested() const { return cancel_; }
  static constexpr int kProgressBar = 1041;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { cancel_ = true; }

 private:
  bool cancel_ = false;
};

class CLog1Page : public CWizardPage {
 public:
  explicit CLog1Page(CKeloSheet& sheet);

  // 0, or a negative CollectCode (the page shows its message).
  std::int32_t Collect();
  static void ShowCollectError(std::int32_t code);

 protected:
  bool OnSetActive() override;
  bool OnQueryCancel() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnBrowse();
  void EnableInputs(bool enable);
  void PostFolderButtons();
  bool busy_ = false;
  bool browsing_ = false;
  std::u16string folder_;
  std::u16string customer_;
  std::u16string comment_;
  static const platform::ui::MessageMap kMessages;
};

class CLog2Page : public CWizardPage {
 public:
  explicit CLog2Page(CKeloSheet& sheet);

  // The saved path as shown: a blank inserted before every 60th character.
  static std::string DisplayPath(const std::string& path);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardNext() override;
};

}  // namespace maint
