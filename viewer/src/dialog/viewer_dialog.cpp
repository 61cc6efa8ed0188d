// CViewerDlg: initialization, loading, the settings panel and the handlers.
#include "viewer/viewer_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/time/clock.h"
#include "platform/machine/machine_facts.h"
#include "platform/process/process_arguments.h"
#include "platform/modules/string_tables.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dropped_files.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window.h"
#include "viewer/about_dialog.h"
#include "viewer/lang_window.h"
#include "viewer/printer_sender.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_strings.h"
#include "viewer/vlp_codes.h"
#include "viewer_layout.h"
#include "viewer_painting.h"
#include "viewer_templates.h"

namespace viewer {

namespace ui = platform::ui;

namespace {

// The fields of the settings panel, in the order of the dialog's texts.
constexpr int kInfoFields[] = {kIdJobNameField,     kIdDateField,         kIdCommentField,     kIdPrintField,
                               kIdPlatenField,      kIdVividField,        kIdMediaField,       kIdInkVolumeField,
                               kIdInkField,         kIdDoublePrintField,  kIdYellowBlackField, kIdSaturationField,
                               kIdInkSetField,      kIdBlackInkField,     kIdMaskField,        kIdHighlightField,
                               kIdInkWhiteField,    kIdUniDirectionField, kIdChokeField,       kIdMultiPassField,
                               kIdColorMatchingField};

// Controls that get their text from the string table at initialization.
struct ControlText {
  int id;
  int stringId;
};
// InitTexts applies these once. Several are overwritten later: ApplyLayout sets the vivid, ink and
// media labels by job kind, the Send button also serves as a status line, and Browse becomes Save
// in preview mode.
constexpr ControlText kControlTexts[] = {
    {kIdColorMatchingLabel, kStrColorMatching}, {kIdJobNameLabel, kStrJobName},
    {kIdDateLabel, kStrDate},                   {kIdCommentLabel, kStrJobComment},
    {kIdPlatenLabel, kStrPlatenSize},           {kIdMediaLabel, kStrMediaColor},
    {kIdVividLabel, kStrVividProcessing},       {kIdSaturationLabel, kStrSaturation},
    {kIdInkSetLabel, kStrInkSet},               {kIdBlackInkLabel, kStrBlackInk},
    {kIdMaskLabel, kStrMask},                   {kIdHighlightLabel, kStrHighlight},
    {kIdChokeLabel, kStrChokeWidth},            {kIdDoublePrintLabel, kStrDoublePrinting},
    {kIdInkVolumeLabel, kStrInkVolume},         {kIdYellowBlackLabel, kStrYellowBlack},
    {kIdMultiPassLabel, kStrMultiPass},         {kIdUniDirectionLabel, kStrUniDirection},
    {kIdInkLabel, kStrInk},                     {kIdInkWhiteLabel, kStrInkWhite},
    {kIdPrintLabel, kStrPrint},                 {kIdSend, kStrSendToPrinter},
    {kIdBrowse, kStrBrowse},                    {ui::IDCANCEL, kStrClose},
    {kIdSaveToFile, kStrSaveToFile},            {kIdBackgroundLabel, kStrBackgroundColor},
    {kIdChange, kStrChange},                    {kIdShowWhite, kStrShowWhite},
    {kIdShowHighlight, kStrShowHighlight},
};

// A radio's position here is the plane number LoadPrintFile hands to the file: C is 0, M 1, Y 2, K
// 3. The message map and CheckRadioButton treat the same ids as one range from C to K.
constexpr int kPlaneRadios[] = {kIdPlaneC, kIdPlaneM, kIdPlaneY, kIdPlaneK};

// The dialog's icon: a platen with the four inks, 16 x 16.
ui::Image ViewerIconImage() {
  constexpr int kSize = 16;
  const ui::ColorRef inks[] = {ui::Rgb(0, 174, 239), ui::Rgb(236, 0, 140), ui::Rgb(255, 242, 0), ui::Rgb(35, 31, 32)};
  ui::Image image;
  image.width = image.height = kSize;
  image.pixels.assign(kSize * kSize, ui::Rgb(255, 255, 255));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      ui::ColorRef& pixel = image.pixels[static_cast<std::size_t>(y * kSize + x)];
      // The grey border wins over the ink block. Inside, the ten columns 3 to 12 share four inks
      // by integer division: x = 3 to 5 give ink 0, 6 and 7 ink 1, 8 to 10 ink 2, 11 and 12 ink 3.
      if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) pixel = ui::Rgb(90, 90, 90);
      else if (y >= 4 && y < 12 && x >= 3 && x < 13) pixel = inks[(x - 3) * 4 / 10];
    }
  return image;
}

