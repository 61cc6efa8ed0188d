// The alignment pages.
#include "wizard/pos_pages.h"

#include <string>

#include "app/maint_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"
#include "wizard/wizard_pictures.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Runs the alignment as a chain of six wizard pages that share their state through the sheet: the
// chosen platen, which platens are done, and a return marker. Step 1 stores the platen, Step 2
// sends the pattern, Step 4 reads the current value and sends the chosen offsets, and Step 6 marks
// the platen done and leads back to Step 1 until both are done. A Next or Back handler returns 0
// to move in page order, -1 to stay, or a template identifier to jump. The marker is set just
// before leaving a page, and Steps 1 and 4 use it up on activation to decide where Back leads.
constexpr unsigned kBackNext = ui::PSWIZB_BACK | ui::PSWIZB_NEXT;
constexpr int kLeftRadio = 1003;
constexpr int kRightRadio = 1004;
constexpr int kYList = 1039;
constexpr int kXList = 1040;
// Entry n of an offset list shows 6 - n, so entry 6 shows 0 and codes to 2 * 6 - 12 = 0.
constexpr int kZeroEntry = 6;
constexpr unsigned kStringOutOfRange = 178;

// Both tables are indexed by platen number: 0 is left, 1 is right.
constexpr int kGarmentPicture[2] = {kPicPosGarmentLeft, kPicPosGarmentRight};
constexpr int kPanelPicture[2] = {kPicPosPanelLeft, kPicPosPanelRight};

}  // namespace

// Step 1 ---------------------------------------------------------------------

CPos1Page::CPos1Page(CKeloSheet& sheet) : CWizardPage(sheet, PosPageTemplate(1), &kMessages, {1091, 1066, 0}) {}

bool CPos1Page::OnInitDialog() {
  // One radio is checked before the first activation, so SelectFirstOpenPlaten starts from a
  // definite choice.
  ui::CheckRadioButton(hwnd(), kLeftRadio, kRightRadio, kLeftRadio);
  return CWizardPage::OnInitDialog();
}

// Leaves the choice alone while the checked platen is still open. Otherwise it takes the left one
// if that is open or if both are done, else the right one. With left checked and done and right
// open, `left` becomes false and the right radio is checked.
void CPos1Page::SelectFirstOpenPlaten() {
  if ((IsChecked(kLeftRadio) && !kelo().IsPlatenDone(0)) || (IsChecked(kRightRadio) && !kelo().IsPlatenDone(1)))
    return;
  const bool left = !kelo().IsPlatenDone(0) || kelo().BothPlatensDone();
  SetCheck(kLeftRadio, left);
  SetCheck(kRightRadio, !left);
}

bool CPos1Page::OnSetActive() {
  PostButtons(kBackNext);
  SetTextById(Item(1037), kelo().IsPlatenDone(0) ? 126 : 127);
  SetTextById(Item(1038), kelo().IsPlatenDone(1) ? 126 : 127);
  static constexpr PageText kTexts[] = {{1091, 192}, {1066, 161}, {1067, 162},
                                        {1003, 163}, {1004, 164}, {1002, 125}};
  SetTexts(kTexts);
  // Taking the marker resets it in the sheet, so it is kept here for OnWizardBack, which runs
  // later.
  returnMarker_ = TakeReturnMarker();
  // After Back from Step 2 the user's own choice stays, even if that platen is already done.
  if (returnMarker_ != kPos2Id) SelectFirstOpenPlaten();
  return CWizardPage::OnSetActive();
}

ui::LResult CPos1Page::OnWizardNext() {
  kelo().SetPlaten(IsChecked(kRightRadio) ? 1 : 0);
  return kPos2Id;
}

// Step 6 leads here after the first finished platen, and Back then returns to it; otherwise Back
// leaves for the main page.
ui::LResult CPos1Page::OnWizardBack() { return returnMarker_ == kPos6Id ? kPos6Id : kMainPageId; }

void CPos1Page::OnBackToTop() { kelo().SetActivePage(0); }

const ui::MessageMap CPos1Page::kMessages = {ui::MapCommand(kBackToTopButton, &CPos1Page::OnBackToTop)};

// Step 2 ---------------------------------------------------------------------

CPos2Page::CPos2Page(CKeloSheet& sheet) : CWizardPage(sheet, PosPageTemplate(2), nullptr, {1092, 1067, 0}) {}

bool CPos2Page::OnSetActive() {
  PostButtons(kBackNext);
  static constexpr PageText kTexts[] = {{1092, 193}, {1067, 128}, {1072, 137}};
  SetTexts(kTexts);
  // The mask keeps the index within the two-entry picture table.
  const int platen = kelo().GetPlaten() & 1;
  SetTextById(Item(1068), platen == 1 ? 166 : 165);
  ShowPicture(kGarmentPicture[platen]);
  return CWizardPage::OnSetActive();
}

ui::LResult CPos2Page::OnWizardNext() {
  // The pattern is sent before the page changes; a negative code is shown and the wizard stays on
  // this step.
  const std::int32_t rc = kelo().SendAlignmentPattern();
  if (rc < 0) {
    CKeloSheet::ShowErrorCode(rc);
    return -1;
  }
  return 0;
}

ui::LResult CPos2Page::OnWizardBack() {
  // Tells Step 1 that the user came back, so that it doesn't move the platen choice.
  kelo().SetReturnMarker(kPos2Id);
  return 0;
}

// Step 3 ---------------------------------------------------------------------

CPos3Page::CPos3Page(CKeloSheet& sheet) : CTimedButtonsPage(sheet, PosPageTemplate(3), {1093, 1070, 0}, kBackNext) {}

