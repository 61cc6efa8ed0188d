// The firing adjustment pages.
#include "wizard/fire_pages.h"

#include <string>

#include "app/maint_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window.h"
#include "wizard/fire_example_dialogs.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"
#include "wizard/wizard_pictures.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// The usual button state of a step. Step 3 reaches it after its timer, and Step 5 leaves out Back.
constexpr unsigned kBackNext = ui::PSWIZB_BACK | ui::PSWIZB_NEXT;
constexpr unsigned kStringDone = 126;
constexpr unsigned kStringNotDone = 127;

// Per combination: Step 1's radio and status text.
constexpr int kComboRadio[CKeloSheet::kCombinations] = {1008, 1009, 1006, 1007};
// The tables here share one index, the combination: 0 colour heads left, 1 white heads left, 2
// colour heads right, 3 white heads right. The radio ids do not follow that order, so the tables
// are needed to get from a combination to its control.
constexpr int kComboStatus[CKeloSheet::kCombinations] = {1026, 1027, 1028, 1029};
// Per combination: the texts and pictures of Steps 2, 3 and 5.
constexpr unsigned kStep2Text[CKeloSheet::kCombinations] = {131, 133, 134, 135};
constexpr int kStep2Picture[CKeloSheet::kCombinations] = {kPicFirePaperColourLeft, kPicFirePaperWhiteHeadsLeft,
                                                          kPicFirePaperColourRight, kPicFirePaperWhiteHeadsRight};
constexpr int kPanelPicture[CKeloSheet::kCombinations] = {kPicFirePanelColourLeft, kPicFirePanelWhiteLeft,
                                                          kPicFirePanelColourRight, kPicFirePanelWhiteRight};
constexpr unsigned kStep5Text[CKeloSheet::kCombinations] = {180, 181, 182, 183};

// Step 4's lists and labels by head (0 K / W1, 1 M / W2, 2 C / W3, 3 Y / W4).
constexpr int kHeadList[4] = {1013, 1016, 1015, 1014};
// The ids run K, Y, C, M while the heads are numbered K, M, C, Y, so a head's control cannot be
// computed from a base id.
constexpr int kHeadLabel[4] = {1032, 1035, 1034, 1033};
constexpr const char16_t* kColourLabels[4] = {u"K (1 - 9)", u"M (1 - 9)", u"C (1 - 9)", u"Y (1 - 9)"};
constexpr const char16_t* kWhiteLabels[4] = {u"W1 (1 - 9)", u"W2 (1 - 9)", u"W3 (1 - 9)", u"W4 (1 - 9)"};

}  // namespace

// Step 1 ---------------------------------------------------------------------

CFire1Page::CFire1Page(CKeloSheet& sheet) : CWizardPage(sheet, FirePageTemplate(1), &kMessages, {1052, 1051, 0}) {}

// Runs once, when the page is created. The range passed holds a single radio, so the others are
// not touched.
bool CFire1Page::OnInitDialog() {
  ui::CheckRadioButton(hwnd(), kComboRadio[0], kComboRadio[0], kComboRadio[0]);
  return CWizardPage::OnInitDialog();
}

void CFire1Page::UpdateStatusTexts() {
  for (int c = 0; c < CKeloSheet::kCombinations; ++c)
    SetTextById(Item(kComboStatus[c]), kelo().IsCombinationDone(c) ? kStringDone : kStringNotDone);
}

// Keeps the checked radio if its combination is still open; otherwise checks the lowest open one.
// With 0 and 1 done and 1 checked, the choice moves to 2. If all are done it falls back to 0.
void CFire1Page::SelectFirstOpenCombination() {
  for (int c = 0; c < CKeloSheet::kCombinations; ++c)
    if (IsChecked(kComboRadio[c]) && !kelo().IsCombinationDone(c)) return;
  int first = 0;
  // Counts down so that the last assignment, and with it the lowest open combination, wins.
  for (int c = CKeloSheet::kCombinations - 1; c >= 0; --c)
    if (!kelo().IsCombinationDone(c)) first = c;
  for (int radio : kComboRadio) SetCheck(radio, false);
  SetCheck(kComboRadio[first], true);
}

// The marker tells which page led here. It is taken once and kept in returnMarker_, because
// OnWizardBack needs it later, when the user leaves the page.
bool CFire1Page::OnSetActive() {
  PostButtons(kBackNext);
  UpdateStatusTexts();
  static constexpr PageText kTexts[] = {{1052, 192}, {1051, 119}, {1056, 120}, {1008, 121},
                                        {1009, 122}, {1006, 123}, {1007, 124}, {1002, 125}};
  SetTexts(kTexts);
  returnMarker_ = TakeReturnMarker();
  // Someone coming back from Step 2 finds the radio they had chosen, even if that combination is
  // already done.
  if (returnMarker_ != kFire2Id) SelectFirstOpenCombination();
  return CWizardPage::OnSetActive();
}

