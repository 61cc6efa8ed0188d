// Property sheets and wizards: the sheet's window, its buttons and tabs, and
// the notifications that move between pages.
#include "platform/ui/property_sheet.h"

#include <algorithm>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "system_texts.h"

namespace platform::ui {
namespace {

// These are pixels, while page templates are measured in dialog units until PagePixels converts
// them.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kSeparatorId = 0x3026;

Size PagePixels(const DialogTemplate& tmpl) {
  // The rectangle starts at 0,0, so its right and bottom edges are the size.
  const Rect r = DialogUnitsToPixels(tmpl.font, Rect{0, 0, tmpl.cx, tmpl.cy});
  return Size{r.right, r.bottom};
}

}  // namespace

// The window handle stays empty until MakePage first needs the page; much of the sheet takes an
// empty handle to mean a page not yet visited.
struct PropertySheet::Page {
  PageSpec spec;
  Hwnd hwnd;
  bool changed = false;
};

// Pages: each notification maps to one virtual step.
bool PropertyPage::OnSetActive() { return true; }
// A false answer from UpdateData keeps the page active, so bad input stops a page change or Apply.
bool PropertyPage::OnKillActive() { return UpdateData(true); }
bool PropertyPage::OnApply() { return true; }
void PropertyPage::OnReset() {}
bool PropertyPage::OnQueryCancel() { return true; }
// For Back and Next, 0 moves to the neighbouring page, -1 stays, and another value is the template
// id of the page to go to.
LResult PropertyPage::OnWizardBack() { return 0; }
LResult PropertyPage::OnWizardNext() { return 0; }
bool PropertyPage::OnWizardFinish() { return true; }

bool PropertyPage::OnMessage(const Message& message, LResult& result) {
  // The base class goes first, so a notification it handles does not reach the virtual steps
  // below.
  if (Dialog::OnMessage(message, result)) return true;
  if (message.message != WM_NOTIFY || message.lParam == 0) return false;
  switch (message.Notify().code) {
    case PSN_SETACTIVE:
      // Here -1 makes ChangePage try the next page in its direction, while the other refusals use
      // 1.
      result = OnSetActive() ? 0 : -1;
      return true;
    case PSN_KILLACTIVE:
      result = OnKillActive() ? 0 : 1;
      return true;
    case PSN_APPLY:
      // This refusal makes Apply fail without switching to the page; PSNRET_INVALID would bring
      // the page to the front.
      result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return true;
    case PSN_RESET:
      OnReset();
      result = 0;
      return true;
    case PSN_QUERYCANCEL:
      result = OnQueryCancel() ? 0 : 1;
      return true;
    case PSN_WIZBACK:
      result = OnWizardBack();
      return true;
    case PSN_WIZNEXT:
      result = OnWizardNext();
      return true;
    case PSN_WIZFINISH:
      result = OnWizardFinish() ? 0 : 1;
      return true;
    default:
      return false;
  }
}

PropertySheet::PropertySheet(std::u16string caption, Hwnd owner, int startPage)
    : caption_(std::move(caption)), owner_(owner), startPage_(startPage) {}

PropertySheet::~PropertySheet() {
  // The window goes first, while pages_ still exists, because its procedure may use the sheet
  // during destruction.
  if (hwnd_) DestroyWindow(hwnd_);
  for (auto& page : pages_)
    if (auto* object = dynamic_cast<PropertyPage*>(page->spec.object)) object->sheet_ = nullptr;
}

// The sheet keeps pointers to the page and its template and does not own them. The page must
// outlive the sheet, whose destructor still touches it.
void PropertySheet::AddPage(PropertyPage& page) {
  page.sheet_ = this;
  PageSpec spec;
  spec.tmpl = &page.dialogTemplate();
  spec.object = &page;
  AddPage(spec);
}

// The description is copied, but not the template or object it points to. Build makes the tabs and
// measures the pages just once, so add pages before DoModal.
void PropertySheet::AddPage(const PageSpec& spec) {
  auto page = std::make_unique<Page>();
  page->spec = spec;
  pages_.push_back(std::move(page));
}

void PropertySheet::SetWizardMode(bool wizard) {
  if (wizard)
    flags_ |= PSH_WIZARD;
  else
    flags_ &= ~PSH_WIZARD;
}

// Replaces the whole set, the wizard bit included, so call it before SetWizardMode and not after.
void PropertySheet::SetFlags(std::uint32_t flags) { flags_ = flags; }
void PropertySheet::SetIcon(IconHandle icon) { icon_ = icon; }

std::intptr_t PropertySheet::DoModal() {
  // Refuses a sheet that is already showing and one without pages; the clamp of the start page
  // relies on there being at least one.
  if (hwnd_ || pages_.empty()) return -1;
  // The template holds just the caption. Build works out the size and creates the controls once
  // the window exists.
  sheetTemplate_ = DialogTemplate{};
  sheetTemplate_.caption = caption_;
  const std::intptr_t result =
      DialogBoxParam(sheetTemplate_, owner_, &PropertySheet::Procedure, reinterpret_cast<LParam>(this));
  // The windows are gone by now. Forgetting their handles lets the sheet be shown again; MakePage
  // would otherwise hand back a dead window.
  hwnd_ = {};
  active_ = -1;
  for (auto& page : pages_) page->hwnd = {}, page->changed = false;
  return result;
}

Hwnd PropertySheet::PageHwnd(int index) const {
  // An index out of range gives an empty handle. Callers pass active_ while it is still -1 and
  // rely on this.
  if (index < 0 || index >= PageCount()) return {};
  return pages_[static_cast<std::size_t>(index)]->hwnd;
}

bool PropertySheet::SetActivePage(int index) {
  // Before the sheet is shown the index is just remembered, and true does not mean it is valid; it
  // is clamped when the window opens.
  if (!hwnd_) {
    startPage_ = index;
    return true;
  }
  return SendMessage(hwnd_, PSM_SETCURSEL, static_cast<WParam>(index)) != 0;
}

void PropertySheet::SetWizardButtons(unsigned flags) { SendMessage(hwnd_, PSM_SETWIZBUTTONS, 0, flags); }
void PropertySheet::PressButton(unsigned button) { SendMessage(hwnd_, PSM_PRESSBUTTON, button); }

// Sizes the sheet to its largest page, creates the controls and then centres the result. It needs
// hwnd_ to be set and creates no pages.
void PropertySheet::Build() {
  const bool wizard = (flags_ & PSH_WIZARD) != 0;
  Size page{0, 0};
  for (const auto& p : pages_) {
    if (!p->spec.tmpl) continue;
    const Size s = PagePixels(*p->spec.tmpl);
    page.cx = std::max(page.cx, s.cx);
    page.cy = std::max(page.cy, s.cy);
  }
  const FontHandle font{static_cast<std::uint32_t>(SendMessage(hwnd_, WM_GETFONT))};
  const detail::SystemTexts& texts = detail::CurrentSystemTexts();
  auto button = [&](int id, const char16_t* text, int x, int y, std::uint32_t style) {
    const Hwnd b = CreateWindowEx(0, kButtonClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                  Rect{x, y, x + kButtonWidth, y + kButtonHeight}, hwnd_, id);
    SendMessage(b, WM_SETFONT, font.value);
    return b;
  };
  int contentRight = 0;
  int buttonsTop = 0;
  if (wizard) {
    pageArea_ = Rect{kMargin, kMargin, kMargin + page.cx, kMargin + page.cy};
    contentRight = pageArea_.right;
    // Leaves room for the separator line with a margin on either side: for a page 200 high the
    // area ends at 207, the line runs from 214 to 216 and the buttons start at 223.
    buttonsTop = pageArea_.bottom + 2 * kMargin + 2;
  } else {
    const Rect tabs{kMargin, kMargin, kMargin + page.cx + 8, kMargin + page.cy + 30};
    // Insets the page by 4 pixels at the sides and bottom and by 26 at the top, for the row of
    // tabs. A page of 300 by 200 gives tabs of 7,7 to 315,237 and a page area of 11,33 to 311,233.
    pageArea_ = Rect{tabs.left + 4, tabs.top + 26, tabs.left + 4 + page.cx, tabs.top + 26 + page.cy};
    const Hwnd tab = CreateWindowEx(0, kTabControlClass, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                                    tabs, hwnd_, ID_TABCONTROL);
    SendMessage(tab, WM_SETFONT, font.value);
    TabControl control(tab);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const PageSpec& spec = pages_[i]->spec;
      // The tab shows the page's title, else its template's caption, else nothing.
      control.Insert(static_cast<int>(i), !spec.title.empty() ? spec.title : spec.tmpl ? spec.tmpl->caption : u"");
    }
    contentRight = tabs.right;
    buttonsTop = tabs.bottom + kMargin;
  }
  const bool apply = !wizard && !(flags_ & PSH_NOAPPLYNOW);
  // The row's width without margins: 236 in a wizard, 237 with Apply and 156 without. A sheet with
  // small pages is widened to fit it.
  const int buttons = wizard ? 3 * kButtonWidth + 11 : (apply ? 3 : 2) * kButtonWidth + (apply ? 2 : 1) * kButtonGap;
  const int width = std::max(contentRight + kMargin, buttons + 2 * kMargin);
  const int height = buttonsTop + kButtonHeight + kMargin;
  const Rect frame = GetWindowRect(hwnd_);
  const Rect client = GetClientRect(hwnd_);
  // Adds the difference between window and client size, so that the client area comes out at the
  // computed width and height.
  SetWindowPos(hwnd_, kHwndTop, 0, 0, width + frame.width() - client.width(), height + frame.height() - client.height(),
               SWP_NOMOVE | SWP_NOZORDER);
  // Buttons are placed from the right edge leftwards. In a wizard 314 wide, Cancel is at 232, Next
  // at 146 and Back at 71, touching Next.
  int x = width - kMargin - kButtonWidth;
  if (wizard) {
    const Hwnd line = CreateWindowEx(0, kStaticClass, u"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ,
                                     Rect{kMargin, buttonsTop - kMargin - 2, width - kMargin, buttonsTop - kMargin},
                                     hwnd_, kSeparatorId);
    (void)line;
    button(IDCANCEL, texts.cancel, x, buttonsTop, BS_PUSHBUTTON);
    x -= 11 + kButtonWidth;
    button(ID_WIZNEXT, texts.next, x, buttonsTop, BS_DEFPUSHBUTTON);
    // Finish lies exactly over Next and starts hidden; UpdateButtons shows one or the other.
    ShowWindow(button(ID_WIZFINISH, texts.finish, x, buttonsTop, BS_DEFPUSHBUTTON), SW_HIDE);
    button(ID_WIZBACK, texts.back, x - kButtonWidth, buttonsTop, BS_PUSHBUTTON);
  } else {
    if (apply) {
      // Disabled until a page reports a change through PSM_CHANGED.
      EnableWindow(button(ID_APPLY_NOW, texts.apply, x, buttonsTop, BS_PUSHBUTTON), false);
      x -= kButtonGap + kButtonWidth;
    }
    button(IDCANCEL, texts.cancel, x, buttonsTop, BS_PUSHBUTTON);
    x -= kButtonGap + kButtonWidth;
    button(IDOK, texts.ok, x, buttonsTop, BS_DEFPUSHBUTTON);
  }
  if (icon_) SendMessage(hwnd_, WM_SETICON, ICON_SMALL, icon_.value);
  // Centred last, because the size is final only now.
  CenterWindow(hwnd_);
}

