// The advanced dialog under a script: its start from the block, the enable
// rules, the colour list and custom colour, help texts, OK, Enter, Escape and Cancel.
#include "advanced_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "advanced_language.h"
#include "advanced_template.h"
#include "k315adui.h"
#include "platform/modules/module_location.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace advanced {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

// Drives the real modal dialog with scripted input and checks what it shows and what it writes
// back to the settings block. A test prepares a block, queues steps on script() and then calls
// Run, in that order, because DoModal does not return until a step has closed the dialog. Lambdas
// given to Then look at the live controls, while the block is checked after Run. The fixture
// points the library's folder at root(), so the colour list is missing unless a test writes it
// with WriteColors before Run.
class AdvancedDialogTest : public platform::testing::UiTest {
 protected:
  AdvancedDialogTest() {
    // ReadColorTable derives the path of "K315.vlt" from this module's folder, so the override
    // must be in place before a dialog is loaded.
    platform::OverrideModuleFolder("K315AdUi.dll", root().string());
    // Just these two string tables are copied; the missing-language test relies on 1036 having
    // none here.
    for (const char* language : {"1033", "1041"}) {
      const std::string name = std::string("K315AdUi.") + language + ".strings";
      fs::copy_file(fs::path(PX_BIN_FOLDER) / name, root() / name);
    }
    // The language outlives a dialog call: one test leaves it at 1041, so it is set again for the
    // next test.
    SetAppLanguage(1033);
  }
  // Binary mode keeps the line feeds as written, and the temporary stream closes at the end of the
  // statement, so the file is complete before the dialog reads it.
  void WriteColors(const std::string& text) { std::ofstream(root() / "K315.vlt", std::ios::binary) << text; }
  // Looks in whichever window is in front at that moment, so it and the two helpers below belong
  // inside Then steps, while the dialog is open.
  static ui::Hwnd Front(int id) { return ui::GetDlgItem(ui::input::FrontWindow(), id); }
  static bool Enabled(int id) { return ui::IsWindowEnabled(Front(id)); }
  static std::u16string Text(int id) { return ui::GetWindowText(Front(id)); }

  // Fields not set here are zero, so the transparent colour is off, the print mode is 0 and no
  // custom colour exists. 0x123456 is in none of the test lists, which makes an untouched colour
  // recognisable.
  static AdvancedSettings Block() {
    AdvancedSettings block{};
    block.inkVolume = 4;
    block.tolerance = 20;
    block.chokeWidth = 2;
    block.whiteEnabled = 1;
    block.transparentRgb = 0x123456;
    return block;
  }
  // Runs the dialog on `block` as the entry does.
  std::intptr_t Run(AdvancedSettings& block) {
    // A fresh dialog per run means that a second run knows the first one's choices solely through
    // the block. Store is skipped on any result but IDOK, which is how cancelling keeps the block
    // unchanged.
    CAdvancedDlg dialog;
    dialog.Load(block);
    const std::intptr_t result = dialog.DoModal();
    if (result == ui::IDOK) dialog.Store(block);
    return result;
  }
};

TEST_F(AdvancedDialogTest, DoublePrintingStoresPrintModeOneAndEmptiesTheInkVolume) {
  AdvancedSettings block = Block();
  block.whiteEnabled = 0;  // Color Only: the colour-ink group is enabled
  script()
      .Then([] {
        EXPECT_TRUE(Enabled(kInkVolumeSlider));
        EXPECT_TRUE(Enabled(kYellowBlackPrinting));
        EXPECT_FALSE(Enabled(kToleranceSlider));
        EXPECT_FALSE(Enabled(kColorList));
      })
      .Click(kDoublePrinting)
      .Then([] {
        EXPECT_EQ(ui::Trackbar(Front(kInkVolumeSlider)).Pos(), 0);
        EXPECT_FALSE(Enabled(kInkVolumeSlider));
        EXPECT_FALSE(Enabled(kYellowBlackPrinting));
      })
      .Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  EXPECT_EQ(block.printMode, 1);
  // The block came in with 4; the emptied slider position is what gets stored.
  EXPECT_EQ(block.inkVolume, 0);
}

