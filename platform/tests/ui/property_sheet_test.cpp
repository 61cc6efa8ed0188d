// Property sheets and wizards: activation, leaving, apply, back, next,
// finish, cancel and the buttons pages enable.
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using namespace item;

// Checks how a property sheet or wizard calls its pages when the user moves between them, applies,
// finishes or cancels. Logging pages append each call to a shared log and answer with values the
// test can change between steps, so one script can make a page refuse and later agree. Steps are
// queued first, DoModal plays them, and the log is compared afterwards; tests that compare it must
// clear it first. One page is written as a bare dialog procedure to cover the notification
// messages beneath the page class.
class PropertySheetTest : public testing::UiTest {};

std::vector<std::string> gEvents;

// A page that logs each step and answers as the test sets it.
class LoggingPage : public PropertyPage {
 public:
  LoggingPage(const DialogTemplate& tmpl, std::string name) : PropertyPage(tmpl), name_(std::move(name)) {}
  // The buttons the page asks the sheet to enable each time it becomes active.
  unsigned buttons = PSWIZB_BACK | PSWIZB_NEXT;
  // Answer to Next: 0 goes to the following page, -1 stays, and another value is the template id
  // of the page to go to. The answer to Back can name a page in the same way.
  LResult next = 0;
  LResult back = 0;
  // False keeps the sheet on this page even after Next or Back has named a destination.
  bool leave = true;
  bool cancel = true;
  bool apply = true;

 protected:
  bool OnSetActive() override {
    gEvents.push_back(name_ + " set-active");
    // Posted rather than sent, so the sheet handles it only after the activation in progress has
    // returned to the message loop.
    PostMessage(sheet()->hwnd(), PSM_SETWIZBUTTONS, 0, buttons);
    return true;
  }
  bool OnKillActive() override {
    gEvents.push_back(name_ + " kill-active");
    return leave;
  }
  LResult OnWizardNext() override {
    gEvents.push_back(name_ + " next");
    return next;
  }
  LResult OnWizardBack() override {
    gEvents.push_back(name_ + " back");
    return back;
  }
  bool OnWizardFinish() override {
    gEvents.push_back(name_ + " finish");
    return true;
  }
  bool OnQueryCancel() override {
    gEvents.push_back(name_ + " query-cancel");
    return cancel;
  }
  void OnReset() override { gEvents.push_back(name_ + " reset"); }
  bool OnApply() override {
    gEvents.push_back(name_ + " apply");
    return apply;
  }
  bool OnInitDialog() override {
    gEvents.push_back(name_ + " init");
    return PropertyPage::OnInitDialog();
  }

 private:
  std::string name_;
};

// The template ids 201 to 203 are what a page returns to jump to another page. The second template
// is the largest on purpose, as the size test depends on it.
const DialogTemplate kPage1(201, u"First", 200, 100, {CheckBox(1001, u"One", 7, 7, 80, 10)});
const DialogTemplate kPage2(202, u"Second", 220, 120, {CheckBox(1002, u"Two", 7, 7, 80, 10)});
const DialogTemplate kPage3(203, u"Third", 200, 100, {CheckBox(1003, u"Three", 7, 7, 80, 10)});

// The pages are declared before the sheet and members are destroyed in reverse order, so the sheet
// goes away before the pages it was given.
struct Wizard {
  LoggingPage one{kPage1, "1"};
  LoggingPage two{kPage2, "2"};
  LoggingPage three{kPage3, "3"};
  PropertySheet sheet{u"Wizard"};
  Wizard() {
    sheet.AddPage(one);
    sheet.AddPage(two);
    sheet.AddPage(three);
    sheet.SetWizardMode();
    // The first page has nothing to go back to, so it leaves Back out.
    one.buttons = PSWIZB_NEXT;
  }
};

