// Dialogs from templates: dialog units, the messages and notifications a
// dialog procedure gets in their order, the dialog keys and the modal loop's end.
#include "platform/ui/dialog_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using namespace item;

// Makes dialogs from templates, modeless and modal, and checks their layout in pixels, the order
// of their notifications, their radio groups and how a modal loop ends. A modal call returns only
// when its dialog is over, so its script steps are queued beforehand and played by the loop inside
// it. LoggingProc turns the messages it knows into lines of gLog, which the tests compare as a
// whole. The dialog procedures are plain functions and share what they learn through globals, so a
// test that reads the log clears it first.
class DialogBoxTest : public testing::UiTest {};

std::vector<std::string> gLog;

// An empty name means that LoggingProc leaves the message out, which keeps the expected lists free
// of painting, mouse and other traffic.
std::string Name(unsigned message) {
  switch (message) {
    case WM_INITDIALOG: return "init";
    case WM_COMMAND: return "command";
    case WM_HSCROLL: return "hscroll";
    case WM_VSCROLL: return "vscroll";
    case WM_NOTIFY: return "notify";
    case WM_DESTROY: return "destroy";
    case WM_SHOWWINDOW: return "show";
    default: return "";
  }
}

// Logs what a dialog procedure is told; ends the dialog on IDOK / IDCANCEL.
std::intptr_t LoggingProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  std::string name = Name(message);
  if (name.empty()) return 0;
  if (message == WM_COMMAND) {
    name += " " + std::to_string(LoWord(wParam)) + "/" + std::to_string(HiWord(wParam));
    // Reads the check state at the moment of the notification, which shows whether the button
    // changed before or after it told its parent. Other classes are left out because BM_GETCHECK
    // is a button message.
    if (const Hwnd control = ParamHwnd(lParam); control && GetClassName(control) == kButtonClass)
      name += " check=" + std::to_string(SendMessage(control, BM_GETCHECK));
  } else if (message == WM_HSCROLL || message == WM_VSCROLL) {
    name += " " + std::to_string(LoWord(wParam)) + " pos=" + std::to_string(HiWord(wParam));
  } else if (message == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NotifyHeader*>(lParam);
    name += " " + std::to_string(header.idFrom) + "/" + std::to_string(header.code);
  } else if (message == WM_INITDIALOG) {
    name += " param=" + std::to_string(lParam);
  }
  gLog.push_back(name);
  if (message == WM_COMMAND && (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL)) {
    // The added 100 shows that the result came from this call and is not the bare button id:
    // Cancel is 2 and gives 102.
    EndDialog(hwnd, static_cast<std::intptr_t>(LoWord(wParam)) + 100);
    return 1;
  }
  return message == WM_INITDIALOG ? 1 : 0;
}

// Group() on 1002 starts the radio group that 1003 belongs to; the check box 1001 comes before it
// and stays outside. DefPushButton makes 1007 the one that Enter presses.
const DialogTemplate kControls(
    100, u"Controls", 200, 120,
    {CheckBox(1001, u"Check", 7, 7, 60, 10),
                 RadioButton(1002, u"One", 7, 20, 60, 10).Group().Style(WS_TABSTOP),
                 RadioButton(1003, u"Two", 7, 32, 60, 10),
                 EditBox(1004, 80, 7, 60, 14),
                 ComboBox(1005, 80, 25, 60, 60),
                 Trackbar(1006, 7, 50, 100, 15),
                 DefPushButton(1007, u"Go", 80, 95, 50, 14),
                 PushButton(IDCANCEL, u"Cancel", 140, 95, 50, 14)});

TEST_F(DialogBoxTest, DialogUnitsBecomePixelsWithTheBaseUnitsOfTheFont) {
  // 8 points: base units 6 x 13; 9 points: 7 x 15. x * bx / 4 and y * by / 8,
  // halves rounded away from zero, position and size each on its own.
  EXPECT_EQ(DialogBaseUnits(Font{u"MS Shell Dlg", 8}), (Size{6, 13}));
  EXPECT_EQ(DialogBaseUnits(Font{u"MS Shell Dlg", 9}), (Size{7, 15}));
  struct Case {
    int points;
    int x, y, cx, cy;
    Rect pixels;
  };
  // Rounding size and position separately shows in the first case: its right edge is 149 + 158 =
  // 307, while converting the edge itself, 204 units, would give 306.
  const Case cases[] = {
      {8, 99, 37, 105, 14, {149, 60, 149 + 158, 60 + 23}},  // 148.5, 60.125, 157.5, 22.75
      {9, 99, 37, 105, 14, {173, 69, 173 + 184, 69 + 26}},  // 173.25, 69.375, 183.75, 26.25
      {8, 0, 0, 334, 332, {0, 0, 501, 540}},                // 501, 539.5
  };
  for (const Case& c : cases) {
    const DialogTemplate tmpl =
        DialogTemplate(0, u"", 400, 400, {Label(10, u"x", c.x, c.y, c.cx, c.cy)}).WithFont({u"MS Shell Dlg", c.points});
    const Hwnd dialog = CreateDialogParam(tmpl, {}, &LoggingProc, 0);
    ASSERT_TRUE(dialog);
    const Rect label = GetWindowRect(GetDlgItem(dialog, 10));
    // Compared in client coordinates, so that the dialog's frame and its place on the screen play
    // no part.
    EXPECT_EQ(ScreenToClient(dialog, label), c.pixels) << c.points << " points";
    DestroyWindow(dialog);
  }
}