TEST_F(AdvancedDialogTest, YellowBlackPrintingDisablesDoublePrinting) {
  AdvancedSettings block = Block();
  block.whiteEnabled = 0;
  script().Click(kYellowBlackPrinting).Then([] { EXPECT_FALSE(Enabled(kDoublePrinting)); }).Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  EXPECT_EQ(block.printMode, 2);
  // Unlike double printing, this mode keeps the ink volume the block came with.
  EXPECT_EQ(block.inkVolume, 4);
}

TEST_F(AdvancedDialogTest, WhiteInUseDisablesTheColourInkGroupAndFollowsTheTransparentSwitch) {
  AdvancedSettings block = Block();
  script()
      .Then([] {
        // The int{} casts give the list one element type, since 1030 and 1039, the ends of the ink
        // scale, are plain integers. The list below holds enumerators alone and needs no casts.
        for (int id : {int{kInkVolumeSlider}, int{kInkVolumeLabel}, int{kDoublePrinting}, int{kYellowBlackPrinting}, 1030, 1039})
          EXPECT_FALSE(Enabled(id)) << id;
        for (int id : {kTransparentOn, kChokeSlider, kChokeLabel, kMultiPass, kUniDirectional}) EXPECT_TRUE(Enabled(id)) << id;
        // The transparent colour is off: its list, button and tolerance wait.
        for (int id : {kColorList, kCustomColorButton, kToleranceSlider, kToleranceValue}) EXPECT_FALSE(Enabled(id)) << id;
      })
      .Click(kTransparentOn)
      .Then([] {
        for (int id : {kColorList, kCustomColorButton, kToleranceSlider, kToleranceValue}) EXPECT_TRUE(Enabled(id)) << id;
      })
      .Click(kMultiPass)
      .Click(kUniDirectional)
      .Trackbar(kChokeSlider, 7)
      .Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  EXPECT_EQ(block.transparentOn, 1);
  EXPECT_EQ(block.multiPass, 1);
  EXPECT_EQ(block.uniDirectional, 1);
  EXPECT_EQ(block.chokeWidth, 7);
  // Both print mode buttons were disabled throughout, so the mode stays 0.
  EXPECT_EQ(block.printMode, 0);
}

TEST_F(AdvancedDialogTest, ToleranceZeroOpensAt31AndIsShownLessOne) {
  AdvancedSettings block = Block();
  block.tolerance = 0;
  script()
      .Then([] {
        // A stored 0 is replaced by position 31, and the text shows the position less one: 31
        // reads "30", and position 1 reads "0".
        EXPECT_EQ(ui::Trackbar(Front(kToleranceSlider)).Pos(), 31);
        EXPECT_EQ(Text(kToleranceValue), u"30");
      })
      .Click(kTransparentOn)
      .Trackbar(kToleranceSlider, 1)
      .Then([] { EXPECT_EQ(Text(kToleranceValue), u"0"); })
      .Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  // The block receives the slider position, 1, and not the "0" on display.
  EXPECT_EQ(block.tolerance, 1);
}

