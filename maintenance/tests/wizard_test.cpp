// The maintenance wizard played by a script against the simulated printer in
// its own process: the main page, the firing adjustment, the alignment, the
// failures a user meets, and the tool's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/init_instance.h"
#include "app/maint_texts.h"
#include "maintenance/maint_codes.h"
#include "jobs/alignment_jobs.h"
#include "platform/objects/named_objects.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/window.h"
#include "sim_printer_fixture.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"
#include "wizard/pos_pages.h"

namespace maint {
namespace {

namespace ui = platform::ui;
using testing::kPort;
using testing::kPrinter;

// Both tests that expect this text append the failing job's code to it, as in " (-5)", so the
// constant stops before the space and the bracket.
constexpr std::u16string_view kCommunicationError =
    u"Communication Error.\nCheck Connection and try again.\n\nIf another Communication Error occurs, PX Printer "
    u"needs restart.\nTurn PX Printer OFF and ON and try again.";

// The helpers split along the window tree: texts, lists and radios belong to the active page,
// while Next, Back and Cancel belong to the sheet. They look the window up again on each call and
// keep no handles, so a script step sees the page shown at that moment.
class WizardTest : public testing::SimPrinterFixture<platform::testing::UiTest> {
 protected:
  // The id is resolved against the page active when the call is made. The firing steps reuse ids
  // (1064 is on Steps 3, 4 and 5), so a check placed before the page change would read another
  // page's control without failing the lookup.
  static ui::Hwnd PageItem(const CKeloSheet& sheet, int id) {
    return ui::GetDlgItem(sheet.PageHwnd(sheet.ActiveIndex()), id);
  }
  static std::u16string PageText(const CKeloSheet& sheet, int id) { return ui::GetWindowText(PageItem(sheet, id)); }
  static bool Checked(const CKeloSheet& sheet, int id) {
    return ui::IsDlgButtonChecked(sheet.PageHwnd(sheet.ActiveIndex()), id) == 1;
  }
  // The wizard buttons are children of the sheet, so they are looked up from sheet.hwnd() and not
  // from the active page.
  static bool ButtonEnabled(const CKeloSheet& sheet, int id) {
    return ui::IsWindowEnabled(ui::GetDlgItem(sheet.hwnd(), id));
  }
  // The Cancel button keeps its id while its label changes: "Close" on the main page, "Cancel"
  // once a task has been entered.
  static std::u16string CancelText(const CKeloSheet& sheet) {
    return ui::GetWindowText(ui::GetDlgItem(sheet.hwnd(), ui::IDCANCEL));
  }
  // Returns the names in the order in which the status lists the jobs, so that a test can check
  // the sequence as well as the number. A job without a "document" makes at() throw, which fails
  // the test.
  static std::vector<std::string> JobDocuments(const nlohmann::json& status) {
    std::vector<std::string> documents;
    for (const auto& job : status.at("jobs")) documents.push_back(job.at("document"));
    return documents;
  }
};

// Plays one whole firing round for combination 0, from the main page through Steps 1 to 6 and back
// to Step 1, then checks both the sheet's Done mark and what reached the simulated printer.
TEST_F(WizardTest, AFiringCombinationIsResetAdjustedAndConfirmed) {
  StartPrinter();
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  // These calls queue the steps, and DoModal below plays them. The lambdas capture the sheet by
  // reference, so it has to outlive that call, and values are read when a step runs, not when it
  // is queued.
  script()
      .Then([&] {
        EXPECT_EQ(sheet.ActiveIndex(), 0);
        EXPECT_EQ(PageText(sheet, 1001), u"Quorvex PX-315");
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
        EXPECT_EQ(CancelText(sheet), u"Close");
        EXPECT_EQ(PageText(sheet, 1024), u"Firing Adjustment");
      })
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        EXPECT_EQ(CancelText(sheet), u"Cancel");
        EXPECT_EQ(PageText(sheet, 1026), u"Not Done");
        EXPECT_TRUE(Checked(sheet, 1008));
      })
      .Click(ui::ID_WIZNEXT)  // Step 2
      .Click(ui::ID_WIZNEXT)  // the reset and the check pattern go out
      .Then([&] {
        EXPECT_EQ(sheet.ActiveIndex(), 3);
        // Step 3 posts no buttons at activation. Both stay off until the timer has run out, which
        // Advance(20) brings about without real waiting.
        EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZNEXT)) << "Step 3 waits for its timer";
        EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZBACK));
      })
      .Advance(20)
      .Then([&] {
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZBACK));
      })
      .Click(ui::ID_WIZNEXT)  // Step 4
      .Then([&] {
        EXPECT_EQ(PageText(sheet, 1032), u"K (1 - 9)");
        // Nine entries mean that neither end of the list is cut off: the page drops numbers
        // outside the head's current limits, and "5" would be the last to remain.
        EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1013)).Count(), 9);
        // Selection is a zero-based index, so with the full list "1" to "9" index 4 is the entry
        // "5", the one that leaves the head unchanged.
        EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1013)).Selection(), 4) << "\"5\" is chosen";
      })
      .Select(1013, 2)  // K: pattern 3
      .Select(1014, 6)  // Y: pattern 7
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        // Step 4's Next has sent the adjustment by now, and Step 5 therefore offers Next without
        // Back.
        EXPECT_EQ(sheet.ActiveIndex(), 5);
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
        EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZBACK));
      })
      .Click(ui::ID_WIZNEXT)  // Step 6
      .Then([&] {
        // Step 6 clears its answer when it is shown, so Next is off and the readjust button hidden
        // until one of the radios is clicked.
        EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZNEXT)) << "Next only after YES";
        EXPECT_FALSE(ui::IsWindowVisible(PageItem(sheet, kReadjustButton)));
      })
      .Click(kNoRadio)
      .Then([&] {
        EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
        EXPECT_TRUE(ui::IsWindowVisible(PageItem(sheet, kReadjustButton)));
      })
      .Click(kYesRadio)
      .Click(ui::ID_WIZNEXT)  // done: back to Step 1
      .Then([&] {
        // Step 6's Next marks combination 0 as done before it returns to Step 1, which then finds
        // its checked radio done and moves the choice to combination 1, radio 1009.
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        EXPECT_EQ(PageText(sheet, 1026), u"Done");
        EXPECT_EQ(PageText(sheet, 1027), u"Not Done");
        EXPECT_TRUE(Checked(sheet, 1009)) << "the next combination not done";
        EXPECT_FALSE(Checked(sheet, 1008));
      })
      .Click(ui::ID_WIZBACK)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 6) << "Back from Step 1 returns to Step 6"; })
      .Click(ui::IDCANCEL);
  // DoModal runs the queued steps and returns the id of the button that closed the sheet. The
  // sheet object outlives its window, so the Done marks can still be read afterwards.
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(sheet.IsCombinationDone(0));

  // Waits for the reset, the check pattern and the adjustment before reading the printer's state;
  // the firing values are compared once the last of the three has been counted.
  const auto status = rig().WaitForJobs(kPort, 3);
  // Colour heads, left platen: K pattern 3 sends +2, Y pattern 7 sends -2.
  EXPECT_EQ(status.at("printer").at("firing").at("colour").at("left"),
            nlohmann::json({{"K", 2}, {"M", 0}, {"C", 0}, {"Y", -2}}));
  // The first "FiringAdjust" is the reset that precedes the pattern, the second the user's
  // adjustment. The order matters, since the pattern has to be printed with the reset values.
  EXPECT_EQ(JobDocuments(status), (std::vector<std::string>{"FiringAdjust", "Firing Adjustment", "FiringAdjust"}));
}

