// The main setting page: its dialog procedure and every rule of its controls.
#include "page/main_page.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "driver_common/platen_table.h"
#include "k315adui.h"
#include "language/ui_language.h"
#include "page/main_page_template.h"
#include "page/setting_coding.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "sheet/sheet_session.h"

namespace ui_plugin {
namespace {

using namespace platform;
namespace ui = platform::ui;

// Runs the main setting page. WM_INITDIALOG fetches the sheet's parameters, and
// InitMainSettingPage creates g_state and fills the controls from the PrivateDevmode; later
// messages keep dependent controls in step. The user's edits to the controls stay in the window,
// and those of the advanced dialog in g_state, until ApplyMainSettingPage writes them back. It
// does so only while g_state exists and belongs to the same window, which ends with WM_DESTROY.
constexpr std::size_t kCommentChars = 17;
// Also the threshold for the highlight slider, which is usable only from this mask position
// upwards.
constexpr int kDefaultMask = 3;
constexpr int kDefaultColorStep = 5;
constexpr std::int32_t kDefaultTolerance = 31;
constexpr std::int32_t kDefaultChoke = 2;
constexpr std::uint32_t kMissingFilesString = 200;
constexpr char16_t kMessageCaption[] = u"PX-315";
// This area's rectangle is empty, but ComputeHotRects grows it to -6..6 in both directions, so
// without the skip it would catch the pointer in the page's top left corner.
constexpr int kNeverMatchedArea = 18;

// The page of this process: one main page at a time.
struct MainPageState {
  // Borrowed from the property sheet and not freed here, so it must stay valid for as long as the
  // page does.
  const OEMUIPSPARAM* sheetParams = nullptr;
  // Index of the area whose help is showing, kept so that moving within one area does not load the
  // text again.
  int currentHelp = kNoHelp;
  std::array<ui::Rect, kHotRectCount> helpRects{};
  bool jobCommentLocked = false;
  ui::Hwnd pageWindow;
  // Working copy: the advanced dialog and the default button change this, and the devmode sees it
  // only on apply.
  AdvancedSettings advanced{};
};
std::unique_ptr<MainPageState> g_state;
// Lives outside g_state, so it stays set even if the page is destroyed while the dialog runs.
bool g_advancedOpen = false;

// The controls' texts: (control, string).
constexpr std::pair<int, std::uint32_t> kPageTexts[] = {
    {kColorMatching, 4}, {1127, 2},        {1128, 3},         {1164, 383}, {kColorWhite, 384},
    {kWhiteOnly, 385},   {kColorOnly, 386}, {kBlackInk, 387}, {1095, 388}, {1170, 389},
    {1171, 390},         {1137, 23},        {1126, 22},       {1103, 5},   {kAdvancedButton, 28},
    {kDefaultButton, 11}};

// Controls that are enabled and disabled as one. The highlight slider is left out because it
// depends on the mask slider as well.
constexpr int kWhiteVolumeGroup[] = {1095, 1170, 1109, 1113, 1114, 1115, 1116, kMaskSlider, 1171, 1117, 1118, 1119, 1120};

driver::PrivateDevmode* PartOf(const OEMUIPSPARAM* params) {
  return params ? static_cast<driver::PrivateDevmode*>(params->pOEMDM) : nullptr;
}

bool Checked(ui::Hwnd page, int id) { return ui::IsDlgButtonChecked(page, id) == 1; }
ui::Trackbar Slider(ui::Hwnd page, int id) { return ui::Trackbar(ui::GetDlgItem(page, id)); }

std::u16string Number(int value) {
  // Digits and the minus sign are ASCII, so widening character by character is exact.
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

void SetColorStepTrackbar(ui::Hwnd page, int slider, int value, std::int32_t stored, bool colorMatchingOff) {
  const int position = DecodeColorStep(stored, colorMatchingOff);
  ui::Trackbar bar = Slider(page, slider);
  // The range goes first, because a trackbar clamps a new position to the range in force.
  bar.SetRange(0, 40, true);
  bar.SetPos(position, true);
  ui::SetDlgItemText(page, value, Number(position));
}
void SetSaturationTrackbar(ui::Hwnd page, std::int32_t stored, bool colorMatchingOff) {
  SetColorStepTrackbar(page, kSaturationSlider, kSaturationValue, stored, colorMatchingOff);
}
void SetContrastTrackbar(ui::Hwnd page, std::int32_t stored, bool colorMatchingOff) {
  SetColorStepTrackbar(page, kContrastSlider, kContrastValue, stored, colorMatchingOff);
}

// Works from the controls' present state alone, so it can be called after any change, but only
// once the new values have been set.
void UpdateEnableStates(ui::Hwnd page) {
  const bool colorOnly = Checked(page, kColorOnly);
  const bool whiteOnly = Checked(page, kWhiteOnly);
  ui::EnableWindow(ui::GetDlgItem(page, kBlackInk), !colorOnly && !whiteOnly);
  for (int id : kWhiteVolumeGroup) ui::EnableWindow(ui::GetDlgItem(page, id), !colorOnly);
  // With white in use, mask position 2 disables the highlight slider and 3 enables it.
  ui::EnableWindow(ui::GetDlgItem(page, kHighlightSlider),
                   !colorOnly && Slider(page, kMaskSlider).Pos() >= kDefaultMask);
}

ui::Rect PageRect(ui::Hwnd page, int id) {
  const ui::Rect origin = ui::GetWindowRect(page);
  return ui::GetWindowRect(ui::GetDlgItem(page, id)).Offset(-origin.left, -origin.top);
}

// Builds the help areas in page coordinates. An entry's place in the array is its identity:
// ShowHotRectHelp and HelpString use the same index, so inserting or reordering entries shifts the
// help texts.
void ComputeHotRects(MainPageState& state) {
  const ui::Hwnd page = state.pageWindow;
  const auto rect = [page](int id) { return PageRect(page, id); };
  // Stretches a control's area leftwards over its label: a control at 120..300 whose label starts
  // at 20 gives 20..300.
  const auto leftFrom = [&](int id, int from) {
    ui::Rect r = rect(id);
    r.left = rect(from).left;
    return r;
  };
  // Starts the area where its left neighbour ends, so that a row of controls is covered without
  // gaps.
  const auto leftAtRightOf = [&](int id, int from) {
    ui::Rect r = rect(id);
    r.left = rect(from).right;
    return r;
  };
  const auto rightFrom = [&](int id, int from) {
    ui::Rect r = rect(id);
    r.right = rect(from).right;
    return r;
  };
  auto& a = state.helpRects;
  a = {leftFrom(kJobComment, 1127), leftFrom(kPlatenList, 1128), rect(1164), rect(kColorWhite), rect(kWhiteOnly),
       rect(kColorOnly), leftFrom(kMaskSlider, 1170), leftFrom(1113, 1109), rect(1114), rect(1115), rect(1116),
       leftFrom(kHighlightSlider, 1171), rect(1117), rect(1118), rect(1119), rect(1120), rect(kBlackInk),
       rect(1095), ui::Rect{}, rect(1137), rightFrom(1126, 1132), rightFrom(1103, 1135), rect(1108),
       leftAtRightOf(1071, 1108), leftAtRightOf(1110, 1071), leftAtRightOf(1111, 1110), leftAtRightOf(1112, 1111),
       rect(kAdvancedButton), rect(kDefaultButton), rect(kColorMatching)};
  // The margin of 6 makes close neighbours overlap; the search settles that in favour of the lower
  // index.
  for (ui::Rect& r : a) r = {r.left - 6, r.top - 6, r.right + 6, r.bottom + 6};
}

// Area 0 gives string 354 and area 28 gives 382; the last area, 29, falls outside the run and has
// string 6.
std::uint32_t HelpString(int area) { return area == 29 ? 6 : static_cast<std::uint32_t>(354 + area); }

void ShowHotRectHelp(ui::Hwnd page, ui::LParam lParam) {
  const ui::Point p = ui::PointFromParam(lParam);
  if (g_state) {
    MainPageState& state = *g_state;
    for (int i = 0; i < kHotRectCount; ++i) {
      if (i == kNeverMatchedArea) continue;
      const ui::Rect& r = state.helpRects[static_cast<std::size_t>(i)];
      // All four edges count as inside.
      if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom) continue;
      if (i != state.currentHelp) {
        const auto* part = PartOf(state.sheetParams);
        SetWindowLangText(ui::GetDlgItem(page, kHelpText), HelpString(i),
                          part ? static_cast<unsigned>(part->uiLanguage) : 1033u);
        // Set even if the string was missing, so a failed load is not repeated until another area
        // has been visited. Outside all areas nothing is reset and the last help stays on show.
        state.currentHelp = i;
      }
      break;
    }
  }
  // The position is written on each move, even when the page was never set up.
  const std::string where = "X = " + std::to_string(p.x) + "\nY = " + std::to_string(p.y);
  ui::SetDlgItemText(page, kMousePosition, std::u16string(where.begin(), where.end()));
}

void DrawEtchedLine(ui::Canvas& canvas, ui::Hwnd page, int control, int yOffset, int xOffset) {
  const int width = ui::GetWindowRect(page).width();
  const int y = PageRect(page, control).top + yOffset;
  // For a page 400 wide and no offset the line runs from 20 - 5 = 15 to 380 - 5 = 375; an offset
  // of 130 moves only the start, to 145.
  const int x0 = width / 20 + xOffset - 5;
  const int x1 = width * 19 / 20 - 5;
  canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNSHADOW), 1});
  canvas.Line({x0, y}, {x1, y});
  // The white line one pixel below the shadow line is what makes it look engraved.
  canvas.SetPen(ui::Pen{ui::Rgb(255, 255, 255), 1});
  canvas.Line({x0, y + 1}, {x1, y + 1});
}

