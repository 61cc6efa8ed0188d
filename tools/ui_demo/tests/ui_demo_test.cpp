// The demonstration dialog played by a script, headless: every control kind,
// the nested dialogs and the painting it records.
#include <gtest/gtest.h>

#include "demo_dialog.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/painting.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace ui_demo {
namespace {

using namespace platform::ui;

// Plays each test as a queue of user actions: script() collects the steps first, and they run in
// order while DoModal holds the dialog open. Checks on controls sit in Then steps, because the
// windows must still exist when they are read. What the script recorded of message boxes and
// colour dialogs is checked after DoModal returns. Each script ends with a step that closes the
// dialog, which lets DoModal come back.
class UiDemoTest : public platform::testing::UiTest {};

// Asked afresh at each call, so the same helper means the message box, the wizard or the dialog,
// whichever is in front at that step. Control() looks only inside that window.
Hwnd Front() { return input::FrontWindow(); }
Hwnd Control(int id) { return GetDlgItem(Front(), id); }

TEST_F(UiDemoTest, EveryControlKindTakesTheUsersInput) {
  DemoDialog dialog;
  script()
      .Type(kComment, u"A comment longer than seventeen")
      .Select(kPlaten, 2)
      .Select(kColourList, 3)
      .Click(kColorOnly)
      .Click(kBlackInk)
      .Trackbar(kMask, 5)
      .Spin(kCopiesSpin, 1)
      .Spin(kCopiesSpin, 1)
      .Click(kRun)
      .Advance(1000)  // ten ticks of the 100 ms timer, 5 each
      .Click(kRun)
      .Advance(1000)
      .DropFiles({u"C:\\Jobs\\poster.vlp", u"C:\\Jobs\\shirt.vlp"})
      .Then([] {
        // The field keeps 17 characters of what was typed, the trailing space included.
        EXPECT_EQ(GetWindowText(Control(kComment)), u"A comment longer ");
        EXPECT_EQ(ComboBox(Control(kPlaten)).Selection(), 2);
        // The platen's text must still stand here, so none of the later steps up to this point may
        // write to the status line.
        EXPECT_EQ(GetWindowText(Control(kStatus)), u"Platen: Adult 16x18");
        EXPECT_EQ(ComboBox(Control(kColourList)).Selection(), 3);
        EXPECT_EQ(IsDlgButtonChecked(Front(), kColorOnly), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(Front(), kColorWhite), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(Front(), kBlackInk), BST_UNCHECKED);
        EXPECT_EQ(GetWindowText(Control(kMaskValue)), u"5");
        EXPECT_EQ(GetWindowText(Control(kCopies)), u"3");
        // Ten ticks at 5 each give 50. The second click on Run and another 1000 ms must not carry
        // the same count on to 100.
        EXPECT_EQ(ProgressBar(Control(kProgress)).Pos(), 50);
        ListBox files(Control(kDropped));
        // A failed ASSERT leaves only this lambda, before the items are read; the rest of the
        // script still plays and closes the dialog.
        ASSERT_EQ(files.Count(), 2);
        EXPECT_EQ(files.ItemText(1), u"shirt.vlp");
        EXPECT_EQ(files.ItemData(1), 1);
      })
      .MouseMove(300, 340)  // the dialog's own surface, below the status line
      .Then([] { EXPECT_EQ(GetWindowText(Control(kStatus)), u"X = 300  Y = 340"); })
      .Select(kTabs, 1)
      .Then([] {
        // Choosing tab 1 swaps the two controls: one is hidden as the other is shown.
        EXPECT_FALSE(IsWindowVisible(Control(kPreview)));
        EXPECT_TRUE(IsWindowVisible(Control(kNotes)));
      })
      .Click(IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(UiDemoTest, TheButtonsOpenAMessageBoxAWizardAndTheCommonDialogs) {
  DemoDialog dialog;
  script()
      .Click(kMessage)
      .Answer(IDCANCEL)
      .Then([] { EXPECT_EQ(GetWindowText(Control(kStatus)), u"Message: Cancel"); })
      .Click(kWizard)
      .Click(ID_WIZNEXT)
      .Then([] { EXPECT_FALSE(IsWindowVisible(GetDlgItem(Front(), ID_WIZFINISH))) << "not confirmed yet"; })
      .Click(5)
      .Click(ID_WIZFINISH)
      .Then([] { EXPECT_EQ(GetWindowText(Control(kStatus)), u"Wizard finished."); })
      .Click(kColour)
      .ChooseColor(Rgb(250, 10, 20))
      .Click(kOpen)
      .ChooseFile(u"C:\\Jobs\\poster")
      .Then([] {
        // The file was chosen without an extension, and the name comes back with .vlp added.
        EXPECT_EQ(GetWindowText(Control(kChosenFile)), u"C:\\Jobs\\poster.vlp");
        // Has the preview painted before its recording is read, so that the fills show the new
        // colour and not the one before it.
        UpdateWindow(Control(kPreview));
        const std::vector<DrawOp> fills = RecordedPainting(Control(kPreview), DrawKind::FillRect);
        ASSERT_GE(fills.size(), 2u);
        // The index follows the paint order: the swatch is the second fill, after one that comes
        // before it.
        EXPECT_EQ(fills[1].rect, kSwatch);
        EXPECT_EQ(fills[1].color, Rgb(250, 10, 20)) << "the swatch in the colour chosen";
      })
      .Click(IDCANCEL);
  dialog.DoModal();
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  // Four UTF-16 units, so only the opening word of the message is held fixed.
  EXPECT_EQ(script().messageBoxes()[0].text.substr(0, 4), u"白インク");
  EXPECT_EQ(script().messageBoxes()[0].type, MB_OKCANCEL | MB_ICONINFORMATION);
  ASSERT_EQ(script().colorDialogs().size(), 1u);
  // The dialog was offered the starting colour, since nothing had been chosen before it opened.
  EXPECT_EQ(script().colorDialogs()[0].initial, kFirstSwatch);
}

TEST_F(UiDemoTest, ThePreviewStretchesItsPictureWithHalftoningInsideTheClip) {
  DemoDialog dialog;
  script()
      .Then([] {
        UpdateWindow(Control(kPreview));
        const std::vector<DrawOp> images = RecordedPainting(Control(kPreview), DrawKind::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].stretchMode, StretchMode::Halftone);
        // The size of the source picture, not of the area it is stretched over.
        EXPECT_EQ(images[0].imageSize, (Size{16, 8}));
        // The picture reaches past the platen's corner; the clip keeps it inside.
        const Rect& clip = images[0].clip;
        // The clip has to end before the picture does on both sides; a picture that fitted inside
        // would not show that clipping works.
        EXPECT_LT(clip.right, images[0].rect.right);
        EXPECT_LT(clip.bottom, images[0].rect.bottom);
        const std::vector<DrawOp> text = RecordedPainting(Control(kPreview), DrawKind::Text);
        ASSERT_EQ(text.size(), 2u);
        EXPECT_EQ(text[0].font.weight, FW_BOLD);
        EXPECT_EQ(text[1].text, u"白");
      })
      .SystemCommand(16)
      .Answer(IDOK)
      .Close();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the close box is Cancel";
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].caption, u"About");
}

}  // namespace
}  // namespace ui_demo
