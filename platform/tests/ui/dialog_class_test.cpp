// Dialog classes written like framework dialogs: the handler table, data
// exchange, pre-translation, timers and subclassed controls.
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// Drives one sample settings dialog through modal and modeless life and checks what its handlers,
// data exchange and pre-translation did. A modal test queues script steps first and then calls
// DoModal, whose loop plays them; handlers append to the dialog's event log, and the test compares
// that log and the exchanged members once DoModal has returned. Modeless tests call Create and
// inject input directly instead. The subclassing test also shares two globals with its window
// procedure, so it resets the counter before it starts.
class DialogClassTest : public testing::UiTest {};

// Group() on 1007 opens the radio group that runs on through 1009, so data exchange treats the
// three buttons as one index from 0 to 2.
const DialogTemplate kSettings(
    1001, u"Settings", 240, 140,
    {item::CheckBox(1002, u"Double Printing", 10, 10, 100, 10), item::EditBox(1003, 10, 25, 100, 14),
     item::ComboBox(1004, 10, 45, 100, 80), item::Trackbar(1005, 10, 65, 100, 15), item::Label(1006, u"0", 115, 68, 20, 8),
     item::RadioButton(1007, u"C", 10, 85, 20, 10).Group(), item::RadioButton(1008, u"M", 35, 85, 20, 10),
     item::RadioButton(1009, u"Y", 60, 85, 20, 10), item::PushButton(1010, u"Apply", 130, 120, 50, 14),
     item::PushButton(1011, u"Cancel", 185, 120, 50, 14)});

class SettingsDialog : public Dialog {
 public:
  SettingsDialog() : Dialog(kSettings, &kMessages) {}

  int doublePrinting = 1;
  std::u16string comment = u"shirt";
  int platen = 1;
  int plane = 2;
  std::vector<std::string> events;
  bool swallowEscape = false;

 protected:
  // The strings and the range go in before the base call because that call loads the members into
  // the controls: platen 1 can only be selected once a second string exists.
  bool OnInitDialog() override {
    ComboBox platens(Item(1004));
    platens.Add(u"Standard");
    platens.Add(u"Youth");
    Trackbar(Item(1005)).SetRange(0, 40);
    SetTimer(1, 100);
    return Dialog::OnInitDialog();  // UpdateData(false)
  }
  // One list serves both directions: UpdateData(false) fills the controls from the members,
  // UpdateData(true) reads them back. The radio value is an index counted from 1007, so 1009 is 2.
  void DoDataExchange(DataExchange& dx) override {
    dx.Check(1002, doublePrinting);
    dx.Text(1003, comment);
    dx.ComboIndex(1004, platen);
    dx.Radio(1007, plane);
  }
  // Returning true drops the message before the dialog's own key handling sees it, so Escape never
  // becomes a cancel while the flag is set.
  bool PreTranslateMessage(Message& message) override {
    return swallowEscape && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE;
  }
  // The base is not called, so Enter is logged but leaves the dialog open.
  void OnOK() override { events.push_back("enter ignored"); }

 private:
  void OnApply() {
    events.push_back("apply");
    // The dialog ends with IDOK only after the save succeeded, so a caller that gets IDOK can rely
    // on the members.
    if (UpdateData(true)) EndDialog(IDOK);
  }
  void OnCancelButton() { EndDialog(IDCANCEL); }
  void OnPlatenChanged() { events.push_back("platen " + std::to_string(ComboBox(Item(1004)).Selection())); }
  void OnPlane(int id) { events.push_back("plane " + std::to_string(id)); }
  LResult OnScroll(const Message& m) {
    // Integer division picks the digit: 37 / 10 is 3, shown as "3". The range set at start, 0 to
    // 40, keeps the result a single character.
    SetItemText(1006, std::u16string(1, static_cast<char16_t>(u'0' + Trackbar(m.ControlHwnd()).Pos() / 10)));
    return 0;
  }
  void OnTimer(std::uintptr_t id) {
    events.push_back("timer " + std::to_string(id));
    // Killing the timer in its first tick makes it fire once, so the script's second Advance(100)
    // adds no event.
    KillTimer(id);
  }
  static const MessageMap kMessages;
};

const MessageMap SettingsDialog::kMessages = {
    MapCommand(1010, &SettingsDialog::OnApply),
    MapCommand(1011, &SettingsDialog::OnCancelButton),
    MapNotify(1004, CBN_SELCHANGE, &SettingsDialog::OnPlatenChanged),
    MapCommandRange(1007, 1009, &SettingsDialog::OnPlane),
    MapMessage(WM_HSCROLL, &SettingsDialog::OnScroll),
    MapTimer(&SettingsDialog::OnTimer),
};