// Takes the alignment through both platens in one sitting and checks that the right one is offered
// after the left, that the closing message comes once, and which offsets each platen ends up with.
TEST_F(WizardTest, BothPlatensAreAlignedWithTheCodedValues) {
  StartPrinter();
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  // Queues one platen's round from alignment Step 1 back to the page that follows. The platen is
  // not a parameter: the round works on whichever radio Step 1 has checked, so the two calls below
  // have to be queued in the order left, right.
  const auto alignPlaten = [&](int xEntry, int yEntry) {
    script()
        .Click(ui::ID_WIZNEXT)  // Step 2
        .Click(ui::ID_WIZNEXT)  // the check pattern goes out
        .Advance(20)
        .Click(ui::ID_WIZNEXT)  // Step 4
        .Select(1040, xEntry)
        .Select(1039, yEntry)
        .Click(ui::ID_WIZNEXT)  // the current X is read, the adjustment goes out
        .Then([&] { EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZNEXT)) << "Step 5 waits for its timer"; })
        .Advance(20)
        .Then([&] { EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZBACK)) << "Step 5 never goes back"; })
        .Click(ui::ID_WIZNEXT)  // Step 6
        .Click(kYesRadio)
        .Click(ui::ID_WIZNEXT);
  };
  // Radio 1025 picks the alignment on the main page. Its first step has index 9 in the sheet,
  // after the main page, six firing pages and two log pages.
  script().Click(1025).Click(ui::ID_WIZNEXT).Then([&] {
    EXPECT_EQ(sheet.ActiveIndex(), 9);
    EXPECT_TRUE(Checked(sheet, 1003));
  });
  // The arguments are list indexes. An index i is coded as 2 * (i - 6), so X index 3 gives -6 and
  // Y index 8 gives 4, the values expected for the left platen below.
  alignPlaten(3, 8);  // X "3", Y "-2"
  script().Then([&] {
    EXPECT_EQ(sheet.ActiveIndex(), 9);
    EXPECT_EQ(PageText(sheet, 1037), u"Done");
    EXPECT_TRUE(Checked(sheet, 1004)) << "the right platen is left";
  });
  // Index 6 is coded as 2 * (6 - 6) = 0. The adjustment job is sent all the same, which is why the
  // right platen also accounts for three jobs.
  alignPlaten(6, 6);  // both "0"
  script()
      .Answer(ui::IDOK)  // "All combinations of alignment are done."
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 0); })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  // A single box shows that finishing the left platen alone gave no message; the text belongs to
  // the end of the second round.
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text, u"All combinations of alignment are done. \nGo back to Main Menu.");
  EXPECT_EQ(script().messageBoxes()[0].caption, u"PX-315 Maintenance");

  // Three jobs for each platen make six: the pattern, the read of the current X and the
  // adjustment.
  const auto status = rig().WaitForJobs(kPort, 6);
  EXPECT_EQ(status.at("printer").at("alignment").at("left"), nlohmann::json({{"x", -6}, {"y", 4}}));
  EXPECT_EQ(status.at("printer").at("alignment").at("right"), nlohmann::json({{"x", 0}, {"y", 0}}));
  // "Set Pos" is the check pattern's job and "LEM1 test" the read of the current position, going
  // by the order in which the steps send them.
  EXPECT_EQ(JobDocuments(status),
            (std::vector<std::string>{"Set Pos", "LEM1 test", "AdjustPos", "Set Pos", "LEM1 test", "AdjustPos"}));
}

