// The firing adjustment, Steps 1 to 6: choose the head kind and platen,
// send the check pattern (after returning that combination to its default
// adjustment), print it, send the pattern numbers chosen per head, reprint,
// confirm.
#pragma once

#include <array>
#include <cstdint>

#include "wizard/wizard_page.h"

namespace maint {

class CFire1Page : public CWizardPage {
 public:
  explicit CFire1Page(CKeloSheet& sheet);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void UpdateStatusTexts();
  void SelectFirstOpenCombination();
  void OnBackToTop();
  std::int32_t returnMarker_ = -1;
  static const platform::ui::MessageMap kMessages;
};

class CFire2Page : public CWizardPage {
 public:
  explicit CFire2Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;
};

class CFire3Page : public CTimedButtonsPage {
 public:
  explicit CFire3Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
};

class CFire4Page : public CWizardPage {
 public:
  explicit CFire4Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void FillPatternList(int list, int head);
  int GetSelectedNumber(int list);
  void OnExample();
  std::int32_t returnMarker_ = -1;
  // Per head (K, M, C, Y): the lowest and highest pattern offered.
  std::array<int, 4> lower_{1, 1, 1, 1};
  std::array<int, 4> upper_{9, 9, 9, 9};
  static const platform::ui::MessageMap kMessages;
};

class CFire5Page : public CWizardPage {
 public:
  explicit CFire5Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
};

class CFire6Page : public CConfirmPage {
 public:
  explicit CFire6Page(CKeloSheet& sheet);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void OnReadjust();
  void OnReturnToStep1();
  void OnExample();
  static const platform::ui::MessageMap kMessages;
};

}  // namespace maint