bool CPos3Page::OnSetActive() {
  StartButtonTimer();
  static constexpr PageText kTexts[] = {{1093, 194}, {1070, 139}, {1071, 168}, {1073, 141}};
  SetTexts(kTexts);
  ShowPicture(kPanelPicture[kelo().GetPlaten() & 1]);
  return CWizardPage::OnSetActive();
}

// Step 4 ---------------------------------------------------------------------

CPos4Page::CPos4Page(CKeloSheet& sheet) : CWizardPage(sheet, PosPageTemplate(4), nullptr, {1094, 1071, 0}) {}

void CPos4Page::FillOffsetList(int list) {
  const ui::ComboBox box(Item(list));
  // The order from 6 down to -6 is what CodedOffset relies on: it works from the entry's index,
  // not its text. Change both together.
  for (int n = 6; n >= -6; --n) box.Add(ToUiText(std::to_string(n)));
  box.Select(kZeroEntry);
}

bool CPos4Page::OnInitDialog() {
  FillOffsetList(kYList);
  FillOffsetList(kXList);
  return CWizardPage::OnInitDialog();
}

bool CPos4Page::OnSetActive() {
  PostButtons(kBackNext);
  static constexpr PageText kTexts[] = {{1094, 195}, {1071, 170}, {1072, 171}, {1075, 174}, {1074, 173}, {1102, 146}};
  SetTexts(kTexts);
  // The lists go back to 0 on each activation, so an offset chosen on an earlier visit isn't sent
  // again by accident.
  ui::ComboBox(Item(kYList)).Select(kZeroEntry);
  ui::ComboBox(Item(kXList)).Select(kZeroEntry);
  returnMarker_ = TakeReturnMarker();
  return CWizardPage::OnSetActive();
}

ui::LResult CPos4Page::OnWizardNext() {
  const ui::WaitCursor wait;
  // The index is coded, not the number shown: entry 4 shows 2 and gives 2 * 4 - 12 = -4.
  const std::int32_t y = CodedOffset(ui::ComboBox(Item(kYList)).Selection());
  const std::int32_t x = CodedOffset(ui::ComboBox(Item(kXList)).Selection());
  // Demo mode reports success without a value: the current value is 0.
  std::int8_t current = 0;
  if (const std::int32_t rc = kelo().ReadAlignmentValue(&current); rc < 0) {
    CKeloSheet::ShowErrorCode(rc);
    return -1;
  }
  // The sum must fit a signed byte before anything is sent. With a current value of 120, entry 11
  // (showing -5) codes to 10, and 130 is refused; the page stays so that another X can be chosen.
  if (!XInRange(current, x)) {
    ui::MessageBox(hwnd(), LangString(kStringOutOfRange), ProgramTitle(), ui::MB_OK | ui::MB_ICONERROR);
    return -1;
  }
  // Y goes first, then X. List entries code to -12..12, so the casts to a byte lose nothing.
  if (const std::int32_t rc = kelo().SendAdjustPos(static_cast<std::int8_t>(y), static_cast<std::int8_t>(x)); rc < 0) {
    CKeloSheet::ShowErrorCode(rc);
    return -1;
  }
  return 0;
}

ui::LResult CPos4Page::OnWizardBack() { return returnMarker_ == kPos6Id ? kPos6Id : kPos3Id; }

// Step 5 ---------------------------------------------------------------------

CPos5Page::CPos5Page(CKeloSheet& sheet)
    : CTimedButtonsPage(sheet, PosPageTemplate(5), {1095, 1076, 0}, ui::PSWIZB_NEXT) {}

bool CPos5Page::OnSetActive() {
  // The constructor passes only Next for the tick, so unlike Step 3 this step doesn't offer Back.
  StartButtonTimer();
  static constexpr PageText kTexts[] = {{1095, 196}, {1076, 147}, {1078, 141}};
  SetTexts(kTexts);
  const int platen = kelo().GetPlaten() & 1;
  SetTextById(Item(1077), platen == 1 ? 185 : 184);
  ShowPicture(kPanelPicture[platen]);
  return CWizardPage::OnSetActive();
}

// Step 6 ---------------------------------------------------------------------

CPos6Page::CPos6Page(CKeloSheet& sheet)
    : CConfirmPage(sheet, PosPageTemplate(6), &kMessages, {1097, 1077, 0}, 1096) {}

bool CPos6Page::OnSetActive() {
  static constexpr PageText kTexts[] = {{1097, 197}, {1077, 176}, {1078, 177}, {1036, 156},
                                        {1021, 157}, {1096, 146}, {1022, 129}};
  SetTexts(kTexts);
  ResetAnswer();
  return CConfirmPage::OnSetActive();
}

void CPos6Page::OnReadjust() {
  // The marker makes Back on Step 4 return here instead of going to Step 3. It has to be set
  // before the page changes, because activation uses it up.
  kelo().SetReturnMarker(kPos6Id);
  // SetActivePage takes a page's position in the sheet, not a template identifier such as the Next
  // and Back handlers return.
  kelo().SetActivePage(12);
}

ui::LResult CPos6Page::OnWizardNext() {
  // Marking comes first so that the test below counts the platen just finished. If the other is
  // still open, Step 1 opens with that one selected.
  kelo().MarkPlatenDone();
  if (kelo().BothPlatensDone()) {
    MessageBoxById(191, hwnd());
    return kMainPageId;
  }
  kelo().SetReturnMarker(kPos6Id);
  return kPos1Id;
}

const ui::MessageMap CPos6Page::kMessages = {ui::MapCommand(kReadjustButton, &CPos6Page::OnReadjust)};

}  // namespace maint
