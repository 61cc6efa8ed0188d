// The built-in controls: lists, ranges, edits, dropped files and where the
// mouse goes.
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/dropped_files.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// Builds a panel of built-in controls from one template, works them through their wrappers,
// messages and simulated input, and checks their state and what their parent is told. Listener is
// the panel's procedure and writes notifications, scrolls, drops and mouse moves to gHeard as
// text. That log is shared by the tests, so those that compare it clear it before they make the
// panel. Drops and mouse moves need PumpMessages before the log is read. Each test destroys its
// panel at the end.
class ControlsTest : public testing::UiTest {};

std::vector<std::string> gHeard;

// Plays the part of the parent. The answer to UDN_DELTAPOS goes through SetDialogResult, since the
// return value only says whether the message was handled. A nonzero answer refuses the change: 2+1
// is 3 and passes, 3+1 is 4 and is refused.
std::intptr_t Listener(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    if (header->code == UDN_DELTAPOS) {
      const auto* change = reinterpret_cast<const UpDownNotify*>(lParam);
      gHeard.push_back("delta " + std::to_string(change->pos) + "+" + std::to_string(change->delta));
      SetDialogResult(hwnd, change->pos + change->delta > 3);  // refuse beyond 3
      return 1;
    }
  }
  // The low word is the scroll code and the high word the position.
  if (message == WM_VSCROLL) gHeard.push_back("vscroll " + std::to_string(LoWord(wParam)) + " " + std::to_string(HiWord(wParam)));
  if (message == WM_DROPFILES) {
    std::string files;
    for (unsigned i = 0; i < DragQueryFileCount(wParam); ++i) {
      const std::u16string file = DragQueryFile(wParam, i);
      // Copies unit by unit into bytes, which keeps the name intact only while it is plain ASCII.
      files += " " + std::string(file.begin(), file.end());
    }
    const Point at = DragQueryPoint(wParam);
    gHeard.push_back("drop" + files + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
    // Gives up the drop's data, so the names and the point have to be read before this.
    DragFinish(wParam);
  }
  if (message == WM_MOUSEMOVE) {
    const Point p = PointFromParam(lParam);
    gHeard.push_back("mouse " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  return message == WM_INITDIALOG;
}

// The order of the items matters: the up-down control 4 comes right after edit 3 and so takes it
// as its buddy.
const DialogTemplate kPanel(0, u"Panel", 200, 120,
                            {item::ComboBox(1, 10, 10, 80, 60, CBS_DROPDOWNLIST | CBS_SORT), item::ListBox(2, 100, 10, 80, 40),
                             item::EditBox(3, 10, 30, 40, 14), item::UpDown(4, 0, 0, 10, 14), item::ProgressBar(5, 10, 60, 100, 10),
                             item::Label(6, u"label", 10, 80, 60, 10), item::PushButton(7, u"button", 120, 80, 50, 14)});

TEST_F(ControlsTest, ASortedComboBoxKeepsItsItemsInOrderWithoutRegardToCase) {
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  ComboBox printers(GetDlgItem(panel, 1));
  // Added out of order on purpose. Without regard to case "apex" comes before "Quorvex", and a
  // name that is the start of a longer one comes first.
  for (const char16_t* name : {u"Quorvex PX-315 (2)", u"apex", u"Quorvex PX-315", u"Zeta"}) printers.Add(name);
  EXPECT_EQ(printers.ItemText(0), u"apex");
  EXPECT_EQ(printers.ItemText(1), u"Quorvex PX-315");
  EXPECT_EQ(printers.ItemText(2), u"Quorvex PX-315 (2)");
  EXPECT_EQ(printers.ItemText(3), u"Zeta");
  EXPECT_EQ(printers.FindExact(u"ZETA"), 3);
  EXPECT_EQ(printers.FindExact(u"Zet"), -1);
  printers.Select(2);
  EXPECT_EQ(GetWindowText(printers.hwnd()), u"Quorvex PX-315 (2)") << "a drop-down list's text is its selection";
  printers.Delete(0);
  EXPECT_EQ(printers.Selection(), 1) << "the selection follows its item";
  // Item 1 is now the selected one; deleting it leaves no selection instead of moving it to a
  // neighbour.
  printers.Delete(1);
  EXPECT_EQ(printers.Selection(), -1);
  EXPECT_EQ(printers.Select(7), CB_ERR);
  EXPECT_EQ(printers.ItemText(9), u"");
  DestroyWindow(panel);
}

TEST_F(ControlsTest, AListBoxKeepsItemDataAndInsertsWhereAsked) {
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  ListBox list(GetDlgItem(panel, 2));
  list.Add(u"b");
  // Pushes "b" from index 0 to 1, so the 42 set next belongs to "b".
  list.Insert(0, u"a");
  list.SetItemData(1, 42);
  EXPECT_EQ(list.ItemText(0), u"a");
  EXPECT_EQ(list.ItemData(1), 42);
  // Index 5 is past the end of a two-item list: the insert is refused and the count stays 2.
  EXPECT_EQ(list.Insert(5, u"z"), LB_ERR);
  EXPECT_EQ(list.Count(), 2);
  DestroyWindow(panel);
}

TEST_F(ControlsTest, AProgressBarClampsItsMovesAndStartsAgainWhenStepsGoPastTheTop) {
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  ProgressBar bar(GetDlgItem(panel, 5));
  bar.SetRange(0, 20);
  // DeltaPos returns the position before the move: 0, then 1. The second move would reach 31 and
  // is held at 20.
  EXPECT_EQ(bar.DeltaPos(1), 0);
  EXPECT_EQ(bar.DeltaPos(30), 1);
  EXPECT_EQ(bar.Pos(), 20);
  bar.SetStep(15);
  bar.SetPos(10);
  // 10 + 15 is 25, past the top of 20. A step then goes back to the bottom of the range, where
  // DeltaPos would have stopped at the top.
  bar.StepIt();
  EXPECT_EQ(bar.Pos(), 0);
  EXPECT_EQ(SendMessage(bar.hwnd(), PBM_SETRANGE, 0, MakeLParam(0, 100)), MakeLParam(0, 20)) << "the old range";
  DestroyWindow(panel);
}

TEST_F(ControlsTest, AnUpDownOffersEachChangeToItsParentAndShowsItInItsBuddy) {
  gHeard.clear();
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  UpDown spin(GetDlgItem(panel, 4));
  // The range would allow 4, so the refusal below can only come from Listener.
  spin.SetRange(0, 5);
  spin.SetPos(2);
  EXPECT_TRUE(input::Spin(spin.hwnd(), 1));
  EXPECT_FALSE(input::Spin(spin.hwnd(), 1)) << "the parent refuses 4";
  EXPECT_EQ(spin.Pos(), 3);
  EXPECT_EQ(GetDlgItemText(panel, 3), u"3");
  // An accepted change is offered first, then reported with the new position 3 and closed by an
  // end-of-scroll message. A refused one leaves nothing but its offer.
  const std::vector<std::string> expected = {"delta 2+1", "vscroll 4 3", "vscroll 8 0", "delta 3+1"};
  EXPECT_EQ(gHeard, expected);
  DestroyWindow(panel);
}

TEST_F(ControlsTest, TypingIntoAnEditStopsAtItsLimitAndAReadOnlyEditRefuses) {
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  Edit comment(GetDlgItem(panel, 3));
  comment.SetLimit(17);
  // Typing succeeds even though the limit drops the rest: ten digits and seven letters make 17.
  ASSERT_TRUE(input::TypeText(comment.hwnd(), u"0123456789abcdefghij"));
  EXPECT_EQ(comment.Text(), u"0123456789abcdefg");
  comment.SetReadOnly(true);
  EXPECT_FALSE(input::TypeText(comment.hwnd(), u"x"));
  comment.SetText(u"set by the program");
  EXPECT_EQ(comment.Text(), u"set by the program") << "the limit binds the user only";
  DestroyWindow(panel);
}

TEST_F(ControlsTest, FilesDroppedReachTheWindowThatAcceptsThem) {
  gHeard.clear();
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  const std::vector<std::u16string> files = {u"C:\\a.vlp", u"C:\\b.vlp"};
  EXPECT_FALSE(input::DropFiles(GetDlgItem(panel, 2), files)) << "nothing accepts files yet";
  DragAcceptFiles(panel, true);
  // The list box does not accept files itself, so the drop goes up to the panel, which now does.
  ASSERT_TRUE(input::DropFiles(GetDlgItem(panel, 2), files, Point{1, 2}));
  PumpMessages();
  ASSERT_EQ(gHeard.size(), 1u);
  // The list box starts at 100, 10 dialog units, which is 150, 16 pixels with base units 6 x 13;
  // the drop point adds 1, 2.
  EXPECT_EQ(gHeard[0], "drop C:\\a.vlp C:\\b.vlp at 151,18") << "the point in the panel's client area";
  DestroyWindow(panel);
}

TEST_F(ControlsTest, TheMouseOverALabelReachesTheDialogButNotOverAButton) {
  gHeard.clear();
  const Hwnd panel = CreateDialogParam(kPanel, {}, &Listener, 0);
  // MouseMove takes points in the panel's client area, so both rectangles are converted from
  // screen coordinates.
  const Rect label = ScreenToClient(panel, GetWindowRect(GetDlgItem(panel, 6)));
  const Rect button = ScreenToClient(panel, GetWindowRect(GetDlgItem(panel, 7)));
  input::MouseMove(panel, Point{label.left + 2, label.top + 2});
  input::MouseMove(panel, Point{button.left + 2, button.top + 2});
  PumpMessages();
  // Two moves, one entry: the label lets the mouse through to the dialog, while the button keeps
  // it.
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0], "mouse " + std::to_string(label.left + 2) + "," + std::to_string(label.top + 2));
  DestroyWindow(panel);
}

}  // namespace
}  // namespace platform::ui