TEST_F(AdvancedDialogTest, ListColoursAndACustomColourBeforeThem) {
  WriteColors("3\n255,255,255,White\n0,0,0,Black\n0,177,64,Green\n");
  AdvancedSettings block = Block();
  block.transparentOn = 1;
  // Positions count from 0, so 2 is Green, the third line after the count.
  block.colorIndex = 2;
  script()
      .Then([] {
        EXPECT_EQ(ui::ComboBox(Front(kColorList)).Count(), 3);
        EXPECT_EQ(ui::ComboBox(Front(kColorList)).Selection(), 2);
      })
      .Click(kCustomColorButton)
      .ChooseColor(ui::Rgb(10, 20, 30))
      .Then([] {
        // The custom colour goes in front of the three from the file and becomes the selection, so
        // Green moves from position 2 to 3.
        EXPECT_EQ(ui::ComboBox(Front(kColorList)).Count(), 4);
        EXPECT_EQ(ui::ComboBox(Front(kColorList)).Selection(), 0);
      })
      .Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  // Must be fatal, because the next line indexes the first element.
  ASSERT_EQ(script().colorDialogs().size(), 1u);
  // The colour dialog starts from 0 here, not from the selected Green.
  EXPECT_EQ(script().colorDialogs()[0].initial, 0u);
  EXPECT_EQ(block.colorIndex, 0);
  EXPECT_EQ(block.customSelected, 1);
  EXPECT_EQ(block.customExists, 1);
  EXPECT_EQ(block.customRgb, ui::Rgb(10, 20, 30));
  EXPECT_EQ(block.transparentRgb, ui::Rgb(10, 20, 30));

  // Reopened: the custom colour stays at position 0, the file's colours
  // behind it; Green is now position 3.
  script().Select(kColorList, 3).Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  EXPECT_EQ(block.colorIndex, 3);
  EXPECT_EQ(block.customSelected, 0);
  // Choosing a file colour clears customSelected but not customExists, so the custom colour
  // remains available for later runs.
  EXPECT_EQ(block.customExists, 1);
  EXPECT_EQ(block.transparentRgb, ui::Rgb(0, 177, 64));
}

TEST_F(AdvancedDialogTest, ACustomColourIsKeptWithoutTheListFile) {
  AdvancedSettings block = Block();
  block.transparentOn = 1;
  script()
      .Then([] { EXPECT_EQ(ui::ComboBox(Front(kColorList)).Count(), 0); })
      .Click(kCustomColorButton)
      .ChooseColor(ui::Rgb(200, 100, 50))
      .Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  // With an empty list the custom colour is the sole entry, and it is still stored as the
  // transparent colour.
  EXPECT_EQ(block.customSelected, 1);
  EXPECT_EQ(block.transparentRgb, ui::Rgb(200, 100, 50));
}

TEST_F(AdvancedDialogTest, WithoutTheListFileTheColourAndItsPositionStay) {
  AdvancedSettings block = Block();
  block.colorIndex = 2;
  script().Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  // Position 2 does not exist in an empty list, yet OK must write back neither a corrected index
  // nor another colour.
  EXPECT_EQ(block.colorIndex, 2);
  EXPECT_EQ(block.transparentRgb, 0x123456u);
}

TEST_F(AdvancedDialogTest, CancelledColourDialogChangesNothing) {
  AdvancedSettings block = Block();
  block.transparentOn = 1;
  // Cancel answers the colour dialog; the advanced dialog stays open and is closed by the OK click
  // after it.
  script().Click(kCustomColorButton).Cancel().Click(kOkButton);
  EXPECT_EQ(Run(block), ui::IDOK);
  EXPECT_EQ(block.customExists, 0);
  EXPECT_EQ(block.customSelected, 0);
}

TEST_F(AdvancedDialogTest, EnterLeavesTheDialogOpenEscapeAndCancelLeaveTheBlock) {
  AdvancedSettings block = Block();
  block.transparentOn = 1;
  const AdvancedSettings before = block;
  // Had Enter closed the dialog as OK, Run would return IDOK. The two changes before Escape give
  // the final comparison something to catch.
  script().Key(ui::VK_RETURN).Click(kMultiPass).Trackbar(kToleranceSlider, 40).Key(ui::VK_ESCAPE);
  EXPECT_EQ(Run(block), ui::IDCANCEL);
  script().Click(kMultiPass).Click(kCancelButton);
  EXPECT_EQ(Run(block), ui::IDCANCEL);
  // One comparison of all bytes covers both runs, as neither may have written to the block.
  EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
}

