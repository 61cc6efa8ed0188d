// The viewer dialog under a script: loading, the fields of each job kind,
// Show White and Show Highlight, garment colours, dropping, browsing and
// saving, the keys, the About box and the resize timer.
#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/process/process_arguments.h"
#include "platform/time/clock.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_dialog.h"
#include "viewer_ui_fixture.h"

namespace viewer::testing {
namespace {

namespace ui = platform::ui;

// Drives CViewerDlg through its controls and checks what the user would see. A test writes job
// files, hands one over as program argument, file dialog choice or drop, and queues steps on the
// shared script before calling DoModal, because DoModal plays the steps and returns once the
// dialog has closed. The small helpers look up the front window at the moment of the call, so they
// make sense only inside a step. What outlives the window, such as the recorded message boxes and
// the dialog object's own state, can be checked afterwards.
std::u16string Text(int id) { return ui::GetDlgItemText(ui::input::FrontWindow(), id); }
bool Visible(int id) { return ui::IsWindowVisible(ui::GetDlgItem(ui::input::FrontWindow(), id)); }
bool Enabled(int id) { return ui::IsWindowEnabled(ui::GetDlgItem(ui::input::FrontWindow(), id)); }

class ViewerDialogTest : public ViewerUiTest {
 protected:
  // Opens the viewer as a program started with `path` would.
  void StartWith(const std::string& path) { platform::SetProcessArguments({"PXQuick.exe", path}); }
  // Tests that loop over cases build a new CViewerDlg for each case instead, so that no dialog
  // state carries over from one job to the next.
  CViewerDlg dialog;
};

TEST_F(ViewerDialogTest, LoadsTheFileOfTheCommandLineAndShowsAJobWithWhite) {
  const std::string path = WriteJob({.copies = 2, .colorDots = 1'000'000, .whiteDots = 3'000'000}, "white.vlp");
  StartWith(path);
  script()
      .Then([&] {
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"C:\\Jobs\\white.vlp");
        EXPECT_EQ(Text(kIdJobNameField), u"shirt");
        EXPECT_EQ(Text(kIdCommentField), u"front print");
        EXPECT_EQ(Text(kIdPlatenField), u"Standard 14x16");
        EXPECT_EQ(Text(kIdPrintField), u"2 pieces");
        // Ink is per piece: the two copies do not double it. A million dots of 45 pl use 0.045 cc,
        // and with 0.03 added that makes 0.075; the white line gives 0.135 + 0.03 = 0.165. The
        // results are rounded, not cut, since 0.165 reads 0.17; 0.075 has no exact binary form and
        // its nearest double lies just under the half, hence 0.07.
        EXPECT_EQ(Text(kIdInkField), u"0.07 cc");       // 1e6 x 45 pl + 0.03
        EXPECT_EQ(Text(kIdInkWhiteField), u"0.17 cc");  // 3e6 x 45 pl + 0.03
        EXPECT_EQ(Text(kIdInkSetField), u"Color+White");
        EXPECT_EQ(Text(kIdBlackInkField), u"On");
        EXPECT_EQ(Text(kIdChokeField), u"Level 2");
        EXPECT_EQ(Text(kIdColorMatchingField), u"On");
        EXPECT_EQ(Text(kIdSend), u"Send to PX Printer");
        EXPECT_EQ(Text(kIdVividLabel), u"Contrast:");
        EXPECT_EQ(Text(kIdInkLabel), u"Ink  CMYK:");
        EXPECT_TRUE(Visible(kIdShowWhite));
        // Show Highlight depends on Show White, which is off after loading.
        EXPECT_FALSE(Enabled(kIdShowHighlight));
        EXPECT_FALSE(Visible(kIdSaveToFile));
        EXPECT_FALSE(Visible(kIdPlaneC));
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dialog.saveState(), 0);
}

// Which settings each kind shows, the labels that change, and the order of
// the shown pairs from top to bottom.
struct KindCase {
  char letter;
  int kind;
  std::u16string vividLabel, inkLabel;
  std::vector<int> shown, hidden;
};

TEST_F(ViewerDialogTest, EachKindShowsItsOwnSettingsInOrder) {
  const KindCase cases[] = {
      {'A', 0, u"Vivid Processing:", u"Ink:",
       {kIdJobNameField, kIdDateField, kIdCommentField, kIdPlatenField, kIdMediaField, kIdVividField,
        kIdDoublePrintField, kIdInkVolumeField, kIdYellowBlackField, kIdInkField, kIdPrintField},
       {kIdColorMatchingField, kIdSaturationField, kIdMultiPassField, kIdUniDirectionField, kIdInkSetField,
        kIdChokeField, kIdInkWhiteField, kIdBackgroundLabel, kIdShowWhite, kIdShowHighlight}},
      {'B', 1, u"Contrast:", u"Ink:",
       {kIdColorMatchingField, kIdJobNameField, kIdDateField, kIdCommentField, kIdPlatenField, kIdSaturationField,
        kIdVividField, kIdDoublePrintField, kIdInkVolumeField, kIdYellowBlackField, kIdMultiPassField,
        kIdUniDirectionField, kIdInkField, kIdPrintField},
       {kIdMediaField, kIdMediaSwatch, kIdInkSetField, kIdBlackInkField, kIdMaskField, kIdChokeField,
        kIdInkWhiteField, kIdBackgroundSwatch, kIdChange, kIdShowWhite}},
      {'H', 2, u"Contrast:", u"Ink  CMYK:",
       {kIdColorMatchingField, kIdJobNameField, kIdDateField, kIdCommentField, kIdPlatenField, kIdInkSetField,
        kIdBlackInkField, kIdMaskField, kIdHighlightField, kIdSaturationField, kIdVividField, kIdChokeField,
        kIdMultiPassField, kIdUniDirectionField, kIdInkField, kIdInkWhiteField, kIdPrintField},
       {kIdMediaField, kIdDoublePrintField, kIdInkVolumeField, kIdYellowBlackField}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.letter);
    CViewerDlg viewer;
    StartWith(WriteJob({.letter = c.letter}, std::string(1, c.letter) + ".vlp"));
    script()
        .Then([&] {
          const ui::Hwnd window = ui::input::FrontWindow();
          EXPECT_EQ(Text(kIdVividLabel), c.vividLabel);
          EXPECT_EQ(Text(kIdInkLabel), c.inkLabel);
          // Starts below zero so that a first control at the very top would still pass. Each later
          // one must lie strictly lower, so two settings on the same row or in the wrong order
          // fail.
          int above = -1;
          for (const int id : c.shown) {
            EXPECT_TRUE(Visible(id)) << id;
            const int top = ui::ScreenToClient(window, ui::GetWindowRect(ui::GetDlgItem(window, id))).top;
            EXPECT_GT(top, above) << id;
            above = top;
          }
          for (const int id : c.hidden) EXPECT_FALSE(Visible(id)) << id;
        })
        .Click(ui::IDCANCEL);
    EXPECT_EQ(viewer.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(viewer.jobKind(), c.kind);
  }
}

TEST_F(ViewerDialogTest, PairsStackAtTheKindsDistancesAndTheButtonsFollowThePrintPair) {
  StartWith(WriteJob({.letter = 'B'}, "colour.vlp"));
  script()
      .Then([] {
        const ui::Hwnd w = ui::input::FrontWindow();
        auto top = [&](int id) { return ui::ScreenToClient(w, ui::GetWindowRect(ui::GetDlgItem(w, id))).top; };
        auto left = [&](int id) { return ui::ScreenToClient(w, ui::GetWindowRect(ui::GetDlgItem(w, id))).left; };
        EXPECT_EQ(top(kIdJobNameField) - top(kIdColorMatchingField), 38);
        EXPECT_EQ(top(kIdDateField) - top(kIdJobNameField), 26);
        EXPECT_EQ(top(kIdCommentField) - top(kIdDateField), 38);
        // Media is hidden for this kind, and saturation still follows platen at 38: a hidden pair
        // leaves no gap.
        EXPECT_EQ(top(kIdSaturationField) - top(kIdPlatenField), 38);
        EXPECT_EQ(top(kIdPrintField) - top(kIdInkField), 26);
        EXPECT_EQ(top(kIdJobNameLabel) - top(kIdColorMatchingLabel), 38);
        EXPECT_EQ(left(kIdPrintLabel), left(kIdColorMatchingLabel));
        // The buttons are measured from the print pair, the last one of the stack, so they move
        // with it: Send sits 40 below it, and Browse and the closing button share a row 30 further
        // down, 70 below the pair.
        EXPECT_EQ(top(kIdSend) - top(kIdPrintField), 40);
        EXPECT_EQ(top(kIdBrowse) - top(kIdSend), 30);
        EXPECT_EQ(top(ui::IDCANCEL) - top(kIdSend), 30);
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, CopiesAndInkUse) {
  struct Case {
    int copies;
    std::uint32_t dots;
    bool doublePrint;
    std::u16string copiesText, inkText;
  };
  // Ink is dots x 45 pl, taken twice for double print, plus 0.03 cc when there are any dots. Row
  // three: 2 x 0.045 + 0.03 = 0.12. Row four: 8,000,000,000 dots make 360 cc; doubled in 32 bits
  // they would wrap to 3,705,032,704 and show 166.76. Copies change the piece count only, and 0
  // takes the singular.
  const Case cases[] = {{0, 0, false, u"0 piece", u"0.00 cc"},
                        {1, 1, false, u"1 piece", u"0.03 cc"},  // any printed job shows at least 0.03 cc
                        {2, 1'000'000, true, u"2 pieces", u"0.12 cc"},
                        {3, 4'000'000'000u, true, u"3 pieces", u"360.03 cc"}};  // doubled without wrapping
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    CViewerDlg viewer;
    StartWith(WriteJob({.letter = 'B', .copies = c.copies, .colorDots = c.dots, .doublePrint = c.doublePrint},
                       "copies.vlp"));
    script()
        .Then([&] {
          EXPECT_EQ(Text(kIdPrintField), c.copiesText);
          EXPECT_EQ(Text(kIdInkField), c.inkText);
        })
        .Click(ui::IDCANCEL);
    viewer.DoModal();
  }
}

TEST_F(ViewerDialogTest, WhiteOnlyShowsNoChokeAndNoBlackInk) {
  StartWith(WriteJob({.letter = 'F'}, "white-only.vlp"));
  script()
      .Then([] {
        EXPECT_EQ(Text(kIdInkSetField), u"White Only");
        // A job without colour has no choke and no black ink setting to report, so both read as a
        // dash rather than a level or On.
        EXPECT_EQ(Text(kIdChokeField), u"-");
        EXPECT_EQ(Text(kIdBlackInkField), u"-");
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, OldLayoutShowsTheMediaColourAndItsSwatch) {
  struct Case {
    std::string text;
    std::u16string shown;
    ui::ColorRef color;
  };
  // Names match without regard to case and are shown in their standard spelling: YELLOW reads
  // Yellow, blue reads Blue. A name without a colour of its own, such as black, and an empty one
  // both fall back to White.
  const Case cases[] = {{"Pink", u"Pink", ui::Rgb(255, 200, 255)},   {"YELLOW", u"Yellow", ui::Rgb(255, 255, 100)},
                        {"blue", u"Blue", ui::Rgb(180, 222, 255)},   {"Gray", u"Gray", ui::Rgb(160, 160, 160)},
                        {"black", u"White", ui::Rgb(255, 255, 255)}, {"", u"White", ui::Rgb(255, 255, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CViewerDlg viewer;
    StartWith(WriteJob({.letter = 'A', .media = c.text}, "old.vlp"));
    script()
        .Then([&] {
          EXPECT_EQ(Text(kIdMediaField), c.shown);
          const ui::Hwnd swatch = ui::GetDlgItem(ui::input::FrontWindow(), kIdMediaSwatch);
          const auto fills = ui::RecordedPainting(swatch, ui::DrawKind::FillRect);
          // ASSERT leaves just this step, not the test: it returns from the lambda, and the click
          // that closes the dialog still follows.
          ASSERT_EQ(fills.size(), 1u) << ui::DescribePainting(ui::RecordedPainting(swatch));
          EXPECT_EQ(fills[0].color, c.color);
        })
        .Click(ui::IDCANCEL);
    viewer.DoModal();
    EXPECT_EQ(viewer.mediaColor(), c.color);
  }
}

TEST_F(ViewerDialogTest, NeitherEscNorEnterClosesTheViewer) {
  StartWith(WriteJob({}, "keys.vlp"));
  // Windows dialogs normally take Esc as Cancel and Enter as the default button. Had either closed
  // the viewer, no window would be left for the check of the Send button. Close then ends it, and
  // DoModal still returns IDCANCEL.
  script().Key(ui::VK_ESCAPE).Key(ui::VK_RETURN).Then([] { EXPECT_TRUE(Visible(kIdSend)); }).Close();
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
}

TEST_F(ViewerDialogTest, WithoutAFileTheOpenDialogComesFirstAndCancellingLeavesAnEmptyViewer) {
  platform::SetProcessArguments({"PXQuick.exe"});
  // Cancel answers the file dialog and must be queued first, since that dialog opens before the
  // viewer takes any click.
  script().Cancel().Then([] { EXPECT_EQ(Text(kIdSend), u""); }).Click(ui::IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(script().fileDialogs().size(), 1u);
  const auto& shown = script().fileDialogs()[0].request;
  EXPECT_FALSE(script().fileDialogs()[0].save);
  EXPECT_EQ(shown.defaultExt, u"vlp");
  ASSERT_EQ(shown.filters.size(), 2u);
  EXPECT_EQ(shown.filters[0].pattern, u"*.vlp");
  EXPECT_TRUE(shown.flags & ui::OFN_HIDEREADONLY);
  // Nothing was loaded, so there is no file object; callers of file() must allow for null.
  EXPECT_EQ(dialog.file(), nullptr);
}

TEST_F(ViewerDialogTest, BrowseAndDropLoadAFile) {
  const std::string first = WriteJob({.name = "first"}, "first.vlp");
  const std::string second = WriteJob({.name = "second"}, "second.vlp");
  platform::SetProcessArguments({"PXQuick.exe"});
  // With no file argument the open dialog appears first, so the first ChooseFile answers that one
  // and the second answers Browse. The drop carries two files and the viewer takes the first of
  // them, second.vlp.
  script()
      .ChooseFile(u"C:\\Jobs\\first.vlp")
      .Then([] { EXPECT_EQ(Text(kIdJobNameField), u"first"); })
      .DropFiles({u"C:\\Jobs\\second.vlp", u"C:\\Jobs\\first.vlp"})
      .Then([] { EXPECT_EQ(Text(kIdJobNameField), u"second"); })
      .Click(kIdBrowse)
      .ChooseFile(u"C:\\Jobs\\first.vlp")
      .Then([&] {
        EXPECT_EQ(Text(kIdJobNameField), u"first");
        EXPECT_EQ(dialog.currentPath(), first);
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, AFileThatFailsToLoadLeavesTheOneShownBefore) {
  StartWith(WriteJob({.name = "kept"}, "kept.vlp"));
  platform::CreateFolders("C:\\Jobs");
  platform::WriteWholeFile("C:\\Jobs\\broken.vlp", std::vector<std::uint8_t>{'@', 0x7F, 0, 0});
  script()
      .DropFiles({u"C:\\Jobs\\broken.vlp"})
      .Answer(ui::IDOK)
      .Then([&] {
        // Job name, Send, caption and file object are checked together, because a load that
        // replaced any of them before failing would leave a mix of two files.
        EXPECT_EQ(Text(kIdJobNameField), u"kept");
        EXPECT_EQ(Text(kIdSend), u"Send to PX Printer");
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"C:\\Jobs\\kept.vlp");
        ASSERT_NE(dialog.file(), nullptr);
        EXPECT_EQ(dialog.file()->path(), "C:\\Jobs\\kept.vlp");
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  const auto& box = script().messageBoxes()[0];
  EXPECT_EQ(box.caption, u"PX File Viewer");
  EXPECT_EQ(box.type, ui::MB_OK | ui::MB_ICONERROR);
  // rfind with position 0 finds the prefix just at the start, so this is a starts-with test. The
  // number after the minus sign is left open.
  EXPECT_EQ(box.text.rfind(u"Vlp Data Error (-", 0), 0u) << std::string(box.text.begin(), box.text.end());
  EXPECT_NE(box.text.find(u")\n("), std::u16string::npos);
}

// With no file shown, a file that fails to load (named on the command line,
// or chosen with Browse) leaves the Send button's text and the caption
// empty.
TEST_F(ViewerDialogTest, AFailedLoadWithoutAFileShownEmptiesSendAndTheCaption) {
  platform::CreateFolders("C:\\Jobs");
  platform::WriteWholeFile("C:\\Jobs\\broken.vlp", std::vector<std::uint8_t>{'@', 0x7F, 0, 0});
  const struct {
    const char* road;
    std::vector<std::string> arguments;
    bool browse;
  } cases[] = {
      {"the command line", {"PXQuick.exe", "C:\\Jobs\\broken.vlp"}, false},
      {"Browse", {"PXQuick.exe"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    platform::SetProcessArguments(c.arguments);
    CViewerDlg viewer;
    // This choice has to be queued before the OK, because the error box comes up only after the
    // file is picked.
    if (c.browse) script().ChooseFile(u"C:\\Jobs\\broken.vlp");
    script()
        .Answer(ui::IDOK)
        .Then([&] {
          EXPECT_EQ(viewer.file(), nullptr);
          EXPECT_EQ(Text(kIdSend), u"");
          EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"");
        })
        .Click(ui::IDCANCEL);
    viewer.DoModal();
    // The script belongs to the fixture and serves both rounds, so the newest box is the one to
    // check.
    ASSERT_FALSE(script().messageBoxes().empty());
    EXPECT_EQ(script().messageBoxes().back().text.rfind(u"Vlp Data Error (-", 0), 0u);
  }
}

TEST_F(ViewerDialogTest, ShowWhiteAndShowHighlightRedrawAndReload) {
  StartWith(WriteJob({.highlight = true}, "highlight.vlp"));
  std::vector<std::uint8_t> composite, whiteAlone;
  std::uint64_t firstWhite = 0;
  script()
      .Then([&] {
        // Copied to keep this picture for comparison after later clicks redraw the bits.
        composite.assign(dialog.file()->dibBits().begin(), dialog.file()->dibBits().end());
        firstWhite = DensitySum(*dialog.file(), kPlaneWhite);
        EXPECT_FALSE(Enabled(kIdShowHighlight));
      })
      .Click(kIdShowWhite)
      .Then([&] {
        EXPECT_TRUE(Enabled(kIdShowHighlight));
        whiteAlone.assign(dialog.file()->dibBits().begin(), dialog.file()->dibBits().end());
        EXPECT_NE(whiteAlone, composite);
      })
      .Click(kIdShowHighlight)
      .Then([&] {
        // The highlight layer, twice as tall, stands in for the first white layer.
        EXPECT_EQ(DensitySum(*dialog.file(), kPlaneWhite), 2 * firstWhite);
        EXPECT_EQ(dialog.file()->fields().showHighlight, 1);
      })
      .Click(kIdShowWhite)
      .Then([&] {
        // Turning Show White off also undoes the highlight, in a single click: the first white
        // layer is back in the file and the picture equals the composite byte for byte.
        EXPECT_FALSE(Enabled(kIdShowHighlight));
        EXPECT_EQ(DensitySum(*dialog.file(), kPlaneWhite), firstWhite);
        EXPECT_EQ(std::vector<std::uint8_t>(dialog.file()->dibBits().begin(), dialog.file()->dibBits().end()),
                  composite);
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, TheGarmentColourIsChosenAndResetByEachNewFile) {
  const std::string withWhite = WriteJob({}, "white.vlp");
  const std::string colourOnly = WriteJob({.letter = 'B'}, "colour.vlp");
  StartWith(withWhite);
  const ui::ColorRef navy = ui::Rgb(0, 0, 128);
  script()
      .Then([&] { EXPECT_EQ(dialog.backgroundColor(), 0u); })  // black when the job has no colour of its own
      .Click(kIdChange)
      .ChooseColor(navy)
      .Then([&] {
        EXPECT_EQ(dialog.backgroundColor(), navy);
        const ui::Hwnd swatch = ui::GetDlgItem(ui::input::FrontWindow(), kIdBackgroundSwatch);
        const auto fills = ui::RecordedPainting(swatch, ui::DrawKind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].color, navy);
        // Outside the printed area the preview is the garment.
        const auto bits = dialog.file()->dibBits();
        // The bytes of a pixel run blue, green, red, as in Windows bitmaps, so navy's 128 stands
        // in bits[0] and the indexes are turned round for Rgb.
        EXPECT_EQ(ui::Rgb(bits[2], bits[1], bits[0]), navy);
      })
      .DropFiles({u"C:\\Jobs\\colour.vlp"})
      .Then([&] { EXPECT_EQ(dialog.backgroundColor(), ui::Rgb(255, 255, 255)); })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
  ASSERT_EQ(script().colorDialogs().size(), 1u);
  // The colour dialog opens with the current garment colour, here still the black of the loaded
  // job.
  EXPECT_EQ(script().colorDialogs()[0].initial, 0u);
}

TEST_F(ViewerDialogTest, ThePreviewIsPaintedWithRulersAndACentreCross) {
  StartWith(WriteJob({}, "paint.vlp"));
  script()
      .Then([&] {
        const ui::Hwnd window = ui::input::FrontWindow();
        const ui::Rect image = dialog.previewRect();
        ASSERT_GT(image.width(), 10);
        const auto ops = ui::RecordedPainting(window);
        const auto images = ui::RecordedPainting(window, ui::DrawKind::Image);
        ASSERT_EQ(images.size(), 1u) << ui::DescribePainting(ops);
        EXPECT_EQ(images[0].rect, image);
        EXPECT_EQ(images[0].stretchMode, ui::StretchMode::Halftone);
        // 14 x 16 inches at 600 dpi, 8 dots a pixel; a row is the engine's
        // (8400 + 64) dots rounded up to 32.
        EXPECT_EQ(images[0].imageSize, (ui::Size{1060, 1200}));
        const auto frames = ui::RecordedPainting(window, ui::DrawKind::Rectangle);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].rect, (ui::Rect{image.left - 1, image.top - 1, image.right + 1, image.bottom + 1}));
        // 17 ticks on each side for 16 inches, 15 above and below for 14, two
        // lines of the cross, and two lines for each of five separators.
        EXPECT_EQ(ui::RecordedPainting(window, ui::DrawKind::Line).size(), 2u * 17 + 2u * 15 + 2 + 10);
        // Rulers count inches from the centre: 14 inches run from -7 to 7, and 16 from 8 at the
        // top to -8 at the bottom.
        EXPECT_EQ(Text(kIdRulerBottomLeft), u"-7");
        EXPECT_EQ(Text(kIdRulerBottomRight), u"7");
        EXPECT_EQ(Text(kIdRulerRightTop), u"8");
        EXPECT_EQ(Text(kIdRulerRightBottom), u"-8");
        EXPECT_TRUE(Visible(kIdRulerBottomZero));
        const ui::Rect zero = ui::ScreenToClient(window, ui::GetWindowRect(ui::GetDlgItem(window, kIdRulerBottomZero)));
        EXPECT_EQ(zero.top, image.bottom + 11);
        // Half the label's width is added because the label's centre, not its left edge, sits at
        // the middle of the image.
        EXPECT_EQ(zero.left + zero.width() / 2, (image.left + image.right) / 2);
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, ResizingRepaintsOnce100MillisecondsAfterTheFirstChange) {
  StartWith(WriteJob({}, "resize.vlp"));
  ui::Rect before;
  script()
      .Then([&] { before = dialog.previewRect(); })
      .Resize(900, 650)
      .Then([&] {
        ASSERT_TRUE(ui::NextTimerDue().has_value());
        // The second resize, 40 ms later, must find 100 - 40 = 60 ms left; a timer restarted by
        // every change would put off the repaint for as long as the user keeps dragging.
        EXPECT_EQ(*ui::NextTimerDue(), platform::TickMs() + 100);
      })
      .Advance(40)
      .Resize(1000, 700)
      .Then([&] { EXPECT_EQ(*ui::NextTimerDue(), platform::TickMs() + 60); })  // not restarted
      .Advance(60)
      .Then([&] {
        // After 40 + 60 ms the timer has fired and is not set again, so two resizes cost one
        // repaint.
        EXPECT_FALSE(ui::NextTimerDue().has_value());
        EXPECT_GT(dialog.previewRect().height(), before.height());
      })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
}

TEST_F(ViewerDialogTest, TheWindowMenuOpensTheAboutBox) {
  StartWith(WriteJob({}, "about.vlp"));
  script()
      .Then([] {
        const auto entries = ui::SystemMenuEntries(ui::input::FrontWindow());
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().command, kAboutCommand);
        EXPECT_EQ(entries.back().text, u"About Quorvex PX File Viewer...");
      })
      .SystemCommand(kAboutCommand)
      .Then([] {
        // The About box is now the front window, so Text() reads its controls, not the viewer's.
        // OK closes it first, and then the viewer is in front again for the last click.
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"About Quorvex PX File Viewer");
        EXPECT_EQ(Text(kIdAboutVersion), u"Quorvex PX File Viewer  Version 4.2.0");
        EXPECT_FALSE(Text(kIdAboutNotice).empty());
      })
      .Click(ui::IDOK)
      .Click(ui::IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(ui::SendMessage(dialog.hwnd(), ui::WM_QUERYDRAGICON), 0);  // the window is gone
}

}  // namespace
}  // namespace viewer::testing
