// The advanced dialog: its start from the caller's block, the enable rules
// of its two groups, the colour list and the custom colour, help texts,
// and OK and Cancel.
#include "advanced_dialog.h"

#include <cstdio>
#include <string>

#include "advanced_language.h"
#include "advanced_template.h"
#include "platform/machine/machine_facts.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace advanced {
namespace {

namespace ui = platform::ui;

// The dialog the colour list's own procedure answers for: one advanced
// dialog at a time.
CAdvancedDlg* g_activeDialog = nullptr;

// Indexed by help area, in the same order as helpRects_, so both must change together. The last
// entry jumps from 1014 to 1029 because 1015 to 1028 are the texts that SetDialogTexts puts on the
// window and its controls.
constexpr std::uint32_t kHelpStrings[kHelpAreaCount] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                                        1009, 1010, 1011, 1012, 1013, 1014, 1029};
// Position of the colour list in helpRects_ and kHelpStrings. ColorComboProc needs it by number
// because it shows this help without testing any rectangle.
constexpr int kColorListHelp = 1;
constexpr ui::ColorRef kSwatchFrame = ui::Rgb(90, 90, 90);

// The controls each enable rule switches.
constexpr int kColorInkGroup[] = {kInkVolumeLabel, kInkVolumeSlider, 1030, 1031, 1032, 1033, 1034,
                                  1035, 1036, 1037, 1038, 1039, kDoublePrinting, kYellowBlackPrinting};
// The colour ink group without its two check boxes, which EnableColorInkGroup switches by each
// other's state instead.
constexpr int kInkVolumeGroup[] = {kInkVolumeLabel, kInkVolumeSlider, 1030, 1031, 1032, 1033,
                                   1034, 1035, 1036, 1037, 1038, 1039};
// Leaves out kTransparentOn on purpose: the check box that switches this group must stay usable
// when it is cleared, or the group could not be turned on again.
constexpr int kTransparentGroup[] = {kColorList, kCustomColorButton, kToleranceLabel, kToleranceSlider,
                                     1024, 1025, 1026, 1027, 1028, 1029, kToleranceValue};
// These follow whiteEnabled_ alone and do not depend on the transparent colour check box.
constexpr int kWhiteMaskExtra[] = {kTransparentOn, kChokeLabel, kChokeSlider};

// Widens byte by byte without any code page, so it is right for 7-bit text only. Colour labels
// from the list file go through SystemAnsiToWide instead.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

// OK and Cancel have command handlers of their own here. OnAdvancedOk is the one that collects the
// control values, since the OnOK override does nothing.
const ui::MessageMap CAdvancedDlg::kMessages = {
    ui::MapCommand(kOkButton, &CAdvancedDlg::OnAdvancedOk),
    ui::MapCommand(kCancelButton, &CAdvancedDlg::OnCancelButton),
    ui::MapCommand(kTransparentOn, &CAdvancedDlg::OnTransparentOn),
    ui::MapCommand(kDoublePrinting, &CAdvancedDlg::OnDoublePrinting),
    ui::MapCommand(kYellowBlackPrinting, &CAdvancedDlg::OnYellowBlack),
    ui::MapCommand(kCustomColorButton, &CAdvancedDlg::OnCustomColor),
    ui::MapMessage(ui::WM_HSCROLL, &CAdvancedDlg::OnHScroll),
    ui::MapMessage(ui::WM_DRAWITEM, &CAdvancedDlg::OnDrawItem),
    ui::MapMessage(ui::WM_MOUSEMOVE, &CAdvancedDlg::OnMouseMove),
    ui::MapMessage(ui::WM_PAINT, &CAdvancedDlg::OnPaint)};

CAdvancedDlg::CAdvancedDlg() : Dialog(AdvancedTemplate(), &kMessages) {}

// Clears the pointer only if it still names this object, so that a dialog that never got as far as
// OnInitDialog cannot unregister another one.
CAdvancedDlg::~CAdvancedDlg() {
  if (g_activeDialog == this) g_activeDialog = nullptr;
}