void DrawMainPageLines(ui::Hwnd page) {
  ui::WindowCanvas window(page);
  // Each entry is control, vertical offset from the control's top, and extra indent on the left.
  for (const auto& [control, y, x] : {std::array{int{kColorMatching}, 30, 0}, std::array{1128, 30, 0},
                                      std::array{1171, 30, 0}, std::array{int{kColorOnly}, 25, 130}})
    DrawEtchedLine(window.canvas(), page, control, y, x);
}

// The platen names of "K315.vlpi" beside the plug-in, in file order: 0, -5 or -6.
int LoadPlatenNames(std::vector<std::u16string>& names) {
  // Emptied first, so that a failure leaves no names from an earlier load.
  names.clear();
  const auto file = driver::ReadPlatenTable(kModuleName);
  if (!file) return driver::kPlatenTableUnusable;
  driver::PlatenTable table;
  const int code = driver::ParsePlatenTable(*file, table);
  if (code != 0) return code;
  for (const driver::PlatenEntry& entry : table.entries) names.push_back(SystemAnsiToWide(entry.name));
  return 0;
}

void ReadAdvanced(AdvancedSettings& a, const driver::PrivateDevmode& part) {
  // Starting from defaults matters for whiteEnabled, which the devmode does not supply;
  // OpenAdvancedDialog sets it before each use.
  a = AdvancedSettings{};
  a.printMode = part.printMode;
  a.inkVolume = part.inkVolume;
  a.uniDirectional = part.uniDirectional;
  a.multiPass = part.multiPass;
  a.colorIndex = part.colorIndex;
  a.transparentRgb = part.transparentRgb;
  a.transparentOn = part.transparentOn;
  a.tolerance = part.tolerance;
  a.chokeWidth = part.chokeWidth;
  a.customSelected = part.customSelected;
  a.customExists = part.customExists;
  a.customRgb = part.customRgb;
}