// Paths are the bytes of the platform's paths (UTF-8); shown as text.
std::u16string PathText(const std::string& path) {
  // Bytes that do not convert as UTF-8 are taken in the system code page instead, so a path still
  // gives some text to show.
  if (auto wide = platform::Utf8ToUtf16(path)) return *wide;
  return platform::SystemAnsiToWide(path);
}

// The way back from PathText, for names that come from the file dialog or a drop: UTF-8 first, the
// system code page when that conversion gives nothing.
std::string PathBytes(const std::u16string& path) {
  if (auto narrow = platform::Utf16ToUtf8(path)) return *narrow;
  return platform::WideToSystemAnsi(path);
}

}  // namespace

// The range entry sends the four plane radios to one handler. OnPlane ignores the id it gets,
// because LoadPrintFile finds the plane by asking the radios themselves.
const ui::MessageMap CViewerDlg::kMessages = {
    ui::MapMessage(ui::WM_SYSCOMMAND, &CViewerDlg::OnSysCommand),
    ui::MapMessage(ui::WM_PAINT, &CViewerDlg::OnPaint),
    ui::MapMessage(ui::WM_QUERYDRAGICON, &CViewerDlg::OnQueryDragIcon),
    ui::MapMessage(ui::WM_DROPFILES, &CViewerDlg::OnDropFiles),
    ui::MapCommand(kIdBrowse, &CViewerDlg::OnBrowse),
    ui::MapCommand(kIdSend, &CViewerDlg::OnSend),
    ui::MapMessage(ui::WM_SIZE, &CViewerDlg::OnSize),
    ui::MapMessage(ui::WM_DESTROY, &CViewerDlg::OnDestroy),
    ui::MapTimer(&CViewerDlg::OnTimer),
    ui::MapMessage(ui::WM_ACTIVATEAPP, &CViewerDlg::OnActivateApp),
    ui::MapCommand(kIdChange, &CViewerDlg::OnChange),
    ui::MapCommand(kIdShowWhite, &CViewerDlg::OnShowWhite),
    ui::MapCommandRange(kIdPlaneC, kIdPlaneK, &CViewerDlg::OnPlane),
    ui::MapCommand(kIdShowHighlight, &CViewerDlg::OnShowHighlight),
};

// The swatch class is registered here, before the dialog's window exists, since a control can be
// created only from a class that is already registered.
CViewerDlg::CViewerDlg() : Dialog(ViewerTemplate(), &kMessages), icon_(ui::CreateIcon(ViewerIconImage())) {
  RegisterSwatchClass();
}

// The window goes first, while the members its handlers use are still alive: OnDestroy touches
// file_ and preview_. The icon is deleted last because the window was given it through WM_SETICON.
CViewerDlg::~CViewerDlg() {
  DestroyWindow();
  if (icon_) ui::DeleteObject(icon_);
}

void CViewerDlg::SetRequestPath(std::string_view path) {
  requestPath_.assign(path.substr(0, std::min(path.size(), kMaxRequestPath)));
}