TEST_F(PropertySheetTest, NextAndBackNotifyTheLeftPageThenTheEnteredOne) {
  gEvents.clear();
  Wizard w;
  script()
      .Click(ID_WIZNEXT)
      .Then([&] { EXPECT_TRUE(IsWindowVisible(w.two.hwnd())); })
      .Click(ID_WIZBACK)
      .Then([&] {
        EXPECT_FALSE(IsWindowVisible(w.two.hwnd()));
        EXPECT_EQ(w.sheet.ActiveIndex(), 0);
      })
      .Click(IDCANCEL);
  EXPECT_EQ(w.sheet.DoModal(), IDCANCEL);
  // The third page does not appear at all, since a page is initialised only when first shown.
  // Consent to cancel is asked of the active page alone.
  const std::vector<std::string> expected = {
      "1 init", "1 set-active",                                  // the start page, made when first shown
      "1 next", "1 kill-active", "2 init", "2 set-active",       // Next
      "2 back", "2 kill-active", "1 set-active",                 // Back: page 1 is made already
      "1 query-cancel", "1 reset", "2 reset"};                   // Cancel: every page made is reset
  EXPECT_EQ(gEvents, expected);
}

TEST_F(PropertySheetTest, APageChoosesWhereNextGoesOrRefusesToLeave) {
  gEvents.clear();
  Wizard w;
  w.one.next = 203;     // a template id: straight to the third page
  w.three.back = 201;
  // Back is answered first, with 201, and only then is the page asked whether it may be left, so
  // the log shows both "3 back" and "3 kill-active" while the index stays 2.
  w.three.leave = false;
  script()
      .Click(ID_WIZNEXT)
      .Then([&] { EXPECT_EQ(w.sheet.ActiveIndex(), 2); })
      .Click(ID_WIZBACK)  // the page refuses to be left
      .Then([&] { EXPECT_EQ(w.sheet.ActiveIndex(), 2); })
      .Then([&] { w.three.next = -1; })
      .Click(ID_WIZNEXT)  // -1: stay
      .Then([&] { EXPECT_EQ(w.sheet.ActiveIndex(), 2); })
      .Click(IDCANCEL);
  EXPECT_EQ(w.sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(w.sheet.PageHwnd(1), Hwnd{}) << "the second page was never made";
  const std::vector<std::string> expected = {"1 init",         "1 set-active", "1 next",         "1 kill-active",
                                             "3 init",         "3 set-active", "3 back",         "3 kill-active",
                                             "3 next",         "3 query-cancel", "1 reset",      "3 reset"};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(PropertySheetTest, TheButtonsAPageEnablesAreTheOnesThatWork) {
  Wizard w;
  w.two.buttons = 0;
  // Asking for Finish swaps it in for Next, which is hidden on this page.
  w.three.buttons = PSWIZB_BACK | PSWIZB_FINISH;
  script()
      .Then([&] {
        const Hwnd sheet = w.sheet.hwnd();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_WIZBACK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_WIZNEXT)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)));
      })
      .Click(ID_WIZNEXT)
      .Then([&] {
        const Hwnd sheet = w.sheet.hwnd();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_WIZBACK)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_WIZNEXT)));
        // Input on a disabled button is refused and reports false, so the wizard cannot move on
        // until the next line enables Next.
        EXPECT_FALSE(input::Click(GetDlgItem(sheet, ID_WIZNEXT)));
        w.sheet.SetWizardButtons(PSWIZB_NEXT);  // what a page does when its work is done
      })
      .Click(ID_WIZNEXT)
      .Then([&] {
        const Hwnd sheet = w.sheet.hwnd();
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZNEXT)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)));
      })
      .Key(VK_RETURN);  // Enter: the default button, Finish
  // A finished wizard returns the id of the Finish button, not IDOK.
  EXPECT_EQ(w.sheet.DoModal(), ID_WIZFINISH);
}