void InitMainSettingPage(ui::Hwnd page, const OEMUIPSPARAM& params) {
  driver::PrivateDevmode* part = PartOf(&params);
  // Without a private devmode no state is created for this window, and ApplyMainSettingPage will
  // then write nothing.
  if (!part) return;
  g_state = std::make_unique<MainPageState>();
  MainPageState& state = *g_state;
  state.sheetParams = &params;
  state.pageWindow = page;
  state.currentHelp = kNoHelp;
  ComputeHotRects(state);
  state.jobCommentLocked = part->uiFlags & 1u;
  const unsigned language = static_cast<unsigned>(part->uiLanguage);

  for (const auto& [control, text] : kPageTexts) SetWindowLangText(ui::GetDlgItem(page, control), text, language);

  // The platen is taken from the sheet's form item on each opening, not from the stored index;
  // without a session or such an item it is the first one.
  part->platenIndex = 0;
  if (const SheetSession* session = FindSession(part); session && session->commonParam) {
    const OEMCUIPPARAM& common = *session->commonParam;
    for (std::uint32_t i = 0; common.pDrvOptItems && i < common.cDrvOptItems; ++i)
      if (common.pDrvOptItems[i].DMPubID == DMPUB_FORMNAME) part->platenIndex = common.pDrvOptItems[i].Sel;
  }

  std::vector<std::u16string> platens;
  const int platenResult = LoadPlatenNames(platens);
  // The list is filled and a selection made only if the table could be read; otherwise the control
  // is left as it was.
  if (platenResult == 0) {
    ui::ComboBox list(ui::GetDlgItem(page, kPlatenList));
    list.Reset();
    for (std::size_t i = 0; i < platens.size(); ++i)
      list.Insert(static_cast<int>(i), std::u16string_view(platens[i]).substr(0, 32));
    list.Select(part->platenIndex);
  }

  if (state.jobCommentLocked) {
    ui::EnableWindow(ui::GetDlgItem(page, kJobComment), false);
  } else {
    ui::Edit(ui::GetDlgItem(page, kJobComment)).SetLimit(static_cast<int>(kCommentChars));
    // Bounded by the array's end, so a stored comment that fills the field without a terminator is
    // still read correctly.
    const std::u16string_view stored(part->jobComment,
                                     std::find(std::begin(part->jobComment), std::end(part->jobComment), u'\0'));
    ui::SetDlgItemText(page, kJobComment, stored.substr(0, kCommentChars));
  }

  // Must come before ReadAdvanced below, which copies the ink volume into the working settings.
  if (part->printMode == 1) part->inkVolume = 0;
  // If both flags are stored as set, colour only wins; if neither is, colour and white is chosen.
  ui::CheckDlgButton(page, part->colorOnly ? kColorOnly : part->whiteOnly ? kWhiteOnly : kColorWhite, 1);
  ui::CheckDlgButton(page, kBlackInk, part->noBlackInk == 0);
  ui::CheckDlgButton(page, kColorMatching, part->colorMatchingOff == 0);

  // The slider runs from 1 to 5, so a stored 0 cannot be a position and is taken as not yet set.
  if (part->maskLevel == 0) part->maskLevel = kDefaultMask;
  Slider(page, kMaskSlider).SetRange(1, 5, true);
  Slider(page, kMaskSlider).SetPos(part->maskLevel);
  Slider(page, kHighlightSlider).SetRange(0, 3);
  Slider(page, kHighlightSlider).SetPos(DecodeHighlight(part->highlight));
  SetSaturationTrackbar(page, part->saturation, part->colorMatchingOff != 0);
  SetContrastTrackbar(page, part->contrast, part->colorMatchingOff != 0);

  ReadAdvanced(state.advanced, *part);

  // Shown only now because a message box dispatches messages while it waits; the state and the
  // control values are already in place by then.
  if (platenResult == driver::kPlatenTableUnusable)
    ui::MessageBox({}, UiString(kMissingFilesString, language), kMessageCaption, ui::MB_SYSTEMMODAL | ui::MB_ICONERROR);
  UpdateEnableStates(page);
}