// Sets up what both modes share, then loads by mode: the viewer takes its first argument or asks
// for a file, the preview takes requestPath_ and closes when that fails.
bool CViewerDlg::OnInitDialog() {
  if (mode_ == kModePreview)
    ui::SetWindowLongPtr(hwnd(), ui::GWL_STYLE, ui::GetWindowLongPtr(hwnd(), ui::GWL_STYLE) & ~ui::LParam{ui::WS_MINIMIZEBOX});
  // The window menu's entry comes in the user's own language, which here is
  // the machine's default, English.
  char16_t about[kLangStringUnits];
  // Zero is the result on which `about` is used; with another result the window menu gets neither
  // separator nor entry.
  if (FindLangStringResource(kStrAboutMenu, platform::kLanguageEnglish, about) == 0) {
    ui::AppendSystemMenu(hwnd(), 0, u"");
    ui::AppendSystemMenu(hwnd(), kAboutCommand, about);
  }
  ui::SendMessage(hwnd(), ui::WM_SETICON, ui::ICON_BIG, static_cast<ui::LParam>(icon_.value));
  ui::SendMessage(hwnd(), ui::WM_SETICON, ui::ICON_SMALL, static_cast<ui::LParam>(icon_.value));
  InitTexts();
  // Must come before the first load, which reads the checked radio to choose the plane. The radios
  // are hidden next but keep their check state, so plane C is the starting choice.
  ui::CheckRadioButton(hwnd(), kIdPlaneC, kIdPlaneK, kIdPlaneC);
  for (const int id : kPlaneRadios) ShowItem(id, false);

  if (mode_ == kModeViewer) {
    // FillInfoFields lays out the panel only once a file is loaded. This call gives the panel an
    // order when the user cancels the file dialog or the load fails.
    ApplyLayout(hwnd(), jobKind_, showWhite_ != 0);
    const std::vector<std::string> arguments = platform::ProcessArguments();
    // Element 0 is the program itself, so a path was given only when there are at least two.
    // currentPath_ stays empty after a failed load, which keeps the plane, white and highlight
    // handlers from loading anything.
    if (arguments.size() > 1) {
      if (LoadPrintFile(arguments[1], 0, true)) currentPath_ = arguments[1];
    } else {
      SetItemText(kIdSend, u"");
      OnBrowse();
    }
    ShowItem(kIdSaveToFile, false);
  } else {
    // LoadPrintFile shows no message box in this mode, so a failure reaches the caller only as the
    // IDCANCEL result.
    if (!LoadPrintFile(requestPath_, 0, true)) {
      EndDialog(ui::IDCANCEL);
      return true;
    }
    currentPath_ = requestPath_;
    ShowItem(kIdSend, false);
    SetLangWindowText(Item(kIdBrowse), kStrSave);
    ShowItem(kIdSaveToFile, false);
    ui::CenterWindow(hwnd());
    ui::BringWindowToTop(hwnd());
    ui::SetForegroundWindow(hwnd());
  }
  // Loading fills info_ and the check states in memory only; this moves them into the controls.
  // The other callers of LoadPrintFile do the same after it returns.
  UpdateData(false);
  return true;
}

void CViewerDlg::InitTexts() {
  for (const ControlText& text : kControlTexts) SetLangWindowText(Item(text.id), text.stringId);
}

// Claims the Escape key press, so that it does not go on to the dialog's usual handling, where
// Escape means Cancel.
bool CViewerDlg::PreTranslateMessage(ui::Message& message) {
  return message.message == ui::WM_KEYDOWN && message.wParam == ui::VK_ESCAPE;
}

// Serves both directions: UpdateData(true) reads the controls into the members, UpdateData(false)
// writes them back. info_[i] belongs to kInfoFields[i], so info_ needs an entry for each id in
// that table.
void CViewerDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Check(kIdSaveToFile, saveState_);
  dx.Check(kIdShowWhite, showWhite_);
  dx.Check(kIdShowHighlight, showHighlight_);
  for (std::size_t i = 0; i < std::size(kInfoFields); ++i) dx.Text(kInfoFields[i], info_[i]);
}