// Stores the choice for the later steps, which read it from the sheet. Combination 0 is also the
// result when none of the other three radios is checked.
ui::LResult CFire1Page::OnWizardNext() {
  int combination = 0;
  if (IsChecked(kComboRadio[1]))
    combination = 1;
  else if (IsChecked(kComboRadio[2]))
    combination = 2;
  else if (IsChecked(kComboRadio[3]))
    combination = 3;
  kelo().SetCombination(combination);
  return kFire2Id;
}

// After Step 6, Back leads to Step 6 again; in the other cases it leads to the main page.
ui::LResult CFire1Page::OnWizardBack() { return returnMarker_ == kFire6Id ? kFire6Id : kMainPageId; }

// SetActivePage takes the index in the sheet, whereas the Next and Back handlers return page ids.
void CFire1Page::OnBackToTop() { kelo().SetActivePage(0); }

const ui::MessageMap CFire1Page::kMessages = {ui::MapCommand(kBackToTopButton, &CFire1Page::OnBackToTop)};

// Step 2 ---------------------------------------------------------------------

CFire2Page::CFire2Page(CKeloSheet& sheet) : CWizardPage(sheet, FirePageTemplate(2), nullptr, {1084, 1052, 0}) {}

bool CFire2Page::OnSetActive() {
  PostButtons(kBackNext);
  static constexpr PageText kTexts[] = {{1084, 193}, {1052, 128}, {1058, 137}, {1059, 138}};
  SetTexts(kTexts);
  // The mask keeps the index within the four entries of the tables.
  const int c = kelo().GetCombination() & 3;
  SetTextById(Item(1055), kStep2Text[c]);
  ShowPicture(kStep2Picture[c]);
  return CWizardPage::OnSetActive();
}

// Sends the reset and the check pattern. Returning -1 keeps the page after a failure, so the user
// can press Next again; 0 goes on to Step 3.
ui::LResult CFire2Page::OnWizardNext() {
  const std::int32_t rc = kelo().SendFiringPattern();
  if (rc < 0) {
    CKeloSheet::ShowErrorCode(rc);
    return -1;
  }
  return 0;
}

// The marker has to be set before the page changes, since Step 1 reads it while being activated.
ui::LResult CFire2Page::OnWizardBack() {
  kelo().SetReturnMarker(kFire2Id);
  return 0;
}

// Step 3 ---------------------------------------------------------------------

CFire3Page::CFire3Page(CKeloSheet& sheet) : CTimedButtonsPage(sheet, FirePageTemplate(3), {1085, 1061, 0}, kBackNext) {}

// Starts the timer instead of posting the buttons; Back and Next come on when it runs out. This
// happens at each activation, so coming back from Step 4 means waiting again.
bool CFire3Page::OnSetActive() {
  StartButtonTimer();
  static constexpr PageText kTexts[] = {{1085, 194}, {1061, 139}, {1064, 141}};
  SetTexts(kTexts);
  const int c = kelo().GetCombination() & 3;
  SetTextById(Item(1062), kelo().GetHeadAndPlaten().headKind == 1 ? 142 : 140);
  ShowPicture(kPanelPicture[c]);
  return CWizardPage::OnSetActive();
}

// Step 4 ---------------------------------------------------------------------

CFire4Page::CFire4Page(CKeloSheet& sheet) : CWizardPage(sheet, FirePageTemplate(4), &kMessages, {1086, 1063, 0}) {}

// Offers the numbers from lower_ to upper_ for this head, with "5" included in any case and
// preselected. Limits of 3 and 7 give "3" to "7".
void CFire4Page::FillPatternList(int list, int head) {
  const ui::ComboBox box(Item(list));
  box.Reset();
  const int lower = lower_[static_cast<std::size_t>(head)];
  const int upper = upper_[static_cast<std::size_t>(head)];
  for (int n = 1; n <= 4; ++n)
    if (lower <= n) box.Add(std::u16string(1, static_cast<char16_t>(u'0' + n)));
  // The position of "5" depends on how many lower numbers were added, so it is noted here: with a
  // lower limit of 3 it has index 2, not 4.
  const int fifth = box.Add(u"5") + 1;
  for (int n = 6; n <= 9; ++n)
    if (upper > n - 1) box.Add(std::u16string(1, static_cast<char16_t>(u'0' + n)));
  box.Select(fifth - 1);
}