void OnMainPageInitDialog(ui::Hwnd page, ui::LParam lParam) {
  const ui::Hwnd sheet = ui::GetParent(page);
  const auto exStyle = ui::GetWindowLongPtr(sheet, ui::GWL_EXSTYLE);
  ui::SetWindowLongPtr(sheet, ui::GWL_EXSTYLE, exStyle & ~static_cast<ui::LParam>(ui::WS_EX_CONTEXTHELP));
  // Nothing is moved or resized: SWP_FRAMECHANGED makes the window recompute its frame, without
  // which the style change might not show.
  ui::SetWindowPos(sheet, {}, 0, 0, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_FRAMECHANGED);

  const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
  if (!sheetPage) return;
  // The PSPINFO follows directly behind the page structure. The offset is the structure's own
  // dwSize, since its real length may differ from the sizeof known here.
  const auto* info = reinterpret_cast<const PSPINFO*>(reinterpret_cast<const std::uint8_t*>(sheetPage) +
                                                      sheetPage->dwSize);
  if (!info->pfnComPropSheet) return;
  OEMUIPSPARAM* params = nullptr;
  // The block carries the address of the local pointer, which the call below fills with the
  // address of the sheet's parameters.
  CPSUI_DATABLOCK block{sizeof params, &params};
  info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_QUERY_DATABLOCK, reinterpret_cast<std::intptr_t>(&block), 1);
  // A structure of another size is not interpreted; the page then stays without state.
  if (params && params->cbSize == sizeof(OEMUIPSPARAM)) InitMainSettingPage(page, *params);
}