// Loads into a new object and replaces file_ only on success, so a failed load leaves the earlier
// file and its preview in place. `newFile` starts from default settings; without it the highlight
// and background choices carry over. The caller must follow with UpdateData(false) to show the
// texts.
bool CViewerDlg::LoadPrintFile(const std::string& path, int showWhite, bool newFile) {
  SetLangWindowText(Item(kIdSend), kStrLoading);
  ui::WaitCursor wait;
  auto loaded = std::make_unique<CVlpFile>(path);
  int plane = 0;
  for (std::size_t i = 0; i < std::size(kPlaneRadios); ++i)
    if (IsChecked(kPlaneRadios[i])) plane = static_cast<int>(i);
  // Passed by address: for a new file it starts at 0, and what it holds after LoadFile becomes the
  // dialog's background colour.
  std::uint32_t background = 0;
  if (!newFile) {
    loaded->SetShowHighlight(showHighlight_);
    background = backgroundColor_;
  }
  std::string error;
  const int code = loaded->LoadFile(&error, plane, &background, showWhite, newFile ? 1 : 0);
  // Negative codes are failures; zero and above count as loaded.
  const bool ok = code >= 0;
  if (!ok) {
    if (mode_ == kModeViewer) LangMessageBox(hwnd(), GetErrorMessageId(code), code, error);
  } else {
    file_ = std::move(loaded);
    preview_ = PreviewImage(*file_);
    // Texts are cleared because FillInfoFields writes just the fields of the file's job kind;
    // values of the previous file would otherwise remain in the others.
    if (newFile) {
      ClearInfoTexts();
      jobKind_ = 0;
      showWhite_ = 0;
      showHighlight_ = 0;
      backgroundColor_ = background;
    }
  }
  // Emptied either way; a file shown before a failed load gets its texts
  // back, and without a file both stay empty.
  SetItemText(kIdSend, u"");
  ui::SetWindowText(hwnd(), u"");
  if (file_) FillInfoFields();
  Invalidate();
  return ok;
}

void CViewerDlg::ClearInfoTexts() {
  for (std::u16string& text : info_) text.clear();
}

// Changes the stored text, not the control, which follows at the next UpdateData(false). An id
// missing from kInfoFields is dropped without notice.
void CViewerDlg::SetInfo(int id, std::string_view ansiText) {
  const auto* at = std::find(std::begin(kInfoFields), std::end(kInfoFields), id);
  if (at != std::end(kInfoFields))
    info_[static_cast<std::size_t>(at - std::begin(kInfoFields))] = platform::SystemAnsiToWide(ansiText);
}

// The job's values are taken only when the file has rendered pixels. Caption, Send label and
// layout are set in any case, and the layout comes last because it depends on the jobKind_ read
// here.
void CViewerDlg::FillInfoFields() {
  if (file_ && !file_->dibBits().empty()) {
    const VlpJobFields& f = file_->fields();
    jobKind_ = f.jobKind;
    char copies[64];
    // Counts up to 1 take the singular word, larger ones the plural.
    std::snprintf(copies, sizeof copies, "%d %s", f.printCount,
                  LangString(f.printCount <= 1 ? kStrPiece : kStrPieces).c_str());
    SetInfo(kIdPrintField, copies);
    SetInfo(kIdCommentField, VisibleText(f.jobComment));
    SetInfo(kIdJobNameField, VisibleText(f.jobName));
    SetInfo(kIdPlatenField, VisibleText(f.platenName));
    // With 10,000,000 dots this reads 0.48 cc (0.45 plus the fixed 0.03), and 0.93 cc when printed
    // double. The white ink below is never doubled.
    SetInfo(kIdInkField, InkUseText(f.colorDotTotal, f.doublePrinting));
    SetInfo(kIdDoublePrintField, f.doublePrintText);
    SetInfo(kIdYellowBlackField, f.yellowBlackText);
    SetInfo(kIdInkVolumeField, f.inkVolumeText);
    SetInfo(kIdDateField, f.dateText);
    // One control pair serves two settings: the vivid field shows vivid processing in the old
    // layout and contrast in the others, and ApplyLayout changes its label to match.
    if (jobKind_ == kJobOldLayout) {
      SetInfo(kIdVividField, f.vividText);
      ApplyMediaColor();
    } else {
      SetInfo(kIdVividField, f.contrastText);
      SetInfo(kIdSaturationField, f.saturationText);
      SetInfo(kIdUniDirectionField, f.uniDirectionText);
      SetInfo(kIdColorMatchingField, f.colorMatchingText);
      SetInfo(kIdMultiPassField, f.multiPassText);
    }
    if (jobKind_ == kJobWithWhite) {
      SetInfo(kIdInkSetField, f.inkSetText);
      // The flag is inverted: 0 means black ink is on, 1 means off. Other values leave the text as
      // it was.
      if (f.noBlackInk == 0) SetInfo(kIdBlackInkField, LangString(kStrOn));
      else if (f.noBlackInk == 1) SetInfo(kIdBlackInkField, LangString(kStrOff));
      SetInfo(kIdMaskField, f.maskText);
      SetInfo(kIdHighlightField, f.highlightText);
      SetInfo(kIdInkWhiteField, InkUseText(f.whiteDotTotal, false));
      SetInfo(kIdChokeField, f.chokeText);
    }
    // Comes after the block above so that the dashes replace the choke and black ink texts set
    // there.
    if (jobKind_ != kJobOldLayout && f.whiteOnly) {
      SetInfo(kIdChokeField, "-");
      SetInfo(kIdBlackInkField, "-");
    }
  }
  if (mode_ == kModeViewer && file_) ui::SetWindowText(hwnd(), PathText(file_->path()));
  else if (mode_ == kModePreview) SetLangWindowText(hwnd(), kStrPreviewCaption);
  SetLangWindowText(Item(kIdSend), kStrSendToPrinter);
  ApplyLayout(hwnd(), jobKind_, showWhite_ != 0);
}