// Creates a page's window on first use and returns the same one afterwards. Pages never visited
// have no window and take no part in Apply or Cancel.
Hwnd PropertySheet::MakePage(int index) {
  Page& page = *pages_[static_cast<std::size_t>(index)];
  if (page.hwnd) return page.hwnd;
  if (!page.spec.tmpl) return {};
  // Changed on a copy, since the template belongs to the caller.
  DialogTemplate tmpl = *page.spec.tmpl;
  // Turns a template meant for a dialog of its own into a borderless child. Visibility is removed
  // too, so the page appears only when ChangePage shows it.
  tmpl.style = (tmpl.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER)) |
               WS_CHILD | DS_CONTROL;
  tmpl.x = tmpl.y = 0;
  DialogProc proc = page.spec.proc;
  if (page.spec.object) {
    // Tells Dialog::Procedure which object the new window belongs to, so it must be set right
    // before the window is created.
    Dialog::creating_ = page.spec.object;
    proc = &Dialog::Procedure;
  }
  // The address of the spec stays valid when pages_ grows, because each Page is allocated
  // separately.
  page.hwnd = CreateDialogParam(tmpl, hwnd_, proc, reinterpret_cast<LParam>(&page.spec));
  // If creation did not take the object, it is cleared here, or the next dialog created could be
  // tied to this page.
  if (Dialog::creating_ == page.spec.object) Dialog::creating_ = nullptr;
  // Every page fills the page area, whatever size its own template has.
  if (page.hwnd)
    SetWindowPos(page.hwnd, kHwndTop, pageArea_.left, pageArea_.top, pageArea_.width(), pageArea_.height(),
                 SWP_NOZORDER);
  return page.hwnd;
}