// Changes only the controls and the working settings; the devmode keeps its old values until the
// page is applied.
void ResetMainSettingPage(ui::Hwnd page) {
  ui::ComboBox(ui::GetDlgItem(page, kPlatenList)).Select(0);
  ui::SetDlgItemText(page, kJobComment, u"");
  ui::CheckRadioButton(page, kWhiteOnly, kColorOnly, kColorWhite);
  ui::CheckDlgButton(page, kBlackInk, 1);
  ui::CheckDlgButton(page, kColorMatching, 1);
  Slider(page, kMaskSlider).SetPos(kDefaultMask, true);
  Slider(page, kHighlightSlider).SetPos(0, true);
  // False, because colour matching has just been switched on above and the stored step is decoded
  // by that setting.
  SetSaturationTrackbar(page, 0, false);
  SetContrastTrackbar(page, 0, false);
  if (g_state) {
    AdvancedSettings& a = g_state->advanced;
    // Tells which radio button was last in force, not a user's choice, so it survives the reset.
    // Tolerance and choke width need explicit values because their defaults here are set apart
    // from the structure's own.
    const std::int32_t whiteEnabled = a.whiteEnabled;
    a = AdvancedSettings{};
    a.whiteEnabled = whiteEnabled;
    a.tolerance = kDefaultTolerance;
    a.chokeWidth = kDefaultChoke;
  }
  UpdateEnableStates(page);
}