// Brings the left platen close to the limit first, then shows that a choice is judged by the sum
// of the current X and the new offset, and that after a refusal the user can pick a smaller one
// and go on.
TEST_F(WizardTest, AnXBeyondThePrintersRangeIsRefusedBeforeAnythingIsSent) {
  StartPrinter();
  // Adjustments add up in the printer. One job moves X by 12, the largest coded step, so ten of
  // them are needed to reach 120.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(CAdjustCmd::SendAdjustPosJob(kPrinter, false, 0, 12), 0);
  ASSERT_EQ(rig().WaitForJobs(kPort, 10).at("printer").at("alignment").at("left").at("x"), 120);
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Click(1025)
      .Click(ui::ID_WIZNEXT)
      .Click(ui::ID_WIZNEXT)
      .Click(ui::ID_WIZNEXT)
      .Advance(20)
      .Click(ui::ID_WIZNEXT)
      .Select(1040, 12)  // "-6": 120 + 12 = 132
      .Click(ui::ID_WIZNEXT)
      .Answer(ui::IDOK)
      .Then([&] {
        // Index 12 is alignment Step 4. The refusal comes from its Next, before the adjustment is
        // sent, so the page and its lists are left as they were.
        EXPECT_EQ(sheet.ActiveIndex(), 12) << "the page stays";
        EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1040)).Selection(), 12) << "the choice is kept";
      })
      .Select(1040, 9)  // "-3": 120 + 6 = 126
      .Click(ui::ID_WIZNEXT)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 13); })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  // One box for two presses of Next: 132 was refused, and 126 went through without a message.
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text,
            u"The X value is beyond the adjustable range.\n\nMechanical issue may occur. \nMake contact to your "
            u"dealer or Quorvex.");
  // The type also carries the button bits, so the mask picks out the icon before it is compared.
  EXPECT_EQ(script().messageBoxes()[0].type & ui::MB_ICONMASK, ui::MB_ICONERROR);
  // Fourteen is the ten preparing jobs, the pattern, two reads and one adjustment. A fifteenth
  // would mean that the refused value had been sent as well.
  const auto status = rig().WaitForJobs(kPort, 14);
  EXPECT_EQ(status.at("printer").at("alignment").at("left").at("x"), 126);
  // After the pattern: a block read, refused; a block read and the adjustment.
  EXPECT_EQ(status.at("jobs").size(), 14u);
}