// Sends the notification and returns the page's answer. A page without a window answers 0, which
// counts as agreement, so create the page first if its answer matters.
LResult PropertySheet::NotifyPage(int index, int code) {
  const Hwnd page = PageHwnd(index);
  if (!page) return 0;
  PageNotify notify;
  notify.hdr.from = hwnd_;
  notify.hdr.idFrom = 0;
  notify.hdr.code = code;
  return SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LParam>(&notify));
}

// Pages without a template are passed over. The result -1 fails the range checks of the callers.
int PropertySheet::IndexOfTemplate(LResult templateId) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->spec.tmpl && pages_[i]->spec.tmpl->id == templateId) return static_cast<int>(i);
  return -1;
}

// Asks the target whether it will become active before anything visible changes, so a false answer
// leaves the old page showing. It does not send PSN_KILLACTIVE; callers must have asked the old
// page.
bool PropertySheet::ChangePage(int target, int direction) {
  // Limits the number of tries, so pages that send the sheet to each other cannot loop forever: 3
  // pages allow 4 tries.
  for (int guard = PageCount() + 1; guard > 0; --guard) {
    if (target < 0 || target >= PageCount()) return false;
    if (!MakePage(target)) return false;
    const LResult answer = NotifyPage(target, PSN_SETACTIVE);
    if (answer == 0) break;
    if (answer == -1) {
      // Skips a refusing page. With 3 pages and direction +1, a refusal by page 1 leads to page 2,
      // and a refusal there gives 3, which the range check turns into false.
      target += direction;
      continue;
    }
    // An unknown id becomes -1 and fails the range check on the next round.
    target = IndexOfTemplate(answer);
  }
  const Hwnd old = PageHwnd(active_);
  active_ = target;
  const Hwnd now = PageHwnd(target);
  // Old and new can be the same page, which must not be hidden then.
  if (old && old != now) ShowWindow(old, SW_HIDE);
  ShowWindow(now, SW_SHOW);
  // Keeps the tab in step when the change did not come from a click on it or when pages were
  // skipped. A wizard has no tab control.
  if (const Hwnd tab = GetDlgItem(hwnd_, ID_TABCONTROL)) TabControl(tab).Select(target);
  return true;
}