void OnDefaultButton(ui::Hwnd page) {
  // Holding left Shift and Ctrl while clicking opens the engineering dialog instead of resetting.
  // The 0x8000 bit of GetKeyState means the key is down.
  if ((ui::GetKeyState(ui::VK_LSHIFT) & 0x8000) && (ui::GetKeyState(ui::VK_CONTROL) & 0x8000)) {
    driver::PrivateDevmode* part = g_state ? PartOf(g_state->sheetParams) : nullptr;
    if (!part || part->size != driver::kPrivateDevmodeSize) return;
    part->engineering.size = driver::kEngineeringBlockSize;
    // The engineering library comes from the system folder only, never
    // from a search that the current folder could answer.
    LoadedLibrary library = LoadLibraryFromKnownFolder(KnownFolder::System, kEngineeringLibrary);
    using DebugDialogFn = void (*)(driver::EngineeringBlock*);
    // The dialog receives the devmode's own block, not a copy, so its changes take effect without
    // an apply.
    if (auto dialog = library.FindExportAs<DebugDialogFn>("_KQVLDebugDlg@4")) dialog(&part->engineering);
    return;
  }
  ResetMainSettingPage(page);
}

void OpenAdvancedDialog(ui::Hwnd page) {
  if (!g_state || g_advancedOpen) return;
  // Remembered to find out after the dialog whether the same state is still there, since messages
  // are handled while it is open.
  MainPageState* state = g_state.get();
  state->advanced.whiteEnabled = Checked(page, kColorOnly) ? 0 : 1;
  LoadedLibrary library = LoadLibraryBeside(kModuleName, kAdvancedLibrary);
  const auto dialog = library.FindExportAs<AdvancedDlgFn>("AdvancedDlg");
  if (!dialog) return;
  const auto* part = PartOf(state->sheetParams);
  // The dialog has no owner: the sheet waits disabled until it ends, so
  // that it can neither be closed under the dialog nor open a second one.
  const ui::Hwnd sheet = ui::GetParent(page);
  // EnableWindow returns whether the window was disabled before. A sheet that already was stays so
  // afterwards, because the dialog must not undo someone else's lock.
  const bool sheetWasDisabled = ui::EnableWindow(sheet, false);
  g_advancedOpen = true;
  // The dialog edits a local copy, so it never writes into a state that WM_DESTROY may have freed
  // meanwhile.
  AdvancedSettings block = state->advanced;
  dialog(&block, part ? static_cast<std::uint32_t>(part->uiLanguage) : 1033u);
  g_advancedOpen = false;
  if (!sheetWasDisabled) ui::EnableWindow(sheet, true);
  // If the page went away during the dialog, its result is dropped.
  if (g_state.get() == state) state->advanced = block;
}

void OnCommand(ui::Hwnd page, int id) {
  switch (id) {
    case kDefaultButton:
      OnDefaultButton(page);
      break;
    case kAdvancedButton:
      OpenAdvancedDialog(page);
      break;
    case kBlackInk:
      // The mask goes back to 3 before the enable states are worked out, so the highlight slider
      // is judged by the new position.
      Slider(page, kMaskSlider).SetPos(kDefaultMask, true);
      UpdateEnableStates(page);
      break;
    case kWhiteOnly:
    case kColorWhite:
    case kColorOnly:
      UpdateEnableStates(page);
      break;
    case kColorMatching: {
      const bool on = Checked(page, kColorMatching);
      // Step 0 is decoded anew for the new mode, so toggling colour matching discards the user's
      // saturation and contrast.
      SetSaturationTrackbar(page, 0, !on);
      SetContrastTrackbar(page, 0, !on);
      break;
    }
    default:
      break;
  }
}

void OnHScroll(ui::Hwnd page, ui::Hwnd control) {
  if (control == ui::GetDlgItem(page, kSaturationSlider)) {
    ui::SetDlgItemText(page, kSaturationValue, Number(Slider(page, kSaturationSlider).Pos()));
  } else if (control == ui::GetDlgItem(page, kContrastSlider)) {
    ui::SetDlgItemText(page, kContrastValue, Number(Slider(page, kContrastSlider).Pos()));
  } else if (control == ui::GetDlgItem(page, kMaskSlider)) {
    UpdateEnableStates(page);
    // Below 3 the highlight slider has just been disabled, so its value is cleared too; a mask of
    // 2 can never be applied with a highlight left over.
    if (Slider(page, kMaskSlider).Pos() < kDefaultMask) Slider(page, kHighlightSlider).SetPos(0, true);
  }
}

}  // namespace