// Needs no printer and no window, hence TEST without the fixture: both functions are plain
// arithmetic on the values passed in.
TEST(AlignmentValues, TheCodedValueIsMinusTwiceTheNumberShownAndStaysInASignedByte) {
  struct Case {
    int entry;
    int coded;
  };
  // Entry 0 is shown as "6" and coded -12, entry 12 is shown as "-6" and coded 12; the middle
  // entry 6 is zero. Each step down the list adds 2.
  for (const Case c : {Case{0, -12}, Case{3, -6}, Case{6, 0}, Case{8, 4}, Case{12, 12}})
    EXPECT_EQ(CodedOffset(c.entry), c.coded) << "entry " << c.entry;
  // The second argument is the coded offset and the sum decides: 120 + 12 = 132 is above 127, 120
  // + 6 = 126 still fits, -120 - 12 = -132 is below -128, and -128 itself is allowed.
  EXPECT_FALSE(XInRange(120, 12));
  EXPECT_TRUE(XInRange(120, 6));
  EXPECT_FALSE(XInRange(-120, -12));
  EXPECT_TRUE(XInRange(-128, 0));
}

// Stops the printer between two script steps, so that the failure hits a sheet that is already
// open. The wizard has to stay on Step 2, accept a second Next once the printer is back, and still
// allow going back to Step 1.
TEST_F(WizardTest, APrinterThatStopsAnsweringGivesTheMessageAndTheWizardStaysUsable) {
  StartPrinter();
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Click(ui::ID_WIZNEXT)
      .Click(ui::ID_WIZNEXT)
      .Then([&] { ASSERT_TRUE(rig().Stop(kPort)); })
      .Click(ui::ID_WIZNEXT)  // the reset cannot be sent
      .Answer(ui::IDOK)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 2) << "the page stays"; })
      .Then([&] { StartPrinter(); })
      .Click(ui::ID_WIZNEXT)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 3) << "with the printer back the step goes on"; })
      .Advance(20)
      .Click(ui::ID_WIZBACK)
      .Click(ui::ID_WIZBACK)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 1); })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  // The second Next succeeds, so just the failed one may have left a box.
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text, std::u16string(kCommunicationError) + u" (-5)");
  // Compared without a mask, so the buttons are fixed along with the icon: a communication error
  // is a warning, whereas the range refusal is shown as an error.
  EXPECT_EQ(script().messageBoxes()[0].type, ui::MB_OK | ui::MB_ICONWARNING);
}