void PropertySheet::Back() {
  const LResult answer = NotifyPage(active_, PSN_WIZBACK);
  if (answer == -1) return;
  const int target = answer == 0 ? active_ - 1 : IndexOfTemplate(answer);
  // On the first page the target is -1, so nothing happens and the page is not asked to give up
  // being active.
  if (target < 0) return;
  if (NotifyPage(active_, PSN_KILLACTIVE) != 0) return;
  ChangePage(target, -1);
}

void PropertySheet::Next() {
  const LResult answer = NotifyPage(active_, PSN_WIZNEXT);
  if (answer == -1) return;
  const int target = answer == 0 ? active_ + 1 : IndexOfTemplate(answer);
  if (target < 0 || target >= PageCount()) return;
  // Asked only once a target is known, so the page is not validated for a move that cannot happen.
  if (NotifyPage(active_, PSN_KILLACTIVE) != 0) return;
  ChangePage(target, +1);
}

// Only the active page is asked, and with PSN_WIZFINISH alone. PSN_KILLACTIVE is not sent, so
// OnKillActive does not run here.
void PropertySheet::Finish() {
  if (NotifyPage(active_, PSN_WIZFINISH) != 0) return;
  EndDialog(hwnd_, ID_WIZFINISH);
}

bool PropertySheet::Apply() {
  // The active page must first accept its own input; only then are the pages applied in order.
  if (NotifyPage(active_, PSN_KILLACTIVE) != 0) return false;
  for (int i = 0; i < PageCount(); ++i) {
    if (!PageHwnd(i)) continue;
    const LResult answer = NotifyPage(i, PSN_APPLY);
    if (answer == PSNRET_NOERROR) continue;
    // PSNRET_INVALID brings the refusing page forward, while other refusals leave the current
    // page. Pages before it have already been applied.
    if (answer == PSNRET_INVALID && i != active_) ChangePage(i, +1);
    return false;
  }
  // Reached only when all the created pages agreed, so after a failure the change marks and the
  // Apply button stay as they were.
  for (auto& page : pages_) page->changed = false;
  EnableWindow(GetDlgItem(hwnd_, ID_APPLY_NOW), false);
  return true;
}

