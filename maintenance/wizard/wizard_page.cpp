// The pages' shared behaviour.
#include "wizard/wizard_page.h"

#include "app/maint_texts.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"
#include "wizard/wizard_pictures.h"

namespace maint {
namespace ui = platform::ui;

// Gives the wizard's pages their common behaviour in three layers. The base page sets texts, owns
// its picture's bitmap, passes the sheet's return marker on and paints the header separator. The
// timed page holds the wizard buttons back until a timer tick, and the confirm page ties them to a
// Yes/No answer. Both filter messages in OnMessage and hand the rest down to the base. Derived
// pages have to call StartButtonTimer or ResetAnswer from their own OnSetActive, since nothing
// here does it for them.
CWizardPage::CWizardPage(CKeloSheet& sheet, const ui::DialogTemplate& tmpl, const ui::MessageMap* messages,
                         PageLook look)
    : PropertyPage(tmpl, messages), sheet_(sheet), look_(look) {}

CWizardPage::~CWizardPage() {
  if (bitmap_) ui::DeleteObject(bitmap_);
}

void CWizardPage::PostButtons(unsigned flags) {
  // Posted rather than sent, so the sheet handles it after the current activation handler has
  // returned.
  ui::PostMessage(sheet_.hwnd(), ui::PSM_SETWIZBUTTONS, 0, static_cast<ui::LParam>(flags));
}

void CWizardPage::SetTexts(std::span<const PageText> texts) {
  for (const PageText& t : texts) SetTextById(Item(t.control), t.string);
}

void CWizardPage::ShowPicture(int id) {
  // The page owns the new bitmap from here on, and the destructor deletes the last one. An unknown
  // `id` gives a null handle, which clears the control while the old picture is still deleted.
  bitmap_ = LoadWizardBitmap(id);
  const ui::BitmapHandle old = ui::Static(Item(kPictureControl)).SetBitmap(bitmap_);
  if (old && old != bitmap_) ui::DeleteObject(old);
}

std::int32_t CWizardPage::TakeReturnMarker() {
  const std::int32_t marker = sheet_.GetReturnMarker();
  // The reset makes a marker count for one activation only; a page that needs it later must store
  // the returned value.
  sheet_.SetReturnMarker(-1);
  return marker;
}

bool CWizardPage::OnInitDialog() {
  const bool focus = PropertyPage::OnInitDialog();
  if (look_.caption != 0) sheet_.SetControlWeight(Item(look_.caption), ui::FW_SEMIBOLD);
  return focus;
}

bool CWizardPage::OnMessage(const ui::Message& message, ui::LResult& result) {
  if (message.message == ui::WM_PAINT) {
    // The scope is opened even when there is no separator: a handled WM_PAINT must validate the
    // window, or Windows keeps sending the message.
    ui::PaintScope paint(hwnd());
    if (look_.separatorUnder != 0)
      CKeloSheet::DrawHeaderSeparator(paint.canvas(), Item(look_.separatorUnder), hwnd(), look_.separatorExtra);
    result = 0;
    return true;
  }
  return PropertyPage::OnMessage(message, result);
}

namespace {
constexpr std::uintptr_t kButtonTimer = 1;
constexpr unsigned kButtonDelayMs = 20;
}  // namespace

CTimedButtonsPage::CTimedButtonsPage(CKeloSheet& sheet, const ui::DialogTemplate& tmpl, PageLook look,
                                     unsigned buttonsAtTick)
    : CWizardPage(sheet, tmpl, nullptr, look), buttonsAtTick_(buttonsAtTick) {}

void CTimedButtonsPage::StartButtonTimer() {
  // Windows delivers WM_TIMER only when no posted message is waiting, so the empty button set
  // takes effect before the tick brings the buttons back.
  SetTimer(kButtonTimer, kButtonDelayMs);
  PostButtons(0);
}

bool CTimedButtonsPage::OnMessage(const ui::Message& message, ui::LResult& result) {
  if (message.message == ui::WM_TIMER && message.wParam == kButtonTimer) {
    PostButtons(buttonsAtTick_);
    // Windows timers repeat; killing it at the first tick makes this a single delay.
    KillTimer(kButtonTimer);
    result = 0;
    return true;
  }
  return CWizardPage::OnMessage(message, result);
}

CConfirmPage::CConfirmPage(CKeloSheet& sheet, const ui::DialogTemplate& tmpl, const ui::MessageMap* messages,
                           PageLook look, int clickNextText)
    : CWizardPage(sheet, tmpl, messages, look), clickNextText_(clickNextText) {}

// Needed on each activation, because the dialog's controls keep the last answer between visits.
// Next stays off until Yes is clicked.
void CConfirmPage::ResetAnswer() {
  PostButtons(ui::PSWIZB_BACK);
  SetCheck(kYesRadio, false);
  SetCheck(kNoRadio, false);
  ShowItem(kReadjustButton, false);
  ShowItem(clickNextText_, false);
}

void CConfirmPage::Answer(bool yes) {
  PostButtons(yes ? ui::PSWIZB_BACK | ui::PSWIZB_NEXT : ui::PSWIZB_BACK);
  ShowItem(kReadjustButton, !yes);
  ShowItem(clickNextText_, yes);
}

bool CConfirmPage::OnMessage(const ui::Message& message, ui::LResult& result) {
  // Clicks on the two radios end here; other commands, such as the Re-adjust button, go on to the
  // base page.
  if (message.message == ui::WM_COMMAND && message.CommandCode() == ui::BN_CLICKED &&
      (message.CommandId() == kYesRadio || message.CommandId() == kNoRadio)) {
    Answer(message.CommandId() == kYesRadio);
    result = 0;
    return true;
  }
  return CWizardPage::OnMessage(message, result);
}

}  // namespace maint
