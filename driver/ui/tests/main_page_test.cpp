// The main setting page in its sheet, driven by a script: the page switch,
// every control rule, Default, the platen list, the job comment, Advanced,
// help texts and what Apply stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "page/main_page_template.h"
#include "platform/registry/registry.h"
#include "platform/modules/module_location.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "sheet_fixture.h"

namespace ui_plugin {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

// Drives the document sheet as a user would and checks both what the page shows and what Apply
// stores. A test first queues its steps on script() and then calls RunSheet, which plays them
// while the sheet is open. Expectations inside Then look at the live controls; those after
// RunSheet look at the returned DEVMODE, whose private part comes from Part. WaitForMainPage must
// come before steps that touch the page, because the sheet reaches it by a delayed switch, and
// each script ends with OK or Cancel so that the sheet closes.
class MainPageTest : public testing::SheetTest {};

TEST_F(MainPageTest, TheSheetMovesToTheMainPageAndOkStoresWhatItShows) {
  script()
      .Then(WaitForMainPage)
      .Then([] {
        // The driver's defaults on the page.
        EXPECT_TRUE(Checked(kColorWhite));
        EXPECT_TRUE(Checked(kBlackInk));
        EXPECT_TRUE(Checked(kColorMatching));
        EXPECT_EQ(Position(kMaskSlider), 3);
        EXPECT_EQ(Position(kHighlightSlider), 0);
        EXPECT_EQ(Text(kSaturationValue), u"5");
        EXPECT_EQ(Text(kContrastValue), u"5");
        EXPECT_EQ(ui::ComboBox(Front(kPlatenList)).Count(), 4);
        // List positions are the platen indexes that get stored: selecting item 1 below must give
        // platenIndex 1 and the form name "Youth 10x12".
        EXPECT_EQ(ui::ComboBox(Front(kPlatenList)).ItemText(1), u"Youth 10x12");
        EXPECT_EQ(Text(kAdvancedButton), u"Advanced");
      })
      .Select(kPlatenList, 1)
      .Type(kJobComment, u"front print")
      .Click(kWhiteOnly)
      .Trackbar(kMaskSlider, 5)
      .Trackbar(kHighlightSlider, 2)
      .Trackbar(kSaturationSlider, 12)
      .Trackbar(kContrastSlider, 0)
      .Then([] { EXPECT_EQ(Text(kSaturationValue), u"12"); })
      .Click(ui::IDOK);
  const auto result = RunSheet();
  EXPECT_EQ(result.sheetResult, ui::IDOK);
  EXPECT_TRUE(result.applied);
  const driver::PrivateDevmode part = Part(result);
  EXPECT_EQ(part.platenIndex, 1);
  EXPECT_EQ(std::u16string(part.jobComment), u"front print");
  EXPECT_EQ(part.whiteOnly, 1);
  // The three ink radios are stored as two flags; Color+White is the state with both at 0.
  EXPECT_EQ(part.colorOnly, 0);
  EXPECT_EQ(part.maskLevel, 5);
  // Highlight is stored as a level and not as the slider position: positions 0, 1, 2 and 3 become
  // 0, 200, 300 and 400.
  EXPECT_EQ(part.highlight, 300);
  EXPECT_EQ(part.saturation, 12);
  // A stored 0 already means never set and would reopen at 5, so a chosen 0 needs a code of its
  // own outside the 0 to 40 scale.
  EXPECT_EQ(part.contrast, 41);  // 0 with colour matching on
  EXPECT_EQ(part.colorMatchingOff, 0);
  // The public part has to agree with the private one: the form name and resolution must follow
  // the choices made on the plug-in's page.
  EXPECT_EQ(pxprint::FieldText(result.devmode.publicPart.dmFormName), u"Youth 10x12");
  EXPECT_EQ(result.devmode.publicPart.dmPrintQuality, 600);
  EXPECT_EQ(result.devmode.publicPart.dmYResolution, 600);
  // Run-time pointers never reach the stored part.
  for (std::uint8_t b : part.uiHelper) EXPECT_EQ(b, 0);
  for (std::uint8_t b : part.uiCommonParam) EXPECT_EQ(b, 0);
}

TEST_F(MainPageTest, CancelStoresNothing) {
  // The radio is changed first so that there is an edit for Cancel to throw away.
  script().Then(WaitForMainPage).Click(kColorOnly).Click(ui::IDCANCEL);
  const auto result = RunSheet();
  EXPECT_EQ(result.sheetResult, ui::IDCANCEL);
  EXPECT_FALSE(result.applied);
}

TEST_F(MainPageTest, MaskAndHighlightRules) {
  script()
      .Then(WaitForMainPage)
      .Trackbar(kHighlightSlider, 3)
      .Trackbar(kMaskSlider, 2)
      .Then([] {
        // Mask 2 both resets the highlight from 3 to 0 and locks its slider.
        EXPECT_EQ(Position(kHighlightSlider), 0);
        EXPECT_FALSE(Enabled(kHighlightSlider));
      })
      .Trackbar(kMaskSlider, 1)
      .Click(kBlackInk)  // unchecked now, and the mask goes back to 3
      .Then([] {
        // The mask stood at 1 before the click, so 3 can only come from the black ink rule, and
        // with it the highlight slider is released.
        EXPECT_EQ(Position(kMaskSlider), 3);
        EXPECT_TRUE(Enabled(kHighlightSlider));
        EXPECT_FALSE(Checked(kBlackInk));
      })
      .Click(ui::IDOK);
  const driver::PrivateDevmode part = Part(RunSheet());
  EXPECT_EQ(part.noBlackInk, 1);
  EXPECT_EQ(part.maskLevel, 3);
  // Unlocking the slider does not bring back the earlier position 3; the reset value is what gets
  // stored.
  EXPECT_EQ(part.highlight, 0);
}

TEST_F(MainPageTest, InkRadiosEnableTheirControls) {
  // The steps capture this array by reference, which holds because RunSheet plays them before the
  // test body returns. Streaming the id into each expectation names the control that failed.
  const int whiteVolume[] = {1095, 1170, 1109, 1113, 1114, 1115, 1116, kMaskSlider, 1171, 1117, 1118, 1119, 1120,
                             kHighlightSlider};
  script()
      .Then(WaitForMainPage)
      .Click(kColorOnly)
      .Then([&] {
        // Black ink can be chosen only with Color+White, while the white volume controls are also
        // open with White Only; the steps visit all three radios to tell the two rules apart.
        EXPECT_FALSE(Enabled(kBlackInk));
        for (int id : whiteVolume) EXPECT_FALSE(Enabled(id)) << id;
      })
      .Click(kWhiteOnly)
      .Then([&] {
        EXPECT_FALSE(Enabled(kBlackInk));
        for (int id : whiteVolume) EXPECT_TRUE(Enabled(id)) << id;
      })
      .Click(kColorWhite)
      .Then([] { EXPECT_TRUE(Enabled(kBlackInk)); })
      .Click(ui::IDCANCEL);
  // The result is dropped because the checks sit in the script, yet without this call none of them
  // would run.
  RunSheet();
}

TEST_F(MainPageTest, ColourMatchingSetsBothTrackbarsAndChangesTheirCoding) {
  script()
      .Then(WaitForMainPage)
      .Click(kColorMatching)  // off
      .Then([] {
        // Switching matching off moves both sliders to 0 and switching it on moves them to 5,
        // whatever they showed before.
        EXPECT_EQ(Position(kSaturationSlider), 0);
        EXPECT_EQ(Position(kContrastSlider), 0);
        EXPECT_EQ(Text(kContrastValue), u"0");
      })
      .Click(kColorMatching)  // on
      .Then([] {
        EXPECT_EQ(Position(kSaturationSlider), 5);
        EXPECT_EQ(Position(kContrastSlider), 5);
      })
      .Click(kColorMatching)  // off again, saturation 0 stays 0
      .Click(ui::IDOK);
  const driver::PrivateDevmode part = Part(RunSheet());
  EXPECT_EQ(part.colorMatchingOff, 1);
  // With matching off, 0 is stored plainly; the code 41 stands for 0 only while matching is on.
  EXPECT_EQ(part.saturation, 0);
  EXPECT_EQ(part.contrast, 0);
}

TEST_F(MainPageTest, StoredValuesOpenAsTheyWereChosen) {
  driver::PrivateDevmode part = DefaultPart();
  part.saturation = 41;  // chosen 0 with colour matching on
  part.contrast = 0;     // never set: opens at 5
  part.maskLevel = 0;    // unset: opens at 3
  part.highlight = 250;  // not a level: opens at 0
  part.colorOnly = 1;
  part.whiteOnly = 1;    // Color Only wins
  part.noBlackInk = 1;
  script()
      .Then(WaitForMainPage)
      .Then([] {
        EXPECT_EQ(Position(kSaturationSlider), 0);
        EXPECT_EQ(Position(kContrastSlider), 5);
        EXPECT_EQ(Position(kMaskSlider), 3);
        EXPECT_EQ(Position(kHighlightSlider), 0);
        EXPECT_TRUE(Checked(kColorOnly));
        EXPECT_FALSE(Checked(kWhiteOnly));
        EXPECT_FALSE(Checked(kBlackInk));
      })
      .Click(ui::IDOK);
  // No control is touched between opening and OK, so each difference from the starting part comes
  // from reading the values and writing them back.
  const driver::PrivateDevmode stored = Part(RunSheet(StartingFrom(part)));
  // 41 opens as position 0 and is coded as 41 again, so the choice survives the round trip.
  EXPECT_EQ(stored.saturation, 41);
  // The unset 0 opened at 5 and is now stored as a real 5; the mask goes the same way from 0 to 3.
  EXPECT_EQ(stored.contrast, 5);
  EXPECT_EQ(stored.maskLevel, 3);
  EXPECT_EQ(stored.highlight, 0);
  EXPECT_EQ(stored.colorOnly, 1);
  // Both flags came in set, but the page writes them from one radio group, so only one can leave
  // set.
  EXPECT_EQ(stored.whiteOnly, 0);
}

TEST_F(MainPageTest, DefaultResetsThePageAndTheAdvancedValues) {
  driver::PrivateDevmode part = DefaultPart();
  // Each value set here differs from the one expected after Default, so a field that Default
  // skipped would show up below.
  part.platenIndex = 2;
  // The count of 4 includes the terminating zero.
  std::copy_n(u"old", 4, part.jobComment);
  part.whiteOnly = 1;
  part.noBlackInk = 1;
  part.colorMatchingOff = 1;
  part.maskLevel = 5;
  part.highlight = 400;
  part.saturation = 30;
  part.contrast = 20;
  part.tolerance = 40;
  part.chokeWidth = 9;
  part.printMode = 2;
  part.inkVolume = 7;
  part.multiPass = 1;
  part.transparentOn = 1;
  script().Then(WaitForMainPage).Click(kDefaultButton).Click(ui::IDOK);
  auto request = StartingFrom(part);
  // "Sleeve 4x16" is the form for platen 2, which keeps the form name in step with platenIndex,
  // since the page takes its platen from the form.
  pxprint::SetFieldText(request.stored->publicPart.dmFormName, u"Sleeve 4x16");
  const driver::PrivateDevmode stored = Part(RunSheet(request));
  EXPECT_EQ(stored.platenIndex, 0);
  EXPECT_EQ(stored.jobComment[0], u'\0');
  EXPECT_EQ(stored.whiteOnly, 0);
  EXPECT_EQ(stored.colorOnly, 0);
  EXPECT_EQ(stored.noBlackInk, 0);
  EXPECT_EQ(stored.colorMatchingOff, 0);
  EXPECT_EQ(stored.maskLevel, 3);
  EXPECT_EQ(stored.highlight, 0);
  EXPECT_EQ(stored.saturation, 5);
  EXPECT_EQ(stored.contrast, 5);
  // The fields from here on belong to the Advanced dialog, which is never opened: the page's
  // Default button resets them itself.
  EXPECT_EQ(stored.tolerance, 31);
  EXPECT_EQ(stored.chokeWidth, 2);
  EXPECT_EQ(stored.printMode, 0);
  EXPECT_EQ(stored.inkVolume, 0);
  EXPECT_EQ(stored.multiPass, 0);
  EXPECT_EQ(stored.transparentOn, 0);
}

TEST_F(MainPageTest, DefaultWithShiftAndCtrlWithoutTheEngineeringLibraryDoesNothing) {
  driver::PrivateDevmode part = DefaultPart();
  // 5 is away from the default of 3, so an ordinary Default would be noticed both on the slider
  // and in the stored part.
  part.maskLevel = 5;
  script()
      .Then(WaitForMainPage)
      .KeyDown(ui::VK_LSHIFT)
      .KeyDown(ui::VK_CONTROL)
      .Click(kDefaultButton)
      .KeyUp(ui::VK_CONTROL)
      .KeyUp(ui::VK_LSHIFT)
      .Then([] { EXPECT_EQ(Position(kMaskSlider), 5); })
      .Click(ui::IDOK);
  EXPECT_EQ(Part(RunSheet(StartingFrom(part))).maskLevel, 5);
}

TEST_F(MainPageTest, ThePlatenFromTheDriversFormItem) {
  script().Then(WaitForMainPage).Then([] { EXPECT_EQ(ui::ComboBox(Front(kPlatenList)).Selection(), 3); }).Click(ui::IDOK);
  auto request = StartingFrom(DefaultPart());
  // The private part is left as DefaultPart gives it, so the expected selection 3 has to come from
  // this form name.
  pxprint::SetFieldText(request.stored->publicPart.dmFormName, u"Large 16x18");
  const auto result = RunSheet(request);
  EXPECT_EQ(Part(result).platenIndex, 3);
  EXPECT_EQ(pxprint::FieldText(result.devmode.publicPart.dmFormName), u"Large 16x18");
}

TEST_F(MainPageTest, WithoutThePlatenTableTheListIsEmptyTheMessageShownAndThePlatenKept) {
  const fs::path folder = root() / "driver";
  fs::create_directories(folder);
  // The string file is copied so that the message can still be loaded; the platen table is what
  // this folder lacks.
  for (const char* name : {"K315Ui.1033.strings"}) fs::copy_file(fs::path(PX_BIN_FOLDER) / name, folder / name);
  platform::OverrideModuleFolder("K315Ui.dll", folder.string());
  std::size_t shown = 0;
  for (const char* table : {"", "PX-315 platen table\nNum:1000\n"}) {
    // The temporary stream closes at the end of the statement, so the table is on disk before the
    // sheet opens. The text written has a title and a Num line but no platen rows, and must be
    // treated like a missing file.
    if (*table) std::ofstream(folder / "K315.vlpi") << table;
    // The message box comes up before the main page is ready, so its answer is queued ahead of
    // WaitForMainPage.
    script()
        .Then(WaitForSwitch)
        .Answer(ui::IDOK)
        .Then(WaitForMainPage)
        .Then([] { EXPECT_EQ(ui::ComboBox(Front(kPlatenList)).Count(), 0); })
        .Click(ui::IDOK);
    auto request = StartingFrom(DefaultPart());
    pxprint::SetFieldText(request.stored->publicPart.dmFormName, u"Sleeve 4x16");
    const auto result = RunSheet(request);
    // The list of message boxes grows over both passes, so the expected size is 1 and then 2,
    // which means exactly one message per sheet. ASSERT stops the test before back() could be
    // called on an empty list.
    ASSERT_EQ(script().messageBoxes().size(), ++shown);
    EXPECT_EQ(script().messageBoxes().back().text, u"Some of Printer Driver files are missing.\nPlease reinstall.");
    EXPECT_EQ(script().messageBoxes().back().caption, u"PX-315");
    EXPECT_EQ(Part(result).platenIndex, 2);  // an empty list keeps the platen
  }
}

TEST_F(MainPageTest, OnTheDefaultSettingsSheetTheCommentIsLockedAndStoredEmpty) {
  driver::PrivateDevmode part = DefaultPart();
  std::copy_n(u"hello", 6, part.jobComment);
  script()
      .Then(WaitForMainPage)
      .Then([] {
        EXPECT_FALSE(Enabled(kJobComment));
        EXPECT_EQ(Text(kJobComment), u"");
      })
      .Click(ui::IDOK);
  auto request = StartingFrom(part);
  // This turns the sheet into the printer's default settings, where a comment for a single job has
  // no place.
  request.printerDefaults = true;
  const driver::PrivateDevmode stored = Part(RunSheet(request));
  // The incoming "hello" is really dropped and not merely hidden behind the locked field.
  EXPECT_EQ(stored.jobComment[0], u'\0');
  EXPECT_EQ(stored.uiFlags, 0u);  // the standard page's Apply clears the lock
}

TEST_F(MainPageTest, AdvancedEditsTheBlockWhileTheSheetWaits) {
  // Static, so that the steps can share it without capturing it. Two GetParent calls lead from the
  // radio to the page and from the page to the sheet.
  static ui::Hwnd sheet;
  script()
      .Then(WaitForMainPage)
      .Then([] { sheet = ui::GetParent(ui::GetParent(Front(kColorOnly))); })
      .Click(kColorOnly)
      .Click(kAdvancedButton)
      .Then([] {
        // The advanced dialog is in front; the sheet behind it waits disabled.
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"Quorvex PX-315 Advanced menu");
        EXPECT_FALSE(ui::IsWindowEnabled(sheet));
      })
      .Click(1002)  // double printing
      .Click(1009)  // multi-pass
      .Click(1001)  // OK
      .Then([] { EXPECT_TRUE(ui::IsWindowEnabled(sheet)); })
      .Click(ui::IDOK);
  const driver::PrivateDevmode part = Part(RunSheet());
  EXPECT_EQ(part.printMode, 1);
  EXPECT_EQ(part.inkVolume, 0);
  EXPECT_EQ(part.multiPass, 1);
  // The radio was clicked before Advanced was opened, so this shows that accepting the dialog does
  // not lose choices already made on the page.
  EXPECT_EQ(part.colorOnly, 1);
}