// The active page alone can refuse; after that each created page gets PSN_RESET, also those not
// showing.
void PropertySheet::Cancel() {
  if (NotifyPage(active_, PSN_QUERYCANCEL) != 0) return;
  for (int i = 0; i < PageCount(); ++i)
    if (PageHwnd(i)) NotifyPage(i, PSN_RESET);
  EndDialog(hwnd_, IDCANCEL);
}

void PropertySheet::UpdateButtons() {
  if (!(flags_ & PSH_WIZARD)) return;
  const Hwnd back = GetDlgItem(hwnd_, ID_WIZBACK);
  const Hwnd next = GetDlgItem(hwnd_, ID_WIZNEXT);
  const Hwnd finish = GetDlgItem(hwnd_, ID_WIZFINISH);
  // With a finish text set, Finish is the only way on, and the flags in wizardButtons_ no longer
  // count.
  if (finishText_) {
    ShowWindow(back, SW_HIDE);
    ShowWindow(next, SW_HIDE);
    ShowWindow(finish, SW_SHOW);
    EnableWindow(finish, true);
    return;
  }
  EnableWindow(back, (wizardButtons_ & PSWIZB_BACK) != 0);
  // Either finish flag puts Finish in Next's place, but only PSWIZB_FINISH enables it. Back with
  // PSWIZB_DISABLEDFINISH gives a working Back and a greyed Finish.
  const bool finishShown = (wizardButtons_ & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  ShowWindow(next, finishShown ? SW_HIDE : SW_SHOW);
  ShowWindow(finish, finishShown ? SW_SHOW : SW_HIDE);
  EnableWindow(next, (wizardButtons_ & PSWIZB_NEXT) != 0);
  EnableWindow(finish, (wizardButtons_ & PSWIZB_FINISH) != 0);
}

// The return value says whether the message was handled; the answer itself goes into result, which
// Procedure passes on.
bool PropertySheet::OnSheetMessage(const Message& message, LResult& result) {
  switch (message.message) {
    case WM_COMMAND: {
      if (message.CommandCode() != BN_CLICKED) return false;
      switch (message.CommandId()) {
        case ID_WIZBACK: Back(); return true;
        case ID_WIZNEXT: Next(); return true;
        case ID_WIZFINISH: Finish(); return true;
        case ID_APPLY_NOW: Apply(); return true;
        case IDCANCEL: Cancel(); return true;
        case IDOK:
          if (flags_ & PSH_WIZARD) {
            // Enter in a wizard: the default button is Next or Finish.
            if (IsWindowVisible(GetDlgItem(hwnd_, ID_WIZFINISH)))
              Finish();
            else if (IsWindowEnabled(GetDlgItem(hwnd_, ID_WIZNEXT)))
              Next();
          } else if (Apply()) {
            // OK closes the sheet only if Apply succeeded; otherwise it stays open for the user to
            // correct the input.
            EndDialog(hwnd_, IDOK);
          }
          return true;
        default: return false;
      }
    }
    case WM_NOTIFY: {
      if (message.lParam == 0) return false;
      const NotifyHeader& header = message.Notify();
      if (header.idFrom != static_cast<std::uintptr_t>(ID_TABCONTROL)) return false;
      if (header.code == TCN_SELCHANGING) {
        // A result of 1 stops the tab from moving. The old page is asked here, so TCN_SELCHANGE
        // below does not ask again.
        result = NotifyPage(active_, PSN_KILLACTIVE) != 0 ? 1 : 0;
        return true;
      }
      if (header.code == TCN_SELCHANGE) {
        const int wanted = TabControl(header.from).Selection();
        // The tab control has already moved by now, so its selection is put back when no page
        // accepts.
        if (!ChangePage(wanted, +1)) TabControl(header.from).Select(active_);
        return true;
      }
      return false;
    }
    case PSM_SETCURSEL: {
      const int index = static_cast<int>(message.wParam);
      result = 0;
      if (index < 0 || index >= PageCount()) return true;
      // While no page is active there is none to ask. Leaving early keeps the result 0, which
      // SetActivePage reports as false.
      if (active_ >= 0 && NotifyPage(active_, PSN_KILLACTIVE) != 0) return true;
      result = ChangePage(index, +1) ? 1 : 0;
      return true;
    }
    case PSM_SETWIZBUTTONS:
      wizardButtons_ = static_cast<unsigned>(message.lParam);
      UpdateButtons();
      return true;
    case PSM_PRESSBUTTON: {
      // wParam is an index into this table, so its order is part of the message's meaning: 2
      // presses Finish and 3 presses OK.
      static constexpr int kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
      if (message.wParam >= std::size(kIds)) return true;
      const int id = kIds[message.wParam];
      const Hwnd button = GetDlgItem(hwnd_, id);
      // Goes the same way as a real click, so a button that is missing or disabled does nothing.
      if (button && IsWindowEnabled(button))
        SendMessage(hwnd_, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED), HwndParam(button));
      return true;
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      const Hwnd page = ParamHwnd(static_cast<LParam>(message.wParam));
      for (auto& p : pages_)
        if (p->hwnd == page) p->changed = message.message == PSM_CHANGED;
      // Apply depends on all the pages: if two have changed and one takes it back, the button
      // stays enabled.
      const bool any = std::any_of(pages_.begin(), pages_.end(), [](const auto& p) { return p->changed; });
      EnableWindow(GetDlgItem(hwnd_, ID_APPLY_NOW), any);
      return true;
    }
    case PSM_SETTITLE:
      if (message.lParam) SetWindowText(hwnd_, reinterpret_cast<const char16_t*>(message.lParam));
      return true;
    case PSM_SETFINISHTEXT:
      if (message.lParam) SetDlgItemText(hwnd_, ID_WIZFINISH, reinterpret_cast<const char16_t*>(message.lParam));
      finishText_ = true;
      UpdateButtons();
      return true;
    case PSM_GETCURRENTPAGEHWND:
      result = HwndParam(PageHwnd(active_));
      return true;
    case PSM_HWNDTOINDEX: {
      const Hwnd page = ParamHwnd(static_cast<LParam>(message.wParam));
      result = -1;
      for (int i = 0; i < PageCount(); ++i)
        if (page && PageHwnd(i) == page) result = i;
      return true;
    }
    case PSM_INDEXTOHWND:
      result = HwndParam(PageHwnd(static_cast<int>(message.wParam)));
      return true;
    case PSM_IDTOINDEX:
      result = IndexOfTemplate(message.lParam);
      return true;
    default:
      return false;
  }
}