TEST_F(DialogBoxTest, ControlsNotifyTheirParentInTheSystemsOrder) {
  gLog.clear();
  // The combo box starts empty, so its item has to be added by a step, once the dialog exists and
  // before Select uses it. Enter presses 1007, on which LoggingProc does not end the dialog, so
  // Esc still finds it open.
  script()
      .Click(1001)
      .Click(1003)
      .Type(1004, u"abc")
      .Then([] { SendDlgItemMessage(input::FrontWindow(), 1005, CB_ADDSTRING, 0, reinterpret_cast<LParam>(u"x")); })
      .Select(1005, 0)
      .Trackbar(1006, 40)
      .Key(VK_RETURN)
      .Key(VK_ESCAPE);
  EXPECT_EQ(DialogBoxParam(kControls, {}, &LoggingProc, 77), IDCANCEL + 100);
  // Command lines read id/notification code. Moving from the edit to the combo box makes the edit
  // report its lost focus before the selection change arrives.
  const std::vector<std::string> expected = {
      "init param=77",
      "show",
      "command 1001/0 check=1",       // the auto check box is checked before BN_CLICKED
      "command 1003/0 check=1",       // the radio button too
      "command 1004/256",             // EN_SETFOCUS: typing puts the focus in the edit
      "command 1004/1024",            // EN_UPDATE
      "command 1004/768",             // EN_CHANGE
      "command 1004/512",             // EN_KILLFOCUS: the combo box takes the focus
      "command 1005/1",               // CBN_SELCHANGE
      "hscroll 4 pos=40",             // TB_THUMBPOSITION
      "hscroll 8 pos=0",              // TB_ENDTRACK
      "command 1007/0 check=0",       // Enter: the default button
      "command 2/0 check=0",          // Esc: IDCANCEL
      "destroy"};
  EXPECT_EQ(gLog, expected);
}

TEST_F(DialogBoxTest, AutoRadioButtonsUncheckTheRestOfTheirGroup) {
  const Hwnd dialog = CreateDialogParam(kControls, {}, &LoggingProc, 0);
  // Sets the first button directly, so that the click on 1003 has something to uncheck.
  CheckDlgButton(dialog, 1002, BST_CHECKED);
  ASSERT_TRUE(input::Click(GetDlgItem(dialog, 1003)));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1002), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1003), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1001), BST_UNCHECKED) << "the check box is in another group";
  DestroyWindow(dialog);
}

TEST_F(DialogBoxTest, DisabledHiddenAndDisabledParentControlsTakeNoInput) {
  const Hwnd dialog = CreateDialogParam(kControls, {}, &LoggingProc, 0);
  EnableWindow(GetDlgItem(dialog, 1001), false);
  EXPECT_FALSE(input::Click(GetDlgItem(dialog, 1001)));
  ShowWindow(GetDlgItem(dialog, 1004), SW_HIDE);
  EXPECT_FALSE(input::TypeText(GetDlgItem(dialog, 1004), u"x"));
  // The trackbar itself is still enabled and visible; its disabled parent alone is enough to block
  // the input.
  EnableWindow(dialog, false);
  EXPECT_FALSE(input::MoveTrackbar(GetDlgItem(dialog, 1006), 3));
  // Besides returning false, refused input must leave the state alone: the box is still unchecked
  // and the trackbar still at 0.
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1001), BST_UNCHECKED);
  EXPECT_EQ(SendDlgItemMessage(dialog, 1006, TBM_GETPOS), 0);
  DestroyWindow(dialog);
}

// Ends the dialog from within WM_INITDIALOG, before it is shown. Its log entry would betray a
// window that appeared all the same.
std::intptr_t EndsAtInit(Hwnd hwnd, unsigned message, WParam, LParam) {
  if (message == WM_INITDIALOG) {
    EndDialog(hwnd, 42);
    return 1;
  }
  if (message == WM_SHOWWINDOW) gLog.push_back("shown");
  return 0;
}

TEST_F(DialogBoxTest, ADialogEndedWhileItIsMadeIsNeverShownAndReturnsAtOnce) {
  gLog.clear();
  // No steps are queued: the dialog is over before its loop would wait for input.
  EXPECT_EQ(DialogBoxParam(kControls, {}, &EndsAtInit), 42);
  EXPECT_TRUE(gLog.empty());
}