// Needs a loaded file. The colour kept here is what OnPaint later hands to the media swatch; a
// name that is not recognised shows as white.
void CViewerDlg::ApplyMediaColor() {
  const MediaColor media = MediaColorOf(VisibleText(file_->fields().mediaColorText));
  SetInfo(kIdMediaField, LangString(media.nameId));
  mediaColor_ = media.color;
}

// Renders again from the ink densities already in memory, without reading the file. preview_ is a
// separate copy of the pixels, so it has to be rebuilt after Render. When densities or pixels are
// missing, the window is just repainted.
void CViewerDlg::RerenderPreview() {
  ui::WaitCursor wait;
  if (file_ && !file_->cmykDensity().empty() && !file_->dibBits().empty()) {
    file_->Render(showWhite_, backgroundColor_, file_->fields().noBlackInk);
    preview_ = PreviewImage(*file_);
  }
  Invalidate();
}

void CViewerDlg::Invalidate() { ui::InvalidateRect(hwnd(), nullptr, true); }

bool CViewerDlg::LoadChosenFile(const std::string& path) {
  const bool loaded = LoadPrintFile(path, 0, true);
  // Changes only on success, so later reloads by plane or highlight keep using the file that is on
  // screen.
  if (loaded) currentPath_ = path;
  UpdateData(false);
  ui::UpdateWindow(hwnd());
  return loaded;
}

void CViewerDlg::OnBrowse() {
  if (mode_ == kModePreview) {
    saveState_ = 1;
    Dialog::OnOK();  // the data exchange takes the state of the hidden box
    return;
  }
  ui::FileDialogRequest request;
  request.owner = hwnd();
  request.filters = ui::ParseFilterString(u"VLPFile(*.vlp)|*.vlp|All(*.*)|*.*||");
  request.defaultExt = u"vlp";
  request.flags = ui::OFN_EXPLORER | ui::OFN_HIDEREADONLY;
  if (ui::GetOpenFileName(request)) LoadChosenFile(PathBytes(request.fileName));
}

ui::LResult CViewerDlg::OnDropFiles(const ui::Message& message) {
  // Only the first of several dropped files is opened, and none in preview mode.
  if (mode_ == kModeViewer && ui::DragQueryFileCount(message.wParam) > 0)
    LoadChosenFile(PathBytes(ui::DragQueryFile(message.wParam, 0)));
  // Runs for ignored drops too, since it frees the memory the system allocated for the drop.
  ui::DragFinish(message.wParam);
  return 0;
}

void CViewerDlg::OnSend() {
  if (!file_) return;
  CPrinterSender sender(hwnd());
  const int found = sender.FindTargetPrinter();
  // Both sender calls answer 0 for success, else the id of the message string to show.
  if (found != 0) {
    LangMessageBox(hwnd(), found, 0);
    return;
  }
  SetLangWindowText(Item(kIdSend), kStrSending);
  int detail = 0;
  int sent = 0;
  {
    // The inner block ends the wait cursor before a message box can open.
    ui::WaitCursor wait;
    // The sender gets the path of the loaded file, so the background, white and highlight choices
    // of the preview are not passed to it.
    sent = sender.SendFileToPrinter(file_->path(), &detail);
  }
  if (sent != 0) LangMessageBox(hwnd(), sent, detail);
  SetLangWindowText(Item(kIdSend), kStrSendToPrinter);
}