std::intptr_t PropertySheet::Procedure(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    auto* sheet = reinterpret_cast<PropertySheet*>(lParam);
    // Later messages find the sheet through this slot. It and hwnd_ are set before Build, because
    // creating controls and pages already sends messages here.
    SetWindowLongPtr(hwnd, DWLP_USER, lParam);
    sheet->hwnd_ = hwnd;
    sheet->Build();
    // Runs before the first page is activated, so buttons that the page sets while handling
    // PSN_SETACTIVE are not overwritten.
    sheet->UpdateButtons();
    // With 3 pages a start page of 7 becomes 2. If neither that page nor a later one accepts, the
    // search starts again from the first.
    if (!sheet->ChangePage(std::clamp(sheet->startPage_, 0, sheet->PageCount() - 1), +1)) sheet->ChangePage(0, +1);
    return 1;
  }
  auto* sheet = reinterpret_cast<PropertySheet*>(GetWindowLongPtr(hwnd, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG have no sheet yet and are left unhandled.
  if (!sheet) return 0;
  LResult result = 0;
  if (!sheet->OnSheetMessage(Message{hwnd, message, wParam, lParam}, result)) return 0;
  // The return value of a dialog procedure only says that the message was handled, so the real
  // answer is stored separately.
  SetDialogResult(hwnd, result);
  return 1;
}

}  // namespace platform::ui
