// The demonstration dialog and its wizard.
#include "demo_dialog.h"

#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dropped_files.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/window.h"

namespace ui_demo {

using namespace platform::ui;

namespace {

// Shows the window layer at work in one dialog: a template lays out the controls, OnInitDialog
// fills them, and a message map leads commands, notifications and raw messages to the handlers,
// many of which report in the status label. The preview control has a window procedure of its own
// and shares one value with the dialog, the colour in its user data, so a change there needs a
// repaint to show. The wizard is separate: two pages in a modal sheet whose result tells whether
// it was finished. The preview's window class must be registered before the dialog is created.
constexpr const char* kPreviewClass = "PxDemoPreview";
// SetTimer, KillTimer and OnTimer must agree on this id, as the map hands OnTimer a timer without
// naming which one.
constexpr std::uintptr_t kRunTimer = 1;

struct Colour {
  const char16_t* name;
  ColorRef rgb;
};
// The order counts: the colour list is filled from this table in sequence, and OnDrawItem finds
// the name again by the item's position.
constexpr Colour kColours[] = {{u"Black", Rgb(0, 0, 0)}, {u"Navy", Rgb(0, 0, 128)}, {u"Red", Rgb(220, 20, 60)},
                               {u"Forest", Rgb(34, 139, 34)}};

// The radio buttons form one group from the first .Group() up to the Black ink box, whose own
// .Group() ends it. The colour list is owner-drawn, so its rows stay blank unless OnDrawItem
// paints them. The notes label lies over the preview's area and starts hidden, which matches the
// first tab.
const DialogTemplate kDemoTemplate = DialogTemplate(
    100, u"PX-315 window layer", 340, 252,
    {item::Label(1001, u"Job Comment :", 7, 9, 60, 8),
     item::EditBox(kComment, 70, 7, 90, 14),
     item::Label(1018, u"Platen Size :", 7, 27, 60, 8),
     item::ComboBox(kPlaten, 70, 25, 90, 80),
     item::Label(1019, u"Transparent :", 7, 45, 60, 8),
     item::ComboBox(kColourList, 70, 43, 90, 80, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED),
     item::GroupBox(1005, u"Ink", 7, 61, 153, 45),
     item::RadioButton(kColorWhite, u"Color+White", 14, 73, 65, 10).Group().Style(WS_TABSTOP),
     item::RadioButton(kWhiteOnly, u"White Only", 14, 88, 65, 10),
     item::RadioButton(kColorOnly, u"Color Only", 84, 73, 70, 10),
     item::CheckBox(kBlackInk, u"Black ink", 84, 88, 70, 10).Group(),
     item::Label(1026, u"Mask :", 7, 115, 40, 8),
     item::Trackbar(kMask, 50, 111, 85, 15),
     item::Label(kMaskValue, u"3", 140, 115, 20, 8),
     item::Label(1027, u"Copies :", 7, 134, 40, 8),
     item::EditBox(kCopies, 50, 131, 40, 14, ES_NUMBER),
     item::UpDown(kCopiesSpin, 0, 0, 10, 14),
     item::Label(1028, u"Progress :", 7, 152, 40, 8),
     item::ProgressBar(kProgress, 50, 151, 110, 10),
     item::CheckBox(kRun, u"Run", 7, 165, 50, 10),
     item::ListBox(kDropped, 7, 179, 153, 32),
     item::Label(kJapanese, u"日本語: 白インクの量を選んでください", 7, 214, 153, 8),
     item::TabControl(kTabs, 170, 7, 163, 100),
     item::CustomControl(kPreview, kPreviewClass, u"", 176, 25, 151, 76),
     item::Label(kNotes, u"Drop print files on the list, move the mouse, press the buttons.", 178, 30, 145, 60).Hidden(),
     item::Picture(kPicture, 170, 113, 0, 0),
     item::Label(1029, u"File :", 170, 154, 25, 8),
     item::EditBox(kChosenFile, 198, 151, 135, 14, ES_AUTOHSCROLL | ES_READONLY),
     item::Label(kStatus, u"", 170, 170, 163, 20),
     item::PushButton(kMessage, u"Message...", 7, 232, 50, 14),
     item::PushButton(kWizard, u"Wizard...", 62, 232, 50, 14),
     item::PushButton(kColour, u"Colour...", 117, 232, 50, 14),
     item::PushButton(kOpen, u"Open...", 172, 232, 50, 14),
     item::DefPushButton(IDCANCEL, u"Close", 283, 232, 50, 14)});

// The preview: lines, shapes, text, a stretched picture and a clip, in the
// colour the dialog keeps in the window's user data.
LResult PreviewProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PaintScope paint(hwnd);
  Canvas& c = paint.canvas();
  const Rect area = GetClientRect(hwnd);
  c.FillRect(area, Rgb(255, 255, 255));
  c.FrameRect(area, GetSysColor(COLOR_BTNSHADOW));
  // The user data holds the colour itself, not a pointer; OnInitDialog sets it first and OnColour
  // replaces it.
  c.FillRect(kSwatch, static_cast<ColorRef>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
  c.SetPen(Pen{Rgb(0, 0, 0), 1});
  c.SetBrush(Brush{0, true});
  c.Rectangle(kSwatch);
  // A platen with its centre cross.
  const Rect platen{60, 6, area.right - 8, area.bottom - 8};
  c.SetPen(Pen{GetSysColor(COLOR_BTNSHADOW), 1});
  c.Rectangle(platen);
  const int cx = (platen.left + platen.right) / 2;
  const int cy = (platen.top + platen.bottom) / 2;
  c.Line({cx, platen.top}, {cx, platen.bottom});
  c.Line({platen.left, cy}, {platen.right, cy});
  c.SetPen(Pen{Rgb(200, 0, 120), 2});
  c.SetBrush(Brush{Rgb(255, 220, 240)});
  c.Ellipse(Rect{cx - 20, cy - 14, cx + 20, cy + 14});
  // The picture stretched with halftoning, clipped to the platen.
  const Image image = DemoPicture(16, 8);
  // The clip lies one pixel inside the platen, so the picture cannot paint over the outline. The
  // picture reaches 10 pixels past the right edge and 5 below the bottom, so 11 columns and 6 rows
  // of it are cut off.
  c.IntersectClip(Rect{platen.left + 1, platen.top + 1, platen.right - 1, platen.bottom - 1});
  c.SetStretchMode(StretchMode::Halftone);
  c.StretchImage(Rect{platen.right - 40, platen.bottom - 20, platen.right + 10, platen.bottom + 5}, image,
                 Rect{0, 0, image.width, image.height});
  // The texts below start at x = 8, left of the platen at 60, and would be cut away if the clip
  // were still set.
  c.ResetClip();
  c.SetFont(Font{u"MS Shell Dlg", 8, FW_BOLD});
  c.SetBkMode(BkMode::Transparent);
  c.SetTextColor(Rgb(0, 0, 0));
  c.TextOut({8, 34}, u"Preview");
  c.SetFont(Font{u"MS UI Gothic", 9});
  c.TextOut({8, 50}, u"白");
  return 0;
}

// The wizard: choose, then confirm before Finish is offered.
const DialogTemplate kStep1 = DialogTemplate(201, u"Step 1", 220, 110,
                                             {item::Label(1, u"Step 1:", 7, 6, 60, 8),
                                              item::Label(2, u"Select the platen to align.", 7, 20, 200, 8),
                                              item::RadioButton(3, u"Left Platen", 20, 40, 80, 10).Group(),
                                              item::RadioButton(4, u"Right Platen", 20, 56, 80, 10)});
const DialogTemplate kStep2 = DialogTemplate(202, u"Step 2", 220, 110,
                                             {item::Label(1, u"Step 2:", 7, 6, 60, 8),
                                              item::Label(2, u"Print the check pattern, then confirm.", 7, 20, 200, 8),
                                              item::CheckBox(5, u"The pattern is printed", 20, 40, 150, 10)});

class Step1 : public PropertyPage {
 public:
  Step1() : PropertyPage(kStep1) {}