// The three tasks are one group of radio buttons, the notes between them
// notwithstanding: each choice clears the other two, and Next opens the task
// chosen last, also after coming back from another task.
TEST_F(WizardTest, EachTaskChoiceClearsTheOthersAndNextOpensIt) {
  // Next on the main page needs a printer in the list, so one is started even though no job is
  // sent here.
  StartPrinter();
  constexpr int kFiring = 1024, kAlignment = 1025, kLog = 1005;
  constexpr int kFirstFiringPage = 1, kFirstLogPage = 7, kFirstAlignmentPage = 9;  // the sheet's page order
  // Each row gives the clicks made on the main page, the one radio expected to be checked
  // afterwards and the index of the page that Next must open.
  const struct {
    const char* what;
    std::vector<int> clicks;
    int checked;
    int page;
  } cases[] = {
      {"no choice", {}, kFiring, kFirstFiringPage},
      {"alignment", {kAlignment}, kAlignment, kFirstAlignmentPage},
      {"alignment, then firing", {kAlignment, kFiring}, kFiring, kFirstFiringPage},
      {"alignment, then the log", {kAlignment, kLog}, kLog, kFirstLogPage},
      {"the log, then alignment", {kLog, kAlignment}, kAlignment, kFirstAlignmentPage},
      {"the log, then firing", {kLog, kFiring}, kFiring, kFirstFiringPage},
      {"firing chosen again", {kFiring}, kFiring, kFirstFiringPage},
  };
  // One sheet plays all the rows in turn, so the rows after the first also begin with a main page
  // that has just been returned to from a task.
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  for (const auto& c : cases) {
    // This loop only queues; the steps run in DoModal after it has ended. Capturing c by reference
    // works because it refers to an element of cases, which lives until the end of the test.
    for (int id : c.clicks) script().Click(id);
    script()
        .Then([&sheet, &c] {
          // All three radios are checked each time, so a second one left on is caught as well as a
          // missing one.
          for (int id : {kFiring, kAlignment, kLog})
            EXPECT_EQ(Checked(sheet, id), id == c.checked) << c.what << ": radio " << id;
        })
        .Click(ui::ID_WIZNEXT)
        .Then([&sheet, &c] { EXPECT_EQ(sheet.ActiveIndex(), c.page) << c.what; })
        .Click(ui::ID_WIZBACK)
        .Then([&sheet, &c] { ASSERT_EQ(sheet.ActiveIndex(), 0) << c.what << ": back on the main page"; });
  }
  script().Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
}

// Every activation refills the list and selects its first printer, so that
// coming back after work on another printer and pressing Next starts the
// first one afresh; the same printer keeps its Done marks.
TEST_F(WizardTest, EveryActivationSelectsTheFirstPrinterAndAnotherOneClearsTheDoneMarks) {
  // The second printer gets a port of its own, and its name sorts before the usual one, so the
  // default selection differs from the printer the test works on first.
  ASSERT_TRUE(rig().AddPrinter("Another PX-315", "USB002"));
  StartPrinter();
  ASSERT_TRUE(rig().Start("Another PX-315", "USB002"));
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Then([&] {
        const ui::ComboBox list(PageItem(sheet, 1001));
        // Inside a step, ASSERT_EQ returns from the lambda alone. It guards the lines below it,
        // while the script and the test go on.
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.ItemText(0), u"Another PX-315") << "sorted";
        EXPECT_EQ(list.Selection(), 0);
      })
      .Select(1001, 1)
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        // Next on the main page has taken over the selected entry as the sheet's printer, here
        // index 1.
        EXPECT_EQ(sheet.GetPrinterName(), kPrinter);
        // The mark is set directly instead of by playing Steps 2 to 6. MarkCombinationDone works
        // on the combination set last, so SetCombination has to come first.
        sheet.SetCombination(2);
        sheet.MarkCombinationDone();
      })
      .Click(kBackToTopButton)
      .Then([&] {
        // Back to the top leaves the task without touching the marks; they are judged when Next is
        // pressed with a printer selected.
        EXPECT_EQ(sheet.ActiveIndex(), 0);
        EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1001)).Selection(), 0) << "the first printer, not the one chosen";
      })
      .Select(1001, 1)
      .Click(ui::ID_WIZNEXT)
      .Then([&] { EXPECT_TRUE(sheet.IsCombinationDone(2)) << "the same printer keeps its marks"; })
      .Click(ui::ID_WIZBACK)
      .Then([&] { EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1001)).Selection(), 0); })
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        // Nothing was selected this time, so Next took index 0, the other printer, and that change
        // of name is what cleared the marks.
        EXPECT_EQ(sheet.GetPrinterName(), "Another PX-315");
        EXPECT_FALSE(sheet.IsCombinationDone(2)) << "another printer starts afresh";
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
}