TEST_F(PropertySheetTest, CancelWaitsForTheActivePagesConsent) {
  gEvents.clear();
  Wizard w;
  w.one.cancel = false;
  // Escape takes the same path as Cancel. The first attempt is refused, so nothing is reset and
  // the sheet stays open; the second asks again, and only then is the page reset.
  script().Key(VK_ESCAPE).Then([&] { w.one.cancel = true; }).Click(IDCANCEL);
  EXPECT_EQ(w.sheet.DoModal(), IDCANCEL);
  const std::vector<std::string> expected = {"1 init", "1 set-active", "1 query-cancel", "1 query-cancel", "1 reset"};
  EXPECT_EQ(gEvents, expected);
}

// A page written as a plain dialog procedure, as the driver's settings page is.
std::intptr_t RawPage(Hwnd hwnd, unsigned message, WParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    // The initial message carries a pointer to the page's spec, not the caller's value, so the 55
    // set by the test has to be read through it.
    const auto* spec = reinterpret_cast<const PageSpec*>(lParam);
    gEvents.push_back("raw init lParam=" + std::to_string(spec->lParam));
    return 1;
  }
  // Notifications arrive as WM_NOTIFY with the code in the header. The answer goes through
  // SetDialogResult, and returning 1 says that it has been set.
  if (message == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == PSN_SETACTIVE) {
    const Hwnd sheet = GetParent(hwnd);
    const auto index = SendMessage(sheet, PSM_HWNDTOINDEX, hwnd.value);
    gEvents.push_back("raw set-active at " + std::to_string(index));
    // On the first visit the log holds five entries, this one included, so 5 < 6 posts the jump
    // back. Any later visit finds a longer log and stays, which prevents endless bouncing. The
    // count relies on the test clearing the log.
    if (index == 1 && gEvents.size() < 6) PostMessage(sheet, PSM_SETCURSEL, 0);  // back to the first page, later
    SetDialogResult(hwnd, 0);
    return 1;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == PSN_APPLY) {
    gEvents.push_back("raw apply");
    SetDialogResult(hwnd, PSNRET_NOERROR);
    return 1;
  }
  // The notification for leaving this page falls through to here; 0 raises no objection, so the
  // sheet can return to the first page.
  return 0;
}

TEST_F(PropertySheetTest, APropertySheetSwitchesByTabOrMessageAndAppliesEveryPageMade) {
  gEvents.clear();
  LoggingPage first(kPage1, "1");
  PropertySheet sheet(u"Properties");
  sheet.AddPage(first);
  PageSpec raw;
  raw.tmpl = &kPage2;
  raw.proc = &RawPage;
  raw.lParam = 55;
  raw.title = u"Raw";
  sheet.AddPage(raw);
  script()
      .Then([&] {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet.hwnd(), ID_APPLY_NOW)));
        // Sent rather than posted, so its effect on the Apply button can be checked on the very
        // next line.
        SendMessage(sheet.hwnd(), PSM_CHANGED, first.hwnd().value);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet.hwnd(), ID_APPLY_NOW)));
      })
      .Select(ID_TABCONTROL, 1)  // the raw page posts PSM_SETCURSEL 0, dispatched before the next step
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 0); })
      .Click(IDOK);
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // OK first asks the active page to let go and then applies each page made, in page order,
  // including the raw page that is no longer showing.
  const std::vector<std::string> expected = {
      "1 init",      "1 set-active",  "1 kill-active", "raw init lParam=55", "raw set-active at 1",
      "1 set-active", "1 kill-active", "1 apply",      "raw apply"};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(PropertySheetTest, EveryPageFillsThePageAreaOfTheLargestPage) {
  for (const bool wizard : {true, false}) {
    Wizard w;
    // Overrides the wizard mode set by the constructor, so the same three pages are measured in
    // both kinds of sheet.
    w.sheet.SetWizardMode(wizard);
    Rect firstPage;
    script()
        .Then([&] {
          // The second page is 220 x 120 units, 330 x 195 pixels; the first,
          // 200 x 100 units, is made as large.
          EXPECT_EQ(GetClientRect(w.sheet.PageHwnd(0)), (Rect{0, 0, 330, 195})) << wizard;
          // The sheet must leave at least 7 pixels on either side of the page area, 344 in all.
          EXPECT_GE(GetClientRect(w.sheet.hwnd()).width(), 330 + 2 * 7);
          firstPage = GetWindowRect(w.sheet.PageHwnd(0));
          SendMessage(w.sheet.hwnd(), PSM_SETCURSEL, 1);
        })
        .Then([&] { EXPECT_EQ(GetWindowRect(w.sheet.PageHwnd(1)), firstPage) << wizard; })
        .Click(IDCANCEL);
    w.sheet.DoModal();
  }
}