// Must run before DoModal, because OnInitDialog fills the controls from these fields.
void CAdvancedDlg::Load(const AdvancedSettings& block) {
  // One mode value becomes two flags, one for each check box. A mode other than 1 or 2 leaves both
  // clear.
  doublePrinting_ = block.printMode == 1;
  yellowBlackPrinting_ = block.printMode == 2;
  inkVolume_ = block.inkVolume;
  uniDirectional_ = block.uniDirectional != 0;
  multiPass_ = block.multiPass != 0;
  whiteEnabled_ = block.whiteEnabled;
  colorIndex_ = block.colorIndex;
  transparentRgb_ = block.transparentRgb;
  transparentOn_ = block.transparentOn != 0;
  // A block with 0 opens at slider position 31, which ShowTolerance displays as 30.
  tolerance_ = block.tolerance == 0 ? kDefaultTolerance : block.tolerance;
  chokeWidth_ = block.chokeWidth;
  customExists_ = block.customExists != 0;
  customRgb_ = customExists_ ? block.customRgb : 0;
}

// Works from the fields alone, so it can run after the dialog has closed. whiteEnabled is not
// written back.
void CAdvancedDlg::Store(AdvancedSettings& block) const {
  block.printMode = doublePrinting_ ? 1 : yellowBlackPrinting_ ? 2 : 0;
  block.inkVolume = inkVolume_;
  block.uniDirectional = uniDirectional_;
  block.multiPass = multiPass_;
  block.colorIndex = colorIndex_;
  // A chosen custom colour is the transparent colour whether or not the
  // list file was there; a list position names one of the file's colours;
  // without either the colour stays.
  const std::int32_t tableIndex = customExists_ ? colorIndex_ - 1 : colorIndex_;
  // With a custom colour the list is shifted by one: position 3 means colorTable_[2]. Position 0
  // gives -1 there, which the range test rejects, so the block's colour stays if the custom item
  // was not the confirmed selection.
  if (customSelected_)
    block.transparentRgb = customRgb_;
  else if (tableIndex >= 0 && static_cast<std::size_t>(tableIndex) < colorTable_.size())
    block.transparentRgb = colorTable_[static_cast<std::size_t>(tableIndex)].rgb;
  block.transparentOn = transparentOn_;
  block.tolerance = tolerance_;
  block.chokeWidth = chokeWidth_;
  block.customSelected = customSelected_;
  block.customExists = customExists_;
  block.customRgb = customExists_ ? customRgb_ : 0;
}

// Covers the check boxes only. Slider and list values are set in OnInitDialog and read back in
// OnAdvancedOk, so a new control of that kind needs both places.
void CAdvancedDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Check(kDoublePrinting, doublePrinting_);
  dx.Check(kYellowBlackPrinting, yellowBlackPrinting_);
  dx.Check(kUniDirectional, uniDirectional_);
  dx.Check(kTransparentOn, transparentOn_);
  dx.Check(kMultiPass, multiPass_);
}

// The order matters: the table is read before the list is filled from its size, and the sliders
// are placed before the tolerance text is taken from one of them.
bool CAdvancedDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetDialogTexts();
  colorTableRead_ = ReadColorTable(colorTable_) == kColorTableRead;
  FillColorList();
  customSelected_ = 0;
  ComputeHelpRects();
  currentHelp_ = -1;

  ui::Trackbar ink(Item(kInkVolumeSlider));
  ink.SetRange(0, 9);
  ink.SetPos(inkVolume_);
  ui::Trackbar choke(Item(kChokeSlider));
  choke.SetRange(0, 10);
  choke.SetPos(chokeWidth_);
  choke.SetPageSize(1);
  ui::Trackbar tolerance(Item(kToleranceSlider));
  // Positions run one above the displayed value: 1 to 51 stands for 0 to 50.
  tolerance.SetRange(1, 51);
  tolerance.SetPos(tolerance_);
  ShowTolerance();

  // The coarse rule comes first and the finer one then narrows the group left on. With white
  // enabled and no transparent colour, the first call enables the colour list and the second
  // disables it again; in reverse order it would end up enabled.
  EnableGroupsByInk();
  if (whiteEnabled_)
    EnableTransparentGroup();
  else
    EnableColorInkGroup();

  // Set before the list is subclassed, because ColorComboProc finds its dialog only through this
  // pointer.
  g_activeDialog = this;
  if (ui::Hwnd list = Item(kColorList)) oldComboProc_ = ui::SubclassWindow(list, &CAdvancedDlg::ColorComboProc);
  return true;
}