// The sheet opens with no printer started, so the list is empty and Next is off. The printer
// appears while the wizard is open and is found by the Search button.
TEST_F(WizardTest, WithoutAPrinterNextWaitsForSearch) {
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Then([&] { EXPECT_FALSE(ButtonEnabled(sheet, ui::ID_WIZNEXT)); })
      .Then([&] { StartPrinter(); })
      .Click(kBackToTopButton)  // Search
      .Then([&] {
        // Search shares its id with the button that leads back to the top on other pages. It
        // refills the list, selects the first entry and so turns Next on.
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
        EXPECT_EQ(ui::ComboBox(PageItem(sheet, 1001)).Selection(), 0);
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
}

// StartPrinter is not called, yet the alignment can be played up to Step 5: in demo mode the steps
// that would otherwise talk to a printer report success.
TEST_F(WizardTest, DemoModeListsTheVirtualPrinterAndSendsNothing) {
  // The switch has to be set before the sheet is built and shown, since the main page fills its
  // list from it.
  TheApp().TakeSwitches({.demo = true});
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Then([&] {
        const ui::ComboBox list(PageItem(sheet, 1001));
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.ItemText(0), u"Virtual printer");
        EXPECT_TRUE(ButtonEnabled(sheet, ui::ID_WIZNEXT));
      })
      .Click(1025)
      .Click(ui::ID_WIZNEXT)
      .Click(ui::ID_WIZNEXT)
      .Click(ui::ID_WIZNEXT)
      .Advance(20)
      .Click(ui::ID_WIZNEXT)
      .Select(1040, 0)
      .Click(ui::ID_WIZNEXT)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 13) << "demo mode reads the current X as 0"; })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
}

// Calls the sending method directly, once with service mode on and once with it off, and compares
// the two jobs with the patterns that CAdjustCmd loads for each setting.
TEST_F(WizardTest, ServiceModeSendsTheServiceAlignmentPattern) {
  StartPrinter();
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  sheet.SetServiceMode(true);
  // The main page's Next, which normally hands over the printer's name, is not pressed here, so
  // the name is set by hand.
  sheet.SetPrinterName(kPrinter);
  script().Then([&] { EXPECT_EQ(sheet.SendAlignmentPattern(), 0); }).Click(ui::IDCANCEL);
  sheet.DoModal();
  sheet.SetServiceMode(false);
  // Sent after the dialog has closed: the method needs the sheet object and its printer name, not
  // an open window.
  EXPECT_EQ(sheet.SendAlignmentPattern(), 0);
  // The jobs are listed in the order sent, so index 0 is the service pattern and index 1 the
  // ordinary one.
  const auto jobs = rig().WaitForJobs(kPort, 2).at("jobs");
  CAdjustCmd service;
  service.SetServiceFlag(true);
  EXPECT_EQ(jobs.at(0).at("size"), service.LoadAlignmentPattern().size());
  EXPECT_EQ(jobs.at(1).at("size"), CAdjustCmd().LoadAlignmentPattern().size());
}

// Feeds codes straight to ShowErrorCode without a sheet. The answers are queued first, because
// each box is answered from the script while the call is running.
TEST_F(WizardTest, FailedCodesShowTheirMessageWithTheCode) {
  script().Answer(ui::IDOK).Answer(ui::IDOK);
  CKeloSheet::ShowErrorCode(kJobAlignmentPatternMissing);
  CKeloSheet::ShowErrorCode(kJobFiringPatternNotSent);
  CKeloSheet::ShowErrorCode(0);
  // Three calls but two boxes: a code of 0 means success and shows nothing.
  ASSERT_EQ(script().messageBoxes().size(), 2u);
  EXPECT_EQ(script().messageBoxes()[0].text,
            u"Internal Error.\nPlease contact your dealer or Quorvex Customer Service. (-13)");
  EXPECT_EQ(script().messageBoxes()[1].text, std::u16string(kCommunicationError) + u" (-2)");
}

// The font cache grows in blocks of ten. Eleven new entries cannot fit into one block, so the test
// makes sure that a further one is opened and that the control ends up with a usable font.
TEST_F(WizardTest, ElevenSemiBoldControlsOpenASecondFontBlock) {
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Then([&] {
        // Total entries in use: the full blocks before the last count ten each, so two blocks with
        // 3 used in the last make 3 + 10 * (2 - 1) = 13. The page has fonts of its own already,
        // hence the count before and after.
        const int before = sheet.fontCache().usedInLastBlock() + 10 * (sheet.fontCache().blockCount() - 1);
        const ui::Hwnd control = PageItem(sheet, 1043);
        // The same control is changed eleven times. Each call takes a new entry even though the
        // weight stays the same, which the difference of 11 below confirms.
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(sheet.SetControlWeight(control, ui::FW_SEMIBOLD));
        const int after = sheet.fontCache().usedInLastBlock() + 10 * (sheet.fontCache().blockCount() - 1);
        EXPECT_EQ(after - before, 11);
        EXPECT_GE(sheet.fontCache().blockCount(), 2);
        EXPECT_EQ(ui::GetFontInfo(ui::Control(control).GetFont())->weight, ui::FW_SEMIBOLD);
      })
      .Click(ui::IDCANCEL);
  sheet.DoModal();
}