std::intptr_t MainSettingDlgProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam) {
  switch (message) {
    case ui::WM_INITDIALOG:
      OnMainPageInitDialog(hwnd, lParam);
      return 1;
    case ui::WM_COMMAND:
      // A high word of 0 is a button click; other notifications, such as those of the edit field,
      // carry a code there and are ignored.
      if (ui::HiWord(wParam) == 0) OnCommand(hwnd, static_cast<int>(ui::LoWord(wParam)));
      return 1;
    case ui::WM_HSCROLL:
      OnHScroll(hwnd, ui::ParamHwnd(lParam));
      return 0;
    case ui::WM_PAINT:
    case ui::WM_ACTIVATEAPP:
    case ui::WM_CTLCOLORSTATIC:
      // Returning 0 leaves these messages to the dialog manager's own handling, which still has to
      // take place.
      DrawMainPageLines(hwnd);
      return 0;
    case ui::WM_MOUSEMOVE:
      ShowHotRectHelp(hwnd, lParam);
      return 0;
    case ui::WM_DESTROY:
      if (g_state) {
        g_state.reset();
        ui::SetWindowLongPtr(hwnd, ui::GWLP_USERDATA, 0);
      }
      return 0;
    default:
      return 0;
  }
}

std::intptr_t ApplyMainSettingPage(const OEMUIPSPARAM&, driver::PrivateDevmode& part, ui::Hwnd page) {
  // A page that was never set up holds only its template's values: they
  // are not the user's, and nothing is written.
  if (!g_state || g_state->pageWindow != page) return CPSUICB_ACTION_ITEMS_APPLIED;
  // Has to be stored first, because the two encodings below depend on it.
  part.colorMatchingOff = !Checked(page, kColorMatching);
  part.saturation = EncodeColorStep(Slider(page, kSaturationSlider).Pos(), part.colorMatchingOff != 0);
  part.contrast = EncodeColorStep(Slider(page, kContrastSlider).Pos(), part.colorMatchingOff != 0);
  const std::u16string comment = ui::GetDlgItemText(page, kJobComment).substr(0, kCommentChars);
  // The whole field is cleared, so a shorter comment leaves no tail of the previous one behind.
  std::fill(std::begin(part.jobComment), std::end(part.jobComment), u'\0');
  std::copy(comment.begin(), comment.end(), part.jobComment);
  // Both are cleared first so that at most one ends up set; colour with white is stored as both
  // being 0.
  part.colorOnly = 0;
  part.whiteOnly = 0;
  if (Checked(page, kColorOnly))
    part.colorOnly = 1;
  else if (Checked(page, kWhiteOnly))
    part.whiteOnly = 1;
  part.noBlackInk = !Checked(page, kBlackInk);
  part.maskLevel = Slider(page, kMaskSlider).Pos();
  part.highlight = EncodeHighlight(Slider(page, kHighlightSlider).Pos());
  part.reserved112 = 0;
  // whiteEnabled is not stored, as it is derived from the radio buttons each time the advanced
  // dialog opens.
  const AdvancedSettings& a = g_state->advanced;
  part.printMode = a.printMode;
  part.inkVolume = a.inkVolume;
  part.uniDirectional = a.uniDirectional;
  part.multiPass = a.multiPass;
  part.colorIndex = a.colorIndex;
  part.customSelected = a.customSelected;
  part.customExists = a.customExists;
  part.customRgb = a.customRgb;
  part.transparentRgb = a.transparentRgb;
  part.transparentOn = a.transparentOn;
  part.tolerance = a.tolerance;
  part.chokeWidth = a.chokeWidth;
  return CPSUICB_ACTION_ITEMS_APPLIED;
}

}  // namespace ui_plugin