 protected:
  bool OnInitDialog() override {
    // Checks button 3 out of the range 3 to 4, so the wizard starts with the left platen chosen.
    CheckRadioButton(hwnd(), 3, 4, 3);
    return PropertyPage::OnInitDialog();
  }
  bool OnSetActive() override {
    // The buttons belong to the sheet, not to the page, so they are set again on each activation;
    // otherwise coming back from the second page would leave that page's buttons in place.
    sheet()->SetWizardButtons(PSWIZB_NEXT);
    return true;
  }
};

class Step2 : public PropertyPage {
 public:
  Step2() : PropertyPage(kStep2, &kMessages) {}

 protected:
  bool OnSetActive() override {
    Buttons();
    return true;
  }

 private:
  // Builds the whole button set anew from the check box, both when the page becomes active and
  // when the box is clicked. Unchecked gives Back alone, checked gives Back and Finish, so
  // clearing the box takes Finish away again.
  void Buttons() { sheet()->SetWizardButtons(PSWIZB_BACK | (IsChecked(5) ? PSWIZB_FINISH : 0u)); }
  static const MessageMap kMessages;
};
const MessageMap Step2::kMessages = {MapCommand(5, &Step2::Buttons)};

// Copying char by char into UTF-16 is correct here because std::to_string of an int yields only
// ASCII digits and a minus sign.
std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

Image DemoPicture(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Pixels are stored row by row from the top of the loop's y. Red grows with x and blue with
      // y in integer steps: at width 16, x = 8 gives 255 * 8 / 16 = 127. An empty size leaves no
      // pixels and the divisions are not reached.
      image.pixels[static_cast<std::size_t>(y * width + x)] =
          frame ? Rgb(0, 0, 0) : Rgb(255 * x / width, 96, 255 * y / height);
    }
  return image;
}

// The pages are declared before the sheet and so outlive it, and the modal call ends before any of
// them goes. The order of AddPage is the order of the steps.
std::intptr_t RunDemoWizard(Hwnd owner) {
  Step1 one;
  Step2 two;
  PropertySheet sheet(u"Alignment wizard", owner);
  sheet.AddPage(one);
  sheet.AddPage(two);
  sheet.SetWizardMode();
  return sheet.DoModal();
}

// Scroll and owner-draw messages are mapped for the whole dialog, not for one control, so their
// handlers check the sender themselves.
const MessageMap DemoDialog::kMessages = {
    MapCommand(kMessage, &DemoDialog::OnShowMessage),
    MapCommand(kWizard, &DemoDialog::OnWizard),
    MapCommand(kColour, &DemoDialog::OnColour),
    MapCommand(kOpen, &DemoDialog::OnOpen),
    MapCommand(kRun, &DemoDialog::OnRun),
    MapNotify(kPlaten, CBN_SELCHANGE, &DemoDialog::OnPlaten),
    MapNotify(kTabs, TCN_SELCHANGE, &DemoDialog::OnTab),
    MapTimer(&DemoDialog::OnTimer),
    MapMessage(WM_HSCROLL, &DemoDialog::OnScroll),
    MapMessage(WM_DRAWITEM, &DemoDialog::OnDrawItem),
    MapMessage(WM_DROPFILES, &DemoDialog::OnDropFiles),
    MapMessage(WM_MOUSEMOVE, &DemoDialog::OnMouseMove),
    MapMessage(WM_PAINT, &DemoDialog::OnPaint),
    MapMessage(WM_SYSCOMMAND, &DemoDialog::OnSysCommand),
};

// The template names the preview's class, so the class is registered here, before a dialog window
// can be created from it.
DemoDialog::DemoDialog() : Dialog(kDemoTemplate, &kMessages) { RegisterWindowClass(kPreviewClass, &PreviewProc); }

DemoDialog::~DemoDialog() {
  // The window goes first, so that the picture control no longer shows the bitmap when it is
  // deleted. The handle is null if OnInitDialog did not run.
  DestroyWindow();
  if (picture_) DeleteObject(picture_);
}

bool DemoDialog::OnInitDialog() {
  Edit(Item(kComment)).SetLimit(17);
  ComboBox platens(Item(kPlaten));
  for (const char16_t* name : {u"Standard 14x16", u"Youth 10x12", u"Adult 16x18"}) platens.Add(name);
  platens.Select(0);
  ComboBox colours(Item(kColourList));
  colours.SetItemHeight(18);
  // Adds just the colour value as item data, without a text; the name is looked up in kColours
  // when the row is drawn.
  for (const Colour& colour : kColours) colours.AddData(static_cast<LParam>(colour.rgb));
  colours.Select(0);
  // Clears the buttons whose ids lie between the first two and checks the third, so these ids must
  // enclose the group and no foreign button.
  CheckRadioButton(hwnd(), kColorWhite, kColorOnly, kColorWhite);
  SetCheck(kBlackInk, true);
  Trackbar mask(Item(kMask));
  mask.SetRange(1, 5);
  // Must match the "3" that the template gives the value label, which is not updated until the
  // slider moves.
  mask.SetPos(3);
  UpDown copies(Item(kCopiesSpin));
  copies.SetRange(1, 999);
  copies.SetPos(1);
  ProgressBar(Item(kProgress)).SetRange(0, 100);
  // With a tick every 100 ms, steps of 5 take the bar from 0 to 100 in 20 ticks, about two
  // seconds.
  ProgressBar(Item(kProgress)).SetStep(5);
  TabControl tabs(Item(kTabs));
  tabs.Insert(0, u"Preview");
  tabs.Insert(1, u"Notes");
  SetWindowLongPtr(Item(kPreview), GWLP_USERDATA, static_cast<LParam>(kFirstSwatch));
  picture_ = CreateBitmap(DemoPicture(96, 48));
  // The control hands back the bitmap it showed before, which is then the caller's to delete. The
  // new one stays owned by the dialog until its destructor.
  const BitmapHandle before = Static(Item(kPicture)).SetBitmap(picture_);
  if (before) DeleteObject(before);
  DragAcceptFiles(hwnd(), true);
  AppendSystemMenu(hwnd(), 0, u"");
  // The system uses the low four bits of a system command, so the id must be a multiple of 16 to
  // survive the mask in OnSysCommand.
  AppendSystemMenu(hwnd(), 16, u"About the demo...");
  Status(u"Ready.");
  return Dialog::OnInitDialog();
}

void DemoDialog::Status(const std::u16string& text) { SetItemText(kStatus, text); }

void DemoDialog::OnShowMessage() {
  const int answer = MessageBox(hwnd(), u"白インクの量を確認してください。\nCheck the white ink volume before printing.",
                                u"PX-315", MB_OKCANCEL | MB_ICONINFORMATION);
  Status(answer == IDOK ? u"Message: OK" : u"Message: Cancel");
}

void DemoDialog::OnWizard() {
  // Any result other than ID_WIZFINISH counts as cancelled, a failure to open the sheet included.
  Status(RunDemoWizard(hwnd()) == ID_WIZFINISH ? u"Wizard finished." : u"Wizard cancelled.");
}

void DemoDialog::OnColour() {
  const Hwnd preview = Item(kPreview);
  ColorRequest request;
  request.owner = hwnd();
  request.initial = static_cast<ColorRef>(GetWindowLongPtr(preview, GWLP_USERDATA));
  request.flags = CC_RGBINIT | CC_FULLOPEN;
  // A cancelled dialog yields no colour and leaves the preview as it was. Storing a new one does
  // not repaint by itself, hence the InvalidateRect.
  if (const auto colour = ChooseColor(request)) {
    SetWindowLongPtr(preview, GWLP_USERDATA, static_cast<LParam>(*colour));
    InvalidateRect(preview);
  }
}

void DemoDialog::OnOpen() {
  FileDialogRequest request;
  request.owner = hwnd();
  // The parts come in pairs of description and pattern, separated by '|', and "||" ends the list.
  request.filters = ParseFilterString(u"VLPFile(*.vlp)|*.vlp|All(*.*)|*.*||");
  request.defaultExt = u"vlp";
  request.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  if (GetOpenFileName(request)) SetItemText(kChosenFile, request.fileName);
}

void DemoDialog::OnRun() {
  if (IsChecked(kRun))
    SetTimer(kRunTimer, 100);
  else
    KillTimer(kRunTimer);
}

void DemoDialog::OnTimer(std::uintptr_t id) {
  if (id == kRunTimer) ProgressBar(Item(kProgress)).StepIt();
}

void DemoDialog::OnPlaten() { Status(u"Platen: " + ComboBox(Item(kPlaten)).ItemText(ComboBox(Item(kPlaten)).Selection())); }

void DemoDialog::OnTab() {
  // The index refers to the insertion order in OnInitDialog, where Preview is 0. The two controls
  // overlap, so exactly one is shown.
  const bool preview = TabControl(Item(kTabs)).Selection() == 0;
  ShowItem(kPreview, preview);
  ShowItem(kNotes, !preview);
}

LResult DemoDialog::OnScroll(const Message& message) {
  // The position is read from the slider rather than from the message, so the label is right for
  // whichever kind of scroll came in.
  if (message.ControlHwnd() == Item(kMask)) SetDlgItemInt(hwnd(), kMaskValue, Trackbar(Item(kMask)).Pos());
  return 0;
}

LResult DemoDialog::OnDrawItem(const Message& message) {
  const auto& item = *reinterpret_cast<const DrawItem*>(message.lParam);
  if (item.ctlId != static_cast<unsigned>(kColourList)) return 0;
  Canvas& c = *item.canvas;
  // The closed field of the combo box is also reported as selected; ODS_COMBOBOXEDIT leaves it
  // without the highlight, which then marks rows in the open list.
  const bool selected = (item.itemState & ODS_SELECTED) && !(item.itemState & ODS_COMBOBOXEDIT);
  c.FillRect(item.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // A negative id means there is no item to draw, as in an empty field; the background is enough,
  // and 1 reports the message as handled.
  if (item.itemId < 0) return 1;
  // The name comes from the position and the swatch from the item data, so they agree as long as
  // the list keeps the table's order. The remainder keeps the index inside the table.
  const Colour& colour = kColours[static_cast<std::size_t>(item.itemId) % std::size(kColours)];
  // In a row of 18 pixels this leaves a swatch 22 wide and 12 high.
  const Rect swatch{item.rcItem.left + 2, item.rcItem.top + 3, item.rcItem.left + 24, item.rcItem.bottom - 3};
  c.FillRect(swatch, static_cast<ColorRef>(item.itemData));
  c.FrameRect(swatch, Rgb(90, 90, 90));
  c.SetBkMode(BkMode::Transparent);
  c.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  c.DrawText(Rect{swatch.right + 4, item.rcItem.top, item.rcItem.right, item.rcItem.bottom}, colour.name,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  return 1;
}

LResult DemoDialog::OnDropFiles(const Message& message) {
  ListBox files(Item(kDropped));
  for (unsigned i = 0; i < DragQueryFileCount(message.wParam); ++i) {
    const std::u16string path = DragQueryFile(message.wParam, i);
    // Both separators are accepted: "C:\jobs\a.vlp" and "/jobs/a.vlp" are both listed as "a.vlp",
    // and a name without either is kept whole.
    const std::size_t slash = path.find_last_of(u"\\/");
    // The item data is the position within this drop. Earlier entries stay in the list, so the
    // numbers start again at 0 with the next drop.
    files.SetItemData(files.Add(slash == std::u16string::npos ? path : path.substr(slash + 1)), static_cast<LParam>(i));
  }
  // Releases the drop handle, so it must follow the last query.
  DragFinish(message.wParam);
  return 0;
}

LResult DemoDialog::OnMouseMove(const Message& message) {
  const Point p = message.MousePoint();
  Status(u"X = " + Number(p.x) + u"  Y = " + Number(p.y));
  return 0;
}

LResult DemoDialog::OnSysCommand(const Message& message) {
  // The mask removes the low bits the system keeps for itself: 0x0013 becomes 0x0010, which is 16.
  // Other commands must go to Default, or moving and closing through the system menu would stop
  // working.
  if ((message.wParam & 0xFFF0) != 16) return Default(message);
  MessageBox(hwnd(), u"The window layer's demonstration dialog.", u"About", MB_OK | MB_ICONINFORMATION);
  return 0;
}

// An etched line above the buttons, drawn as the system's pages draw theirs.
LResult DemoDialog::OnPaint(const Message&) {
  PaintScope paint(hwnd());
  // The line is placed from the Close button's actual position in client coordinates, so it
  // follows the layout instead of a fixed height.
  const Rect buttons = ScreenToClient(hwnd(), GetWindowRect(Item(IDCANCEL)));
  const int y = buttons.top - 8;
  const int width = GetClientRect(hwnd()).right;
  Canvas& c = paint.canvas();
  c.SetPen(Pen{GetSysColor(COLOR_BTNSHADOW), 1});
  c.Line({8, y}, {width - 8, y});
  c.SetPen(Pen{GetSysColor(COLOR_BTNHIGHLIGHT), 1});
  // The light line directly below the dark one gives the engraved look; both keep 8 pixels from
  // the sides.
  c.Line({8, y + 1}, {width - 8, y + 1});
  return 0;
}

}  // namespace ui_demo