// Checks the language switch on screen first, then the tables themselves, and finally what a
// lookup does with an id that has no text.
TEST_F(WizardTest, JapaneseTextsComeFromTheirOwnTable) {
  TheApp().TakeSwitches({.language = 1041});
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Then([&] {
        EXPECT_EQ(PageText(sheet, 1024), u"吐出調整");
        EXPECT_EQ(CancelText(sheet), u"閉じる");
      })
      .Click(ui::IDCANCEL);
  sheet.DoModal();
  // Every English text has its Japanese one.
  for (unsigned id = 0; id < 1024; ++id) {
    // Ids without an English text are skipped, as the numbering has gaps. The return value 0 means
    // that the text was found.
    std::u16string english, japanese;
    if (LoadStringForLanguage(id, 1033, english) == 0) {
      EXPECT_EQ(LoadStringForLanguage(id, 1041, japanese), 0) << "string " << id;
    }
  }
  std::u16string text = u"kept";
  // A missing id gives its own code and leaves the output string as it was, so a caller's earlier
  // text survives.
  EXPECT_EQ(LoadStringForLanguage(9999, 1033, text), kTextMissing);
  EXPECT_EQ(text, u"kept");
}

// The tool speaks the six languages of its file-name tags, each from a
// table of its own that holds every text the English one does.
TEST_F(WizardTest, EachLanguageShowsItsOwnTexts) {
  // The languages are given as Windows language ids, and the expected texts are the firing task's
  // radio and the main page's Cancel button.
  const struct {
    std::uint16_t language;
    std::u16string_view firing, close;
  } cases[] = {{1033, u"Firing Adjustment", u"Close"},       {1041, u"吐出調整", u"閉じる"},
               {1031, u"Ausstoßeinstellung", u"Schließen"}, {1036, u"Réglage de l'éjection", u"Fermer"},
               {1040, u"Regolazione getto", u"Chiudi"},      {3082, u"Ajuste de inyección", u"Cerrar"}};
  for (const auto& c : cases) {
    // Adds the language id to failure messages from this pass, which would otherwise look the same
    // for the six languages.
    SCOPED_TRACE(c.language);
    TheApp().TakeSwitches({.language = c.language});
    // A new sheet for each language, built after the switch is set. The closing Cancel ends this
    // pass's script before the next one queues its own steps.
    CKeloSheet sheet(102, {}, 0);
    sheet.SetWizardMode();
    script()
        .Then([&] {
          EXPECT_EQ(PageText(sheet, 1024), c.firing);
          EXPECT_EQ(CancelText(sheet), c.close);
        })
        .Click(ui::IDCANCEL);
    sheet.DoModal();
    for (unsigned id = 0; id < 1024; ++id) {
      std::u16string english, translated;
      if (LoadStringForLanguage(id, 1033, english) == 0) {
        EXPECT_EQ(LoadStringForLanguage(id, c.language, translated), 0) << "string " << id;
      }
    }
  }
}

// Stands in for a running instance by holding the mutex that the tool looks for, so no second
// process is needed.
TEST_F(WizardTest, ASecondStartShowsTheMessageAndNoWizard) {
  platform::ObjectResult first = platform::CreateNamedMutex(kInstanceMutexName, true);
  ASSERT_TRUE(first.object.valid());
  script().Answer(ui::IDOK);
  EXPECT_EQ(InitInstance("C:\\Tools\\PX-315Maintenance.exe", ""), StartOutcome::AlreadyRunning);
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  // The text names the program file with its extension but without the folder; the caption drops
  // the extension too and differs from the wizard's own "PX-315 Maintenance".
  EXPECT_EQ(script().messageBoxes()[0].text, u"PX-315Maintenance.exe has already started.");
  EXPECT_EQ(script().messageBoxes()[0].caption, u"PX-315Maintenance");
}

}  // namespace
}  // namespace maint