TEST_F(MainPageTest, CancelledAdvancedDialogChangesNothing) {
  script()
      .Then(WaitForMainPage)
      .Click(kColorOnly)
      .Click(kAdvancedButton)
      .Click(1002)
      .Click(1010)  // Cancel
      .Click(ui::IDOK);
  // The sheet itself closes with OK, so a 0 here shows that the dialog's own Cancel discarded the
  // double printing click.
  EXPECT_EQ(Part(RunSheet()).printMode, 0);
}

TEST_F(MainPageTest, HelpFollowsTheMouseAndTheLowerAreaWinsOnACommonEdge) {
  script()
      .Then(WaitForMainPage)
      .Then([] {
        const ui::Hwnd page = ui::GetParent(Front(kColorWhite));
        const ui::Rect pageRect = ui::GetWindowRect(page);
        // WM_MOUSEMOVE carries positions relative to the page, so the screen rectangle is shifted
        // by the page's corner: a radio at 120 on a page at 100 gives 20, and the mouse goes to
        // 23, just inside.
        const ui::Rect radio = ui::GetWindowRect(Front(kColorWhite)).Offset(-pageRect.left, -pageRect.top);
        ui::SendMessage(page, ui::WM_MOUSEMOVE, 0, ui::MakeLParam(radio.left + 3, radio.top + 3));
        EXPECT_EQ(Text(kHelpText), u"Color+White:\nPrints with color images on White mask.");
        const ui::Rect advanced = ui::GetWindowRect(Front(kAdvancedButton)).Offset(-pageRect.left, -pageRect.top);
        ui::SendMessage(page, ui::WM_MOUSEMOVE, 0, ui::MakeLParam(advanced.left + 3, advanced.top + 3));
        EXPECT_EQ(Text(kHelpText), u"Advanced:\nClick to open advanced menu.");
        // Far from every control: the help stays.
        ui::SendMessage(page, ui::WM_MOUSEMOVE, 0, ui::MakeLParam(pageRect.width() - 2, 2));
        EXPECT_EQ(Text(kHelpText), u"Advanced:\nClick to open advanced menu.");
        // The position text follows the mouse even where no help area is hit; on a page 300 wide
        // it reads X = 298 and Y = 2.
        const std::string where = "X = " + std::to_string(pageRect.width() - 2) + "\nY = 2";
        EXPECT_EQ(ui::GetWindowText(ui::GetDlgItem(page, kMousePosition)), std::u16string(where.begin(), where.end()));
      })
      .Click(ui::IDCANCEL);
  RunSheet();
}

TEST_F(MainPageTest, TheToolSetsLanguageNamesTheTexts) {
  // The strings are looked up beside the module, so its folder is pointed at the one that holds
  // the built language files.
  platform::OverrideModuleFolder("K315Ui.dll", PX_BIN_FOLDER);
  // 17 is only the primary language number of Japanese; the part must end up with the full
  // identifier 1041, which is 0x400 + 17.
  ASSERT_EQ(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorvex\\PX-315 Tools",
                                       "SetupLangID", 17, platform::RegistryView::Bits32),
            platform::RegistryStatus::Ok);
  script()
      .Then(WaitForMainPage)
      .Then([] {
        EXPECT_EQ(Text(kWhiteOnly), u"白のみ");
        EXPECT_EQ(Text(kDefaultButton), u"標準に戻す");
      })
      .Click(ui::IDOK);
  EXPECT_EQ(Part(RunSheet()).uiLanguage, 1041);
}

}  // namespace
}  // namespace ui_plugin
