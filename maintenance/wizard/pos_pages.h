// The white/colour alignment, Steps 1 to 6: choose the platen, send the
// alignment check pattern, print it, enter the X and Y of the square
// without white lines (checked against the printer's current X value),
// reprint, confirm.
#pragma once

#include <cstdint>

#include "wizard/wizard_page.h"

namespace maint {

// The coded value of offset-list entry `index` (0..12, showing 6 - index):
// 2 * index - 12, which is -2 times the number shown.
constexpr std::int32_t CodedOffset(int index) { return 2 * index - 12; }

// Whether the printer's current X value plus the coded X stays within what
// a signed byte holds.
constexpr bool XInRange(std::int32_t current, std::int32_t codedX) {
  return current + codedX >= -128 && current + codedX <= 127;
}

class CPos1Page : public CWizardPage {
 public:
  explicit CPos1Page(CKeloSheet& sheet);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void SelectFirstOpenPlaten();
  void OnBackToTop();
  std::int32_t returnMarker_ = -1;
  static const platform::ui::MessageMap kMessages;
};

class CPos2Page : public CWizardPage {
 public:
  explicit CPos2Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;
};

class CPos3Page : public CTimedButtonsPage {
 public:
  explicit CPos3Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
};

class CPos4Page : public CWizardPage {
 public:
  explicit CPos4Page(CKeloSheet& sheet);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  platform::ui::LResult OnWizardBack() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void FillOffsetList(int list);
  std::int32_t returnMarker_ = -1;
};

class CPos5Page : public CTimedButtonsPage {
 public:
  explicit CPos5Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
};

class CPos6Page : public CConfirmPage {
 public:
  explicit CPos6Page(CKeloSheet& sheet);

 protected:
  bool OnSetActive() override;
  platform::ui::LResult OnWizardNext() override;

 private:
  void OnReadjust();
  static const platform::ui::MessageMap kMessages;
};

}  // namespace maint