// A string that cannot be loaded leaves the control with its text from the template.
void CAdvancedDlg::SetDialogTexts() {
  SetLangText(hwnd(), 1025);
  constexpr std::pair<int, std::uint32_t> kTexts[] = {
      {kWhiteMaskTitle, 1015}, {kTransparentOn, 1016},     {kCustomColorButton, 1017},
      {kToleranceLabel, 1018}, {kChokeLabel, 1019},        {kColorInkTitle, 1020},
      {kInkVolumeLabel, 1021}, {kDoublePrinting, 1022},    {kYellowBlackPrinting, 1023},
      {kUniDirectional, 1024}, {kMultiPass, 1028},         {kOkButton, 1026},
      {kCancelButton, 1027}};
  for (const auto& [control, text] : kTexts) SetLangText(Item(control), text);
}

// The items carry no text or colour; DrawColorItem works out both from the item's position. With a
// custom colour and five table entries there are six items: 0 is the custom colour and 1 to 5 are
// entries 0 to 4.
void CAdvancedDlg::FillColorList() {
  ui::ComboBox list(Item(kColorList));
  const std::size_t items = colorTable_.size() + (customExists_ ? 1 : 0);
  for (std::size_t i = 0; i < items; ++i) list.AddData(0);
  list.Select(colorIndex_);
}

// The areas are taken relative to the window's top-left corner (its frame
// and caption included) and shifted up by more than they grow down; the
// mouse is tested against them in client coordinates.
void CAdvancedDlg::ComputeHelpRects() {
  const ui::Rect window = ui::GetWindowRect(hwnd());
  const auto rect = [&](int id) {
    const ui::Rect r = ui::GetWindowRect(Item(id));
    return ui::Rect{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top};
  };
  // Stretches a control's area left to the start of another control, so that a label and its
  // slider or list share one help text.
  const auto leftFrom = [&](int id, int from) {
    ui::Rect r = rect(id);
    r.left = rect(from).left;
    return r;
  };
  helpRects_[0] = rect(kWhiteMaskTitle);
  helpRects_[1] = leftFrom(kColorList, kTransparentOn);
  helpRects_[2] = rect(kCustomColorButton);
  helpRects_[3] = leftFrom(kToleranceSlider, kToleranceLabel);
  // The tolerance area also takes in the value box on the right and the scale above the slider.
  helpRects_[3].right = rect(kToleranceFrame).right;
  helpRects_[3].top = rect(kToleranceScaleFirst).top;
  helpRects_[4] = leftFrom(kChokeSlider, kChokeLabel);
  helpRects_[4].top = rect(kChokeScale[0]).top;
  helpRects_[5] = rect(kColorInkTitle);
  helpRects_[6] = leftFrom(kInkVolumeSlider, kInkVolumeLabel);
  helpRects_[7] = rect(1030);
  // The scale labels 1030 to 1039 form four areas: the first alone, then three runs of three, each
  // from the left edge of its first label to the right edge of its last.
  helpRects_[8] = leftFrom(1033, 1031);
  helpRects_[9] = leftFrom(1036, 1034);
  helpRects_[10] = leftFrom(1039, 1037);
  helpRects_[11] = rect(kDoublePrinting);
  helpRects_[12] = rect(kYellowBlackPrinting);
  helpRects_[13] = rect(kUniDirectional);
  helpRects_[14] = rect(kMultiPass);
  // For example, {10, 100, 60, 120} becomes {6, 64, 64, 92}: 4 wider on each side and 8 taller.
  // Neighbouring areas may overlap; OnMouseMove takes the lowest index.
  for (ui::Rect& r : helpRects_) r = {r.left - 4, r.top - 36, r.right + 4, r.bottom - 28};
}

// Exactly one side is on at a time. Multi-pass and uni-directional printing are in neither group
// and are not touched.
void CAdvancedDlg::EnableGroupsByInk() {
  for (int id : kColorInkGroup) EnableItem(id, whiteEnabled_ == 0);
  for (int id : kTransparentGroup) EnableItem(id, whiteEnabled_ != 0);
  for (int id : kWhiteMaskExtra) EnableItem(id, whiteEnabled_ != 0);
  for (int id : kChokeScale) EnableItem(id, whiteEnabled_ != 0);
}

// Ticking one mode disables the other's box, since printMode can hold only one of them. Double
// printing also locks the ink volume. whiteEnabled_ is not tested here, so call this only while
// the colour ink group is in use.
void CAdvancedDlg::EnableColorInkGroup() {
  for (int id : kInkVolumeGroup) EnableItem(id, !doublePrinting_);
  EnableItem(kDoublePrinting, !yellowBlackPrinting_);
  EnableItem(kYellowBlackPrinting, !doublePrinting_);
}