// Reads the number from the entry's text, because the index shifts when low numbers are missing:
// in a list from "3" to "7", index 0 means 3. Returns 0 if nothing is selected.
int CFire4Page::GetSelectedNumber(int list) {
  const ui::ComboBox box(Item(list));
  const int selected = box.Selection();
  if (selected < 0) return 0;
  const std::u16string text = box.ItemText(selected).substr(0, 7);
  int value = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

// Refills the lists at each activation, so a choice made earlier is replaced by "5", also when the
// user comes from Step 6 to readjust.
bool CFire4Page::OnSetActive() {
  PostButtons(kBackNext);
  // A head kind of 1 means the white heads; it switches the labels and the instruction text
  // together.
  const bool white = kelo().GetHeadAndPlaten().headKind == 1;
  for (int head = 0; head < 4; ++head) SetItemText(kHeadLabel[head], white ? kWhiteLabels[head] : kColourLabels[head]);
  SetTextById(Item(1064), white ? 151 : 144);
  FillPatternList(kHeadList[1], 1);
  FillPatternList(kHeadList[2], 2);
  FillPatternList(kHeadList[3], 3);
  FillPatternList(kHeadList[0], 0);
  static constexpr PageText kTexts[] = {{1086, 195}, {1063, 143}, {1017, 158}, {1100, 146}};
  SetTexts(kTexts);
  returnMarker_ = TakeReturnMarker();
  return CWizardPage::OnSetActive();
}

ui::LResult CFire4Page::OnWizardNext() {
  const int k = GetSelectedNumber(kHeadList[0]);
  const int m = GetSelectedNumber(kHeadList[1]);
  const int c = GetSelectedNumber(kHeadList[2]);
  const int y = GetSelectedNumber(kHeadList[3]);
  // Pattern 5 is the neutral one, so the value sent is its distance from 5: pattern 3 gives 2,
  // pattern 7 gives -2, and the full range is 4 to -4. The arguments go in the order C, M, Y, K,
  // not in the order of the lists.
  const std::int32_t rc = kelo().SendFiringAdjust(5 - c, 5 - m, 5 - y, 5 - k);
  if (rc < 0) {
    CKeloSheet::ShowErrorCode(rc);
    return -1;
  }
  return 0;
}

// Entered through the readjust button, the page leads back to Step 6; otherwise back to Step 3.
ui::LResult CFire4Page::OnWizardBack() { return returnMarker_ == kFire6Id ? kFire6Id : kFire3Id; }

void CFire4Page::OnExample() {
  CFireExam1Dlg example;
  example.DoModal(hwnd());
}

const ui::MessageMap CFire4Page::kMessages = {ui::MapCommand(kExampleButton, &CFire4Page::OnExample)};

// Step 5 ---------------------------------------------------------------------

CFire5Page::CFire5Page(CKeloSheet& sheet) : CWizardPage(sheet, FirePageTemplate(5), nullptr, {1087, 1064, 0}) {}

bool CFire5Page::OnSetActive() {
  // No Back here: the adjustment has already been sent by Step 4's Next.
  PostButtons(ui::PSWIZB_NEXT);
  static constexpr PageText kTexts[] = {{1087, 196}, {1064, 147}, {1066, 141}};
  SetTexts(kTexts);
  const int c = kelo().GetCombination() & 3;
  SetTextById(Item(1065), kStep5Text[c]);
  ShowPicture(kPanelPicture[c]);
  return CWizardPage::OnSetActive();
}

// Step 6 ---------------------------------------------------------------------

CFire6Page::CFire6Page(CKeloSheet& sheet)
    : CConfirmPage(sheet, FirePageTemplate(6), &kMessages, {1088, 1065, 0}, 1090) {}

bool CFire6Page::OnInitDialog() {
  const bool focus = CConfirmPage::OnInitDialog();
  kelo().SetControlWeight(Item(1089), ui::FW_SEMIBOLD);
  return focus;
}

// The answer is cleared at each activation, so a YES given for one combination cannot carry over
// to the next.
bool CFire6Page::OnSetActive() {
  static constexpr PageText kTexts[] = {{1088, 197}, {1065, 148}, {1066, 149}, {1036, 156},
                                        {1021, 157}, {1017, 158}, {1022, 129}, {1090, 146},
                                        {1089, 145}, {1068, 150}, {1019, 159}};
  SetTexts(kTexts);
  ResetAnswer();
  return CConfirmPage::OnSetActive();
}

// Marker first, then the page change, because Step 4 takes the marker during its activation. Index
// 4 is Step 4, as the main page has index 0.
void CFire6Page::OnReadjust() {
  kelo().SetReturnMarker(kFire6Id);
  kelo().SetActivePage(4);
}

// Leaves without marking the combination as done. The marker lets Back on Step 1 return here.
void CFire6Page::OnReturnToStep1() {
  kelo().SetReturnMarker(kFire6Id);
  kelo().SetActivePage(1);
}

void CFire6Page::OnExample() {
  CFireExam2Dlg example(&kelo());
  example.DoModal(hwnd());
}

// Marks first and asks afterwards, so that the combination just confirmed counts. With the fourth
// one done the message appears and the main page follows; before that, Step 1 opens and picks the
// next open combination.
ui::LResult CFire6Page::OnWizardNext() {
  kelo().MarkCombinationDone();
  if (kelo().AllCombinationsDone()) {
    MessageBoxById(160, hwnd());
    return kMainPageId;
  }
  kelo().SetReturnMarker(kFire6Id);
  return kFire1Id;
}

const ui::MessageMap CFire6Page::kMessages = {
    ui::MapCommand(kReadjustButton, &CFire6Page::OnReadjust), ui::MapCommand(1019, &CFire6Page::OnReturnToStep1),
    ui::MapCommand(kExampleButton, &CFire6Page::OnExample)};

}  // namespace maint