Hwnd gOuter;
std::intptr_t gInnerResult = 0;

std::intptr_t InnerProc(Hwnd hwnd, unsigned message, WParam wParam, LParam) {
  if (message == WM_COMMAND && LoWord(wParam) == 1007) {
    EndDialog(hwnd, 7);
    return 1;
  }
  return message == WM_INITDIALOG;
}

// Opens the inner dialog from inside its own command handler, so this call stays unfinished until
// the inner loop ends and gInnerResult is set. Both dialogs use the same template; the procedure
// decides what button 1007 does.
std::intptr_t OuterProc(Hwnd hwnd, unsigned message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) gOuter = hwnd;
  if (message == WM_COMMAND && LoWord(wParam) == 1007) {
    gInnerResult = DialogBoxParam(kControls, hwnd, &InnerProc);
    return 1;
  }
  if (message == WM_COMMAND && LoWord(wParam) == IDCANCEL) {
    EndDialog(hwnd, 9);
    return 1;
  }
  return message == WM_INITDIALOG;
}

TEST_F(DialogBoxTest, ANestedModalDialogDisablesItsOwnerAndPlaysTheStepsThatFollow) {
  // The first click does not return until the inner dialog has ended, so the inner loop plays the
  // next steps. The owner is enabled again by the time the second check runs, and the last click
  // goes to the outer dialog.
  script()
      .Click(1007)                                                    // the outer opens the inner
      .Then([] {
        EXPECT_EQ(GetParent(input::FrontWindow()), gOuter);
        EXPECT_FALSE(IsWindowEnabled(gOuter));
      })
      .Click(1007)                                                    // the inner ends with 7
      .Then([] { EXPECT_TRUE(IsWindowEnabled(gOuter)); })
      .Click(IDCANCEL);                                               // the outer ends with 9
  EXPECT_EQ(DialogBoxParam(kControls, {}, &OuterProc), 9);
  EXPECT_EQ(gInnerResult, 7);
  EXPECT_FALSE(IsWindow(gOuter));
}

TEST_F(DialogBoxTest, ADialogLeftWaitingAfterTheLastStepIsClosedWithItsCloseBox) {
  gLog.clear();
  // This click only checks the box and leaves the dialog open with nothing to follow. The close
  // box then arrives as IDCANCEL, which LoggingProc turns into 102.
  script().Click(1001);
  EXPECT_EQ(DialogBoxParam(kControls, {}, &LoggingProc), IDCANCEL + 100);
  ASSERT_EQ(script().problems().size(), 1u);
  EXPECT_NE(script().problems()[0].find("\"Controls\" waited for input"), std::string::npos);
  script().TakeProblems();
}

// Claims to handle each command but never calls EndDialog, so the close box has no effect.
std::intptr_t IgnoresClose(Hwnd, unsigned message, WParam, LParam) { return message == WM_COMMAND || message == WM_INITDIALOG; }

TEST_F(DialogBoxTest, ADialogThatIgnoresItsCloseBoxIsEndedWhenTheScriptRunsOut) {
  // The -1 comes from the loop being ended from outside, as this procedure gives no result of its
  // own.
  EXPECT_EQ(DialogBoxParam(kControls, {}, &IgnoresClose), -1);
  EXPECT_EQ(script().TakeProblems().size(), 1u);
}

TEST_F(DialogBoxTest, TheUpDownControlTakesThePreviousControlAsItsBuddyAtItsRightEdge) {
  const DialogTemplate tmpl(0, u"", 100, 40, {EditBox(1, 10, 10, 40, 14), UpDown(2, 0, 0, 10, 14)});
  const Hwnd dialog = CreateDialogParam(tmpl, {}, &LoggingProc, 0);
  const Hwnd edit = GetDlgItem(dialog, 1);
  const Hwnd spin = GetDlgItem(dialog, 2);
  // The edit was 15..75 (10 and 40 units); the up-down (15 pixels) takes its right end.
  EXPECT_EQ(ScreenToClient(dialog, GetWindowRect(edit)).right, 60);
  // The template's 0, 0 for the up-down is not used. It keeps its own width, 10 units or 15
  // pixels, and takes its top and height from the edit: 16 and 23 pixels, so its bottom is at 39.
  EXPECT_EQ(ScreenToClient(dialog, GetWindowRect(spin)), (Rect{60, 16, 75, 39}));
  SendMessage(spin, UDM_SETRANGE32, 0, 10);
  // Setting the position also writes it into the buddy, so the edit's text changes without being
  // set directly.
  SendMessage(spin, UDM_SETPOS32, 0, 4);
  EXPECT_EQ(GetWindowText(edit), u"4");
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace platform::ui