// The help areas lie where the controls lie as seen from the window's
// top-left corner, frame and caption included, 36 pixels higher at the top
// and 28 at the bottom: a little above a control its help already shows,
// and its lowest pixels show that of the area before.
TEST_F(AdvancedDialogTest, HelpFollowsTheMouse) {
  // The table's order matters: returning to Double Printing before the BottomMiddle move shows
  // that the help stayed as it was, since Custom Color would otherwise already be on display.
  AdvancedSettings block = Block();
  enum Where { TopLeft, AboveMiddle, BottomMiddle };
  const struct {
    int control;
    Where where;
    std::u16string help;  // the start of the help shown afterwards
  } moves[] = {
      {kDoublePrinting, TopLeft, u"Double Printing:"},
      {kCustomColorButton, AboveMiddle, u"Custom Color:"},     // 5 pixels above the button
      {kDoublePrinting, TopLeft, u"Double Printing:"},
      {kCustomColorButton, BottomMiddle, u"Double Printing:"},  // its last row: no area
      {kColorList, TopLeft, u"Transparent Color:"},
  };
  script()
      .Then([&] {
        const ui::Hwnd dialog = ui::input::FrontWindow();
        for (const auto& m : moves) {
          // WM_MOUSEMOVE carries client coordinates, so the control's screen rectangle is
          // converted first.
          const ui::Rect r = ui::ScreenToClient(dialog, ui::GetWindowRect(Front(m.control)));
          const int x = m.where == TopLeft ? r.left + 2 : (r.left + r.right) / 2;
          // A rectangle's bottom edge is exclusive, so bottom - 1 is the control's last row.
          const int y = m.where == TopLeft ? r.top + 2 : m.where == AboveMiddle ? r.top - 5 : r.bottom - 1;
          // Sent to the dialog itself, although the point may lie over a child control.
          // SendMessage returns after the message is handled, so the texts can be read at once.
          ui::SendMessage(dialog, ui::WM_MOUSEMOVE, 0, ui::MakeLParam(x, y));
          EXPECT_EQ(Text(kHelpText).substr(0, m.help.size()), m.help) << m.control << " at " << x << ", " << y;
          const std::string at = "X = " + std::to_string(x) + "\nY = " + std::to_string(y);
          // The position text is plain ASCII, so widening it character by character gives valid
          // UTF-16.
          EXPECT_EQ(Text(kMousePosition), std::u16string(at.begin(), at.end()));
        }
      })
      .Click(kCancelButton);
  EXPECT_EQ(Run(block), ui::IDCANCEL);
}

TEST_F(AdvancedDialogTest, TheEntryShowsTheCallersLanguageAndChangesTheBlockOnlyOnOk) {
  AdvancedSettings block = Block();
  script()
      .Then([] {
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"Quorvex PX-315 詳細設定");
        EXPECT_EQ(Text(kCancelButton), u"キャンセル");
        EXPECT_EQ(Text(kOkButton), u"OK");
      })
      .Click(kMultiPass)
      .Click(kOkButton);
  AdvancedDlg(&block, 1041);
  EXPECT_EQ(block.multiPass, 1);
  // The caller's language is still in force after the dialog has closed.
  EXPECT_EQ(AppLanguage(), 1041u);
  AdvancedDlg(nullptr, 1033);  // nothing to edit: no dialog
}

TEST_F(AdvancedDialogTest, AMissingLanguageKeepsTheTemplateTexts) {
  AdvancedSettings block = Block();
  script()
      .Then([] { EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"Quorvex PX-315 Advanced menu"); })
      .Click(kCancelButton);
  // The title checked above therefore comes from the dialog template, and the dialog still opens
  // and can be cancelled.
  AdvancedDlg(&block, 1036);  // no French table in this folder
}

}  // namespace
}  // namespace advanced