void CAdvancedDlg::EnableTransparentGroup() {
  for (int id : kTransparentGroup) EnableItem(id, transparentOn_ != 0);
}

// Reads the slider, not tolerance_, which stays at its old value until OK. Position 31 shows as
// 30.
void CAdvancedDlg::ShowTolerance() {
  SetItemText(kToleranceValue, Ascii(std::to_string(ui::Trackbar(Item(kToleranceSlider)).Pos() - 1)));
}

// Everything Store needs is copied into fields here, while the controls still exist; EndDialog
// comes last.
void CAdvancedDlg::OnAdvancedOk() {
  UpdateData(true);
  inkVolume_ = ui::Trackbar(Item(kInkVolumeSlider)).Pos();
  // A list without a selection keeps the position the block had.
  const int selection = ui::ComboBox(Item(kColorList)).Selection();
  if (selection >= 0) colorIndex_ = selection;
  // Item 0 is the custom colour only if one exists; otherwise it is the first table entry.
  customSelected_ = customExists_ && selection == 0;
  chokeWidth_ = ui::Trackbar(Item(kChokeSlider)).Pos();
  tolerance_ = ui::Trackbar(Item(kToleranceSlider)).Pos();
  EndDialog(ui::IDOK);
}

void CAdvancedDlg::OnCancelButton() { EndDialog(ui::IDCANCEL); }

void CAdvancedDlg::OnTransparentOn() {
  UpdateData(true);
  EnableTransparentGroup();
}

// Position 0 is full ink, the "10" of the scale. Clearing the box unlocks the slider but does not
// bring back its earlier position.
void CAdvancedDlg::OnDoublePrinting() {
  UpdateData(true);
  if (doublePrinting_) ui::Trackbar(Item(kInkVolumeSlider)).SetPos(0, true);
  EnableColorInkGroup();
}

void CAdvancedDlg::OnYellowBlack() {
  UpdateData(true);
  EnableColorInkGroup();
}

// Leaving the colour picker without a choice changes nothing. The block itself is not touched
// until Store runs after OK.
void CAdvancedDlg::OnCustomColor() {
  const auto chosen = ui::ChooseColor(ui::ColorRequest{hwnd(), 0, 0});
  if (!chosen) return;
  ui::ComboBox list(Item(kColorList));
  // Only the number of items has to grow, and only for the first custom colour. Once customExists_
  // is set, item 0 is drawn as the custom colour and every table entry moves down one place.
  if (!customExists_) list.AddData(0);
  customRgb_ = *chosen;
  customExists_ = 1;
  // Selected after the fields are set, so that any drawing this causes already finds the new
  // colour.
  list.Select(0);
}

// Scroll messages of the other sliders pass through, as only the tolerance has a value text to
// refresh.
ui::LResult CAdvancedDlg::OnHScroll(const ui::Message& message) {
  if (message.ControlHwnd() == Item(kToleranceSlider)) ShowTolerance();
  return Default(message);
}

ui::LResult CAdvancedDlg::OnDrawItem(const ui::Message& message) {
  const auto* item = reinterpret_cast<const ui::DrawItem*>(message.lParam);
  if (item && item->ctlId == static_cast<unsigned>(kColorList) && item->canvas) DrawColorItem(*item);
  return Default(message);
}