// The sheet's own buttons speak the system's language, whatever the pages say.
TEST_F(PropertySheetTest, TheSheetsButtonsAreInTheSystemsLanguage) {
  struct Case {
    std::uint32_t setupLanguage;  // 0: none set
    std::u16string back, next, finish, cancel, ok, apply;
  } cases[] = {
      {0, u"< Back", u"Next >", u"Finish", u"Cancel", u"OK", u"Apply"},
      {1031, u"< Zurück", u"Weiter >", u"Fertig stellen", u"Abbrechen", u"OK", u"Übernehmen"},
      {12, u"< Précédent", u"Suivant >", u"Terminer", u"Annuler", u"OK", u"Appliquer"},
      {1040, u"< Indietro", u"Avanti >", u"Fine", u"Annulla", u"OK", u"Applica"},
      {1034, u"< Atrás", u"Siguiente >", u"Finalizar", u"Cancelar", u"Aceptar", u"Aplicar"},
      {1041, u"< 戻る", u"次へ >", u"完了", u"キャンセル", u"OK", u"適用"},
      {1049, u"< Back", u"Next >", u"Finish", u"Cancel", u"OK", u"Apply"},  // a language the modules do not speak
  };
  for (const Case& c : cases) {
    if (c.setupLanguage) {
      // Stored before either sheet of this case is constructed, so both are built with the new
      // language in place.
      ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Quorvex\\PX-315 Tools", "SetupLangID",
                                 c.setupLanguage, RegistryView::Bits32),
                RegistryStatus::Ok);
    }
    const std::string what = "language " + std::to_string(c.setupLanguage);
    {
      Wizard w;
      script()
          .Then([&] {
            const Hwnd sheet = w.sheet.hwnd();
            EXPECT_EQ(GetWindowText(GetDlgItem(sheet, ID_WIZBACK)), c.back) << what;
            EXPECT_EQ(GetWindowText(GetDlgItem(sheet, ID_WIZNEXT)), c.next) << what;
            // Finish is hidden on the first page, but its text can be read all the same, so there
            // is no need to walk to the last page.
            EXPECT_EQ(GetWindowText(GetDlgItem(sheet, ID_WIZFINISH)), c.finish) << what;
            EXPECT_EQ(GetWindowText(GetDlgItem(sheet, IDCANCEL)), c.cancel) << what;
          })
          .Click(IDCANCEL);
      w.sheet.DoModal();
    }
    // OK and Apply are checked on a plain property sheet, because the wizard above offers Back,
    // Next and Finish instead.
    LoggingPage page(kPage1, "1");
    PropertySheet sheet(u"Properties");
    sheet.AddPage(page);
    script()
        .Then([&] {
          EXPECT_EQ(GetWindowText(GetDlgItem(sheet.hwnd(), IDOK)), c.ok) << what;
          EXPECT_EQ(GetWindowText(GetDlgItem(sheet.hwnd(), ID_APPLY_NOW)), c.apply) << what;
          EXPECT_EQ(GetWindowText(GetDlgItem(sheet.hwnd(), IDCANCEL)), c.cancel) << what;
        })
        .Click(IDCANCEL);
    sheet.DoModal();
  }
}

}  // namespace
}  // namespace platform::ui