void CViewerDlg::OnChange() {
  ui::ColorRequest request;
  request.owner = hwnd();
  request.initial = 0;
  // Cancelling leaves the colour as it was. A colour chosen without a file is stored, but the next
  // new file replaces it.
  if (const auto color = ui::ChooseColor(request)) {
    backgroundColor_ = *color;
    if (!currentPath_.empty()) RerenderPreview();
  }
}

void CViewerDlg::OnShowWhite() {
  UpdateData(true);
  EnableItem(kIdShowHighlight, showWhite_ != 0);
  if (!currentPath_.empty()) {
    // The highlight choice is handed over only while loading, so switching it off takes a reload;
    // it is cleared first because LoadPrintFile reads it. Without highlight, rendering again is
    // enough.
    if (showHighlight_) {
      showHighlight_ = 0;
      LoadPrintFile(currentPath_, showWhite_, false);
    } else {
      RerenderPreview();
    }
  }
  UpdateData(false);
}

// White is passed as shown because the highlight box is enabled only while Show White is checked.
void CViewerDlg::OnShowHighlight() {
  UpdateData(true);
  if (!currentPath_.empty()) LoadPrintFile(currentPath_, 1, false);
  UpdateData(false);
}

void CViewerDlg::OnPlane(int) {
  if (currentPath_.empty()) return;
  // Reloads as a new file, so the white and highlight boxes and the background go back to their
  // starting values; the radios keep the plane just picked.
  LoadPrintFile(currentPath_, 0, true);
  UpdateData(false);
}

ui::LResult CViewerDlg::OnSize(const ui::Message& message) {
  Default(message);
  // The first size message starts the timer and later ones are ignored until it fires, so dragging
  // the border repaints once per delay rather than at each step.
  if (resizeTicks_ == 0) {
    SetTimer(kResizeTimer, kResizeDelayMs);
    // At least 1, because 0 stands for no timer running.
    resizeTicks_ = std::max<std::uint64_t>(platform::TickMs(), 1);
  }
  return 0;
}

// Makes the timer act once: it repaints, lets OnSize start a new one, and stops itself.
void CViewerDlg::OnTimer(std::uintptr_t id) {
  if (id != kResizeTimer) return;
  Invalidate();
  resizeTicks_ = 0;
  KillTimer(kResizeTimer);
}

ui::LResult CViewerDlg::OnPaint(const ui::Message&) {
  // Created before the minimised check, so that the paint request is answered on both ways out.
  ui::PaintScope paint(hwnd());
  ui::Canvas& canvas = paint.canvas();
  if (ui::GetWindowLongPtr(hwnd(), ui::GWL_STYLE) & ui::WS_MINIMIZE) {
    const ui::Rect client = ui::GetClientRect(hwnd());
    // Centres the 32-pixel icon, rounding the halves up: a client width of 100 gives x = 34.
    ui::DrawIcon(canvas, {(client.width() - 32 + 1) / 2, (client.height() - 32 + 1) / 2}, icon_);
    return 0;
  }
  PaintSeparators(canvas, hwnd(), jobKind_);
  previewRect_ = PaintPreview(canvas, hwnd(),
                              ViewerPaintState{file_.get(), &preview_, jobKind_, mediaColor_, backgroundColor_});
  return 0;
}

ui::LResult CViewerDlg::OnSysCommand(const ui::Message& message) {
  // Compared as a range because Windows uses the low four bits of this parameter for itself.
  if (message.wParam >= kAboutCommand && message.wParam <= kAboutCommandLast) {
    CAboutDlg about;
    about.DoModal(hwnd());
    return 0;
  }
  return Default(message);
}

ui::LResult CViewerDlg::OnQueryDragIcon(const ui::Message&) { return static_cast<ui::LResult>(icon_.value); }

// Frees the file and its pixels while the dialog object lives on. The check state is read now
// because the child controls still exist during WM_DESTROY and are gone afterwards.
ui::LResult CViewerDlg::OnDestroy(const ui::Message& message) {
  Default(message);
  file_.reset();
  preview_ = {};
  saveState_ = IsChecked(kIdSaveToFile) ? 1 : 0;
  return 0;
}

ui::LResult CViewerDlg::OnActivateApp(const ui::Message& message) {
  const ui::LResult result = Default(message);
  Invalidate();
  return result;
}

}  // namespace viewer