void CAdvancedDlg::DrawColorItem(const ui::DrawItem& item) const {
  ui::Canvas& canvas = *item.canvas;
  const ui::Rect& r = item.rcItem;
  const int w = r.right - r.left;
  if (item.itemState & ui::ODS_SELECTED) {
    // Inverts the window text colour and masks it to 24 bits: black 0x000000 becomes 0xFFFFFF.
    canvas.SetTextColor(~ui::GetSysColor(ui::COLOR_WINDOWTEXT) & 0xFFFFFF);
    canvas.SetBkColor(ui::GetSysColor(ui::COLOR_HIGHLIGHT));
    canvas.FillRect(r, ui::GetSysColor(ui::COLOR_HIGHLIGHT));
  } else {
    canvas.SetTextColor(ui::GetSysColor(ui::COLOR_WINDOWTEXT));
    canvas.SetBkColor(ui::GetSysColor(ui::COLOR_WINDOW));
    canvas.FillRect(r, ui::GetSysColor(ui::COLOR_WINDOW));
  }
  if (item.itemState & ui::ODS_FOCUS) canvas.DrawFocusRect(r);
  // A negative item means there is no entry to draw; background and focus frame are already done.
  if (item.itemId < 0) return;

  std::uint32_t color = 0;
  std::u16string label;
  if (customExists_ && item.itemId == 0) {
    color = customRgb_;
    char text[64];
    std::snprintf(text, sizeof text, "Custom (%d,%d,%d)", ui::RedOf(color), ui::GreenOf(color), ui::BlueOf(color));
    label = Ascii(text);
  } else {
    // Cannot wrap below zero: with a custom colour, item 0 was handled above, so item 1 gives
    // entry 0.
    const std::size_t index = static_cast<std::size_t>(item.itemId) - (customExists_ ? 1 : 0);
    if (index >= colorTable_.size()) return;
    color = colorTable_[index].rgb;
    label = platform::SystemAnsiToWide(colorTable_[index].label);
  }
  // Overwrites the entry's own colour too, so a disabled list shows its swatches in the same grey
  // as its text.
  if (item.itemState & ui::ODS_DISABLED) {
    color = ui::GetSysColor(ui::COLOR_INACTIVECAPTIONTEXT);
    canvas.SetTextColor(color);
  }
  canvas.SetBkMode(ui::BkMode::Transparent);
  canvas.TextOut({r.left + w / 7 + 4, r.top + 3}, label);
  const ui::Rect swatch{r.left + 2, r.top + 3, w / 7, r.bottom - 3};
  canvas.FillRect(swatch, color);
  canvas.FrameRect(swatch, kSwatchFrame);
}

// Skips the reload while the mouse stays in one area. currentHelp_ starts at -1, so the first area
// entered always sets the text.
void CAdvancedDlg::ShowHelp(int area, std::uint32_t stringId) {
  if (area == currentHelp_) return;
  SetLangText(Item(kHelpText), stringId);
  currentHelp_ = area;
}

// The first matching area wins, edges included. Outside all areas the last help text stays.
ui::LResult CAdvancedDlg::OnMouseMove(const ui::Message& message) {
  const ui::Point p = message.MousePoint();
  for (int i = 0; i < kHelpAreaCount; ++i) {
    const ui::Rect& r = helpRects_[static_cast<std::size_t>(i)];
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) {
      ShowHelp(i, kHelpStrings[i]);
      break;
    }
  }
  SetItemText(kMousePosition, Ascii("X = " + std::to_string(p.x) + "\nY = " + std::to_string(p.y)));
  return Default(message);
}

// Mouse moves over the list go to the list's own window and not to the dialog, so its help is
// triggered here. All messages then continue to the list's previous procedure.
ui::LResult CAdvancedDlg::ColorComboProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam) {
  CAdvancedDlg* dialog = g_activeDialog;
  if (!dialog) return ui::DefWindowProc(hwnd, message, wParam, lParam);
  if (message == ui::WM_MOUSEMOVE) dialog->ShowHelp(kColorListHelp, kHelpStrings[kColorListHelp]);
  return ui::CallWindowProc(dialog->oldComboProc_, hwnd, message, wParam, lParam);
}

ui::LResult CAdvancedDlg::OnPaint(const ui::Message&) {
  ui::PaintScope paint(hwnd());
  ui::Canvas& canvas = paint.canvas();
  const int width = ui::GetWindowRect(hwnd()).width();
  // The separators span nine tenths of the window width, moved 5 to the left: a width of 500 gives
  // a = 450 and b = 25, so a line from 20 to 470.
  const int a = width * 9 / 10;
  const int b = (width - a) / 2;
  const auto rect = [this](int id) { return ui::ScreenToClient(hwnd(), ui::GetWindowRect(Item(id))); };
  constexpr std::pair<int, int> kPairs[] = {{kChokeLabel, kColorInkTitle}, {kYellowBlackPrinting, kMultiPass}};
  for (const auto& [upper, lower] : kPairs) {
    // Halfway between the two controls: a bottom of 100 and a top of 120 give 110. The white line
    // one pixel below the shadow line makes it look engraved.
    const int y = (rect(upper).bottom + rect(lower).top) / 2;
    canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNSHADOW), 1});
    canvas.Line({b - 5, y}, {a + b - 5, y});
    canvas.SetPen(ui::Pen{ui::Rgb(255, 255, 255), 1});
    canvas.Line({b - 5, y + 1}, {a + b - 5, y + 1});
  }
  return 0;
}

}  // namespace advanced