TEST_F(DialogClassTest, TheHandlerTableDispatchesByControlNotificationAndMessage) {
  SettingsDialog dialog;
  script()
      .Then([&] {
        // Loaded from the members.
        EXPECT_TRUE(dialog.IsChecked(1002));
        EXPECT_EQ(dialog.ItemText(1003), u"shirt");
        EXPECT_TRUE(dialog.IsChecked(1009));
      })
      .Select(1004, 0)
      .Click(1007)
      .Trackbar(1005, 37)
      .Advance(100)
      .Advance(100)
      .Key(VK_RETURN)
      .Click(1002)
      .Type(1003, u"poster")
      .Click(1010);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Loading platen 1 and plane 2 at the start logs nothing; only the script's own selection and
  // click do. The trackbar, check box and edit box have no logging handler, so those steps leave
  // no entry either.
  const std::vector<std::string> expected = {"platen 0", "plane 1007", "timer 1", "enter ignored", "apply"};
  EXPECT_EQ(dialog.events, expected);
  // Saved into the members by OK's data exchange.
  EXPECT_EQ(dialog.doublePrinting, 0);
  EXPECT_EQ(dialog.comment, u"poster");
  EXPECT_EQ(dialog.platen, 0);
  EXPECT_EQ(dialog.plane, 0);
  EXPECT_FALSE(dialog.hwnd()) << "the window is gone once the dialog ended";
}

TEST_F(DialogClassTest, TheScrollHandlerSeesTheNewPosition) {
  SettingsDialog dialog;
  // Position 37 must already be readable inside the scroll handler for the label to show 3.
  script().Trackbar(1005, 37).Then([&] { EXPECT_EQ(dialog.ItemText(1006), u"3"); }).Click(1011);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogClassTest, PreTranslationCanSwallowEscape) {
  SettingsDialog dialog;
  dialog.swallowEscape = true;
  script().Key(VK_ESCAPE).Then([&] { EXPECT_TRUE(dialog.hwnd()); }).Then([&] { dialog.swallowEscape = false; })
      .Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "Esc reaches OnCancel once no longer swallowed";
}

TEST_F(DialogClassTest, AModelessDialogLivesUntilDestroyed) {
  SettingsDialog dialog;
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
  EXPECT_EQ(input::FrontWindow(), dialog.hwnd());
  ASSERT_TRUE(input::Click(dialog.Item(1007)));
  EXPECT_EQ(dialog.events, std::vector<std::string>{"plane 1007"});
  // The handle is copied first because the dialog clears its own on destruction, and the old value
  // is needed to ask whether the window still exists.
  const Hwnd hwnd = dialog.hwnd();
  dialog.DestroyWindow();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(dialog.hwnd());
}

// The colour list's own procedure sees the mouse over it first, as the
// advanced dialog's subclassed list does.
WindowProc gOldProc = nullptr;
int gMovesSeen = 0;
// Everything is passed on to the procedure that SubclassWindow returned, so the control keeps its
// class behaviour and only the counting is added.
LResult CountingProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_MOUSEMOVE) ++gMovesSeen;
  return CallWindowProc(gOldProc, hwnd, message, wParam, lParam);
}

TEST_F(DialogClassTest, ASubclassedControlGetsItsMessagesBeforeItsClass) {
  gMovesSeen = 0;
  SettingsDialog dialog;
  ASSERT_TRUE(dialog.Create());
  const Hwnd list = dialog.Item(1004);
  gOldProc = SubclassWindow(list, &CountingProc);
  // The list's rectangle is converted to the dialog's client coordinates, so 3 pixels inside its
  // corner hits the list and 3 pixels outside hits the dialog. Only the first move may be counted.
  const Rect r = ScreenToClient(dialog.hwnd(), GetWindowRect(list));
  ASSERT_TRUE(input::MouseMove(dialog.hwnd(), Point{r.left + 3, r.top + 3}));
  ASSERT_TRUE(input::MouseMove(dialog.hwnd(), Point{r.left - 3, r.top - 3}));  // the dialog itself
  PumpMessages();
  EXPECT_EQ(gMovesSeen, 1);
  // The list still answers its class messages through the old procedure: two strings from
  // OnInitDialog plus this one make 3.
  SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LParam>(u"still a combo box"));
  EXPECT_EQ(ComboBox(list).Count(), 3);
}

}  // namespace
}  // namespace platform::ui
