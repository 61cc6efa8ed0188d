// Message boxes and the common dialogs, answered by the script.
#include "platform/ui/common_dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <utility>
#include <thread>

#include "platform/base/last_error.h"
#include "platform/machine/machine_facts.h"
#include "platform/machine/setup_language.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// Opens message boxes and the common file, folder and colour dialogs, and checks both what the
// caller gets back and what the script recorded. A call that opens a dialog does not return until
// the dialog ends, so a test queues its steps first and makes the call afterwards. While the
// dialog waits, the queued steps are played: some look at the live window, others answer it. The
// records of boxes and dialogs are read once the call has returned. A missing or misplaced step
// becomes a problem, and the tests that cause one on purpose collect it with TakeProblems. Two
// tests ask for a box from a second thread, which the window layer's own thread has to show.
class CommonDialogsTest : public testing::UiTest {};

TEST_F(CommonDialogsTest, AMessageBoxShowsItsTextAndReturnsTheButtonChosen) {
  // Queued before the call below, which blocks until an answer is played. The checks run inside
  // that call, while the box is still on screen; after it returns there is no window left to look
  // at.
  script()
      .Then([] {
        const Hwnd box = input::FrontWindow();
        EXPECT_EQ(GetWindowText(box), u"PX Printer Driver");
        EXPECT_TRUE(GetWindowLongPtr(box, GWL_EXSTYLE) & WS_EX_TOPMOST) << "system modal";
        EXPECT_TRUE(input::FindControl(box, IDYES));
        EXPECT_TRUE(input::FindControl(box, IDNO));
      })
      .Answer(IDNO);
  EXPECT_EQ(MessageBox({}, u"Print again?", u"PX Printer Driver", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL), IDNO);
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text, u"Print again?");
  EXPECT_EQ(script().messageBoxes()[0].type, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
}

TEST_F(CommonDialogsTest, EnterChoosesTheDefaultButtonAndEscTheCancelButton) {
  struct Case {
    unsigned type;
    unsigned key;
    int answer;
  };
  // Enter follows the default button, which MB_DEFBUTTON2 moves from OK to Cancel. Esc gives the
  // cancel answer where the box has one.
  const Case cases[] = {
      {MB_OKCANCEL, VK_RETURN, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OK, VK_ESCAPE, IDOK},  // a box with only OK closes with OK
  };
  for (const Case& c : cases) {
    // One key for one box: it is used up by the call below, so the next case starts with an empty
    // script.
    script().Key(c.key);
    EXPECT_EQ(MessageBox({}, u"text", u"caption", c.type), c.answer) << c.type << " " << c.key;
  }
}

TEST_F(CommonDialogsTest, AYesNoBoxCannotBeClosedWithEsc) {
  // A yes/no box has no cancel answer for Esc to give, so the key must leave the window standing.
  // The IDYES that follows is what ends the call.
  script().Key(VK_ESCAPE).Then([] { EXPECT_TRUE(IsWindow(input::FrontWindow())); }).Answer(IDYES);
  EXPECT_EQ(MessageBox({}, u"Replace?", u"", MB_YESNO), IDYES);
  EXPECT_EQ(script().messageBoxes()[0].caption, u"Error") << "an empty caption shows Error";
}

TEST_F(CommonDialogsTest, LongLinesAreBrokenBetweenWordsAndTheIconIsDrawn) {
  // The text has one line break of its own, after "Error.", so two or more breaks in the label
  // mean that the box added at least one.
  const std::u16string text =
      u"Communication Error.\nCheck Connection and try again. If another Communication Error occurs, "
      u"PX Printer needs restart. Turn PX Printer OFF and ON and try again.";
  script()
      .Then([] {
        const Hwnd box = input::FrontWindow();
        // The box keeps its text in the control with id 0xFFFF and its icon in the one with id
        // 0x14.
        const Hwnd label = input::FindControl(box, 0xFFFF);
        const std::u16string shown = GetWindowText(label);
        EXPECT_GE(std::count(shown.begin(), shown.end(), u'\n'), 2) << "a long line is broken";
        EXPECT_LE(GetWindowRect(label).width(), 430);
        // Makes the icon control paint now, so that its recorded drawing is there when the next
        // line reads it.
        UpdateWindow(input::FindControl(box, 0x14));
        EXPECT_FALSE(RecordedPainting(input::FindControl(box, 0x14), DrawKind::Ellipse).empty()) << "the error icon";
      })
      .Answer(IDOK);
  MessageBox({}, text, u"PX-315 Maintenance", MB_OK | MB_ICONERROR);
}

TEST_F(CommonDialogsTest, NoAnswerLeftGivesTheCloseAnswerAndAProblem) {
  // The script is empty, so the box is closed for the caller as soon as it waits. With no Cancel
  // button to report, a yes/no box then answers IDNO.
  EXPECT_EQ(MessageBox({}, u"x", u"y", MB_YESNO), IDNO);
  EXPECT_EQ(script().TakeProblems().size(), 1u);
}

Rect gHookedPlacement;
// Runs as the file dialog's hook. The window it is given lies inside the dialog, so the dialog to
// move is that window's parent. At WM_INITDIALOG lParam points to the caller's request, which is
// how custData travels from the test to the hook.
std::uintptr_t CentreHook(Hwnd hook, unsigned message, WParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    const auto* request = reinterpret_cast<const FileDialogRequest*>(lParam);
    EXPECT_EQ(request->custData, 99);
    const Hwnd dialog = GetParent(hook);
    const Rect desktop = GetWindowRect(GetDesktopWindow());
    const Rect own = GetWindowRect(dialog);
    // SWP_NOSIZE makes the two zero sizes count for nothing; only the position and the topmost
    // order change.
    SetWindowPos(dialog, kHwndTopmost, desktop.right / 2 - own.right / 2, desktop.bottom / 2 - own.bottom / 2, 0, 0,
                 SWP_NOSIZE);
  }
  return 0;
}

TEST_F(CommonDialogsTest, TheSaveDialogRunsItsHookAndAppendsTheDefaultExtension) {
  FileDialogRequest request;
  // Names and patterns alternate between the bars, and a double bar ends the list. This string
  // holds two pairs, so filters[1] is "All Files" with the pattern *.*.
  request.filters = ParseFilterString(u"PX Print File (*.vlp)|*.vlp|All Files|*.*||");
  request.fileName = u"poster.vlp";
  request.defaultExt = u"vlp";
  // OFN_ENABLEHOOK belongs with the hook field: in the Windows API a hook is called only when this
  // flag is set.
  request.flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  request.hook = &CentreHook;
  request.custData = 99;
  // The answer has no extension, which is what makes the dialog add defaultExt: "report" becomes
  // "report.vlp".
  script().ChooseFile(u"C:\\Users\\me\\Documents\\report");
  ASSERT_TRUE(GetSaveFileName(request));
  EXPECT_EQ(request.fileName, u"C:\\Users\\me\\Documents\\report.vlp");
  ASSERT_EQ(script().fileDialogs().size(), 1u);
  // The record keeps the request as it was when the dialog opened. The caller's own fileName
  // already holds the chosen path by now, while the record still has the proposed one.
  const auto& shown = script().fileDialogs()[0];
  EXPECT_TRUE(shown.save);
  EXPECT_EQ(shown.request.fileName, u"poster.vlp") << "the proposed name";
  ASSERT_EQ(shown.request.filters.size(), 2u);
  EXPECT_EQ(shown.request.filters[1].pattern, u"*.*");
  // The dialog is 567 x 409 pixels with its frame (374 x 234 units), first centred on
  // the 1280 x 1024 screen at (356, 307); the hook moved it to half the screen's right
  // edge less half its own right edge (640 - 923 / 2), and likewise down (512 - 716 / 2).
  EXPECT_EQ(shown.placement, (Rect{179, 154, 179 + 567, 154 + 409}));
}

TEST_F(CommonDialogsTest, AFileDialogCancelledFailedOrAnsweredTooLongTellsWhy) {
  FileDialogRequest request;
  // The capacity counts UTF-16 units and includes the closing NUL. C:\a\b.vlp has 10 units and
  // just fits in 11; C:\a\b\c.vlp has 12 before its NUL and does not.
  request.fileNameCapacity = 11;
  // The four calls below take these steps one by one, so their order must match.
  script().Cancel().Fail(CDERR_MEMALLOCFAILURE).ChooseFile(u"C:\\a\\b\\c.vlp").ChooseFile(u"C:\\a\\b.vlp");
  EXPECT_FALSE(GetOpenFileName(request));
  // A cancelled dialog and a failed one both return false. The extended error tells them apart: it
  // is 0 after a cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_FALSE(GetOpenFileName(request));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_MEMALLOCFAILURE);
  EXPECT_FALSE(GetOpenFileName(request)) << "12 units with the NUL do not fit 11";
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_TRUE(GetOpenFileName(request));
  EXPECT_EQ(request.fileName, u"C:\\a\\b.vlp");
}

// Sets the picker's starting folder once the picker is ready for it. The data is the request's
// callbackData, taken as the address of an ANSI path; the 1 says that a path is passed, not an
// item list. With no data the picker starts without a selection.
int FolderCallback(Hwnd dialog, unsigned message, LParam, LParam data) {
  if (message == BFFM_INITIALIZED && data)
    SendMessage(dialog, BFFM_SETSELECTIONA, 1, data);
  return 0;
}

TEST_F(CommonDialogsTest, TheFolderPickerStartsAtTheSelectionItsCallbackSets) {
  // Must come before the picker opens: the callback hands over bytes, and they are read in this
  // code page. In 1252 the byte 0xE9 is U+00E9, which the recorded selection is checked for.
  SetAnsiCodePage(1252);
  const std::string start = "C:\\Logs\\Caf\xE9";  // ANSI 1252
  FolderRequest request;
  request.title = u"PX-315 Maintenance";
  request.callback = &FolderCallback;
  // The request holds just the address of the characters, so the string must live until both
  // picker calls are over.
  request.callbackData = reinterpret_cast<LParam>(start.c_str());
  script().ChooseFolder(u"C:\\Logs\\New").Cancel();
  EXPECT_EQ(BrowseForFolder(request), u"C:\\Logs\\New");
  EXPECT_EQ(BrowseForFolder(request), std::nullopt);
  ASSERT_EQ(script().folderDialogs().size(), 2u);
  EXPECT_EQ(script().folderDialogs()[0].selection, u"C:\\Logs\\Caf\u00e9");
  EXPECT_EQ(script().folderDialogs()[0].title, u"PX-315 Maintenance");
}

// Asks for a message box on a thread of its own; the answer and that
// thread's last error, when they come.
std::future<std::pair<int, std::uint32_t>> MessageBoxOnAnotherThread(std::u16string text, unsigned type) {
  // Shared, because the thread is detached and may still run after this function, or even the
  // test, has ended. The thread's copy keeps the promise alive until the answer is set.
  auto answer = std::make_shared<std::promise<std::pair<int, std::uint32_t>>>();
  auto future = answer->get_future();
  std::thread([answer, text, type] {
    // The last error belongs to the thread, so it is cleared and read on the asking thread.
    // Clearing it first keeps an older value from passing for the box's result.
    SetLastError(0);
    const int chosen = MessageBox({}, text, u"PX-315", type);
    answer->set_value({chosen, GetLastError()});
  }).detach();
  return future;
}

TEST_F(CommonDialogsTest, ABoxAskedForOnAnotherThreadIsShownByTheWindowLayersThread) {
  std::future<std::pair<int, std::uint32_t>> answer;
  const auto uiThread = std::this_thread::get_id();
  // The first step starts the asking thread and waits for its request to arrive. The loop then
  // shows the box, and the remaining steps play on it. The last step posts the quit message,
  // without which RunMessageLoop would not return.
  script()
      .Then([&] {
        answer = MessageBoxOnAnotherThread(u"Stop the job?", MB_YESNO);
        EXPECT_TRUE(WaitMessage(5000));  // the request is queued; the loop shows the box next
      })
      .Then([&] {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        EXPECT_EQ(GetWindowText(input::FrontWindow()), u"PX-315");
      })
      .Answer(IDNO)
      .Then([] { PostQuitMessage(0); });
  RunMessageLoop();
  // Waits with a limit before get(), which would block without one if the box were never answered.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the asking thread still waits";
  EXPECT_EQ(answer.get().first, IDNO);
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text, u"Stop the job?");
}

// The layer's thread waits for the asking one, as a job's host waits for
// the job's thread, or is reset before it shows the box: the box fails.
TEST_F(CommonDialogsTest, ABoxTheWindowLayersThreadDoesNotTakeFailsInsteadOfWaitingForEver) {
  PumpMessages();  // this thread is the window layer's
  // Puts the 5000 ms back in its destructor, so that an ASSERT leaving the test early does not
  // pass the short limit on to later tests.
  struct ShortTimeout {
    ShortTimeout() { SetMessageBoxTakeTimeoutMs(50); }
    ~ShortTimeout() { SetMessageBoxTakeTimeoutMs(5000); }
  } shortTimeout;
  auto waitedFor = MessageBoxOnAnotherThread(u"Stop the job?", MB_OK);
  // This thread handles no messages while it waits here, so nobody takes the request. After 50 ms
  // the asking thread's MessageBox gives up and returns 0 with WAIT_TIMEOUT.
  ASSERT_EQ(waitedFor.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the asking thread still waits";
  EXPECT_EQ(waitedFor.get(), (std::pair<int, std::uint32_t>{0, WAIT_TIMEOUT}));
  EXPECT_FALSE(WaitMessage(0)) << "the request was taken back";

  // The long limit is back so that the second box fails because of the reset and not because its
  // time ran out.
  SetMessageBoxTakeTimeoutMs(5000);
  auto reset = MessageBoxOnAnotherThread(u"Stop the job?", MB_OK);
  // The request must be queued before ResetUi runs, or the reset would find nothing to refuse.
  ASSERT_TRUE(WaitMessage(5000));
  ResetUi();
  ASSERT_EQ(reset.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the asking thread still waits";
  EXPECT_EQ(reset.get().first, 0);
  EXPECT_TRUE(script().messageBoxes().empty());
}

TEST_F(CommonDialogsTest, TheColourDialogAnswersAColourOrNothing) {
  script().ChooseColor(Rgb(12, 34, 56)).Cancel();
  EXPECT_EQ(ChooseColor(ColorRequest{{}, 0, 0}), Rgb(12, 34, 56));
  // A cancel gives no value at all, because 0 is itself a colour, black, that the user may choose.
  EXPECT_EQ(ChooseColor(ColorRequest{{}, 0, 0}), std::nullopt);
  EXPECT_EQ(script().colorDialogs().size(), 2u);
}

TEST_F(CommonDialogsTest, AnAnswerWhereNoDialogAsksAndAnActionWhereOneAsksAreProblems) {
  // The box uses up this step although it cannot serve as its answer, which is the first problem.
  // The script is then empty with the box still open, which is the second.
  script().ChooseFile(u"C:\\x.vlp");
  EXPECT_EQ(MessageBox({}, u"x", u"y", MB_OK), IDOK) << "closed when the script ran out";
  EXPECT_EQ(script().TakeProblems().size(), 2u) << "the answer nobody asked for, and the box left waiting";
  script().Click(IDOK);
  FileDialogRequest request;
  // Unlike the message box above, the file dialog leaves the unsuitable step in the script, so the
  // click still counts as remaining afterwards.
  EXPECT_FALSE(GetSaveFileName(request)) << "a click is no answer: cancelled";
  // TakeProblems also empties the list, so the counts here and below cover just what happened
  // since the last call.
  const std::vector<std::string> problems = script().TakeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("the next step is \"click 1\""), std::string::npos) << problems[0];
  EXPECT_EQ(script().remaining(), 1u);
  EXPECT_TRUE(script().NextStep());  // the click, played on nothing
  EXPECT_EQ(script().TakeProblems().size(), 1u);
}

// The system's own texts, in the system's user-interface language: a box's
// buttons, its caption when given none, and the common dialogs' titles when
// the caller names none.
TEST_F(CommonDialogsTest, TheSystemsTextsSpeakTheUserInterfaceLanguage) {
  // The language is a Windows language identifier, such as 1031 for German. The texts follow in
  // the order in which each row of the table gives them.
  struct Case {
    std::uint16_t language;
    std::u16string ok, cancel, yes, no, abort, retry, ignore, error, open, saveAs, folder;
  };
  const Case cases[] = {
      {1033, u"OK", u"Cancel", u"Yes", u"No", u"Abort", u"Retry", u"Ignore", u"Error", u"Open", u"Save As",
       u"Browse For Folder"},
      {1031, u"OK", u"Abbrechen", u"Ja", u"Nein", u"Abbrechen", u"Wiederholen", u"Ignorieren", u"Fehler", u"Öffnen",
       u"Speichern unter", u"Ordner suchen"},
      {1036, u"OK", u"Annuler", u"Oui", u"Non", u"Abandonner", u"Réessayer", u"Ignorer", u"Erreur", u"Ouvrir",
       u"Enregistrer sous", u"Rechercher un dossier"},
      {1040, u"OK", u"Annulla", u"Sì", u"No", u"Interrompi", u"Riprova", u"Ignora", u"Errore", u"Apri",
       u"Salva con nome", u"Cerca cartella"},
      {3082, u"Aceptar", u"Cancelar", u"Sí", u"No", u"Anular", u"Reintentar", u"Omitir", u"Error", u"Abrir",
       u"Guardar como", u"Buscar carpeta"},
      {1041, u"OK", u"キャンセル", u"はい", u"いいえ", u"中止", u"再試行", u"無視", u"エラー", u"開く",
       u"名前を付けて保存", u"フォルダーの参照"},
  };
  // Counts the languages done. The script's records pile up over the loop, two file dialogs and
  // one folder dialog a round, so in the second round the open dialog is at index 2, the save
  // dialog at 3 and the folder dialog at 1.
  std::size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(SetMachineLanguage(c.language));
    // Looks up the front window at each call, so the same helper serves all three boxes; it makes
    // sense only inside a step, while a box is open.
    auto button = [](int id) { return GetWindowText(input::FindControl(input::FrontWindow(), id)); };
    // Three boxes are needed to see all the buttons, as no single type has them all. The steps
    // hold references to c and button, which is sound because they are played before this round of
    // the loop ends.
    script()
        .Then([&] {
          EXPECT_EQ(GetWindowText(input::FrontWindow()), c.error);
          EXPECT_EQ(button(IDYES), c.yes);
          EXPECT_EQ(button(IDNO), c.no);
          EXPECT_EQ(button(IDCANCEL), c.cancel);
        })
        .Answer(IDYES)
        .Then([&] {
          EXPECT_EQ(button(IDABORT), c.abort);
          EXPECT_EQ(button(IDRETRY), c.retry);
          EXPECT_EQ(button(IDIGNORE), c.ignore);
        })
        .Answer(IDIGNORE)
        .Then([&] { EXPECT_EQ(button(IDOK), c.ok); })
        .Answer(IDOK)
        .Cancel()
        .Cancel()
        .Cancel();
    EXPECT_EQ(MessageBox({}, u"?", u"", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(MessageBox({}, u"?", u"caption", MB_ABORTRETRYIGNORE), IDIGNORE);
    EXPECT_EQ(MessageBox({}, u"?", u"caption", MB_OK), IDOK);
    FileDialogRequest request;
    EXPECT_FALSE(GetOpenFileName(request));
    EXPECT_FALSE(GetSaveFileName(request));
    EXPECT_FALSE(BrowseForFolder(FolderRequest{}));
    ASSERT_EQ(script().fileDialogs().size(), 2 * shown + 2);
    EXPECT_EQ(script().fileDialogs()[2 * shown].caption, c.open);
    EXPECT_EQ(script().fileDialogs()[2 * shown + 1].caption, c.saveAs);
    EXPECT_EQ(script().fileDialogs()[2 * shown + 1].request.title, u"") << "the caller's request stays as it was";
    ASSERT_EQ(script().folderDialogs().size(), shown + 1);
    EXPECT_EQ(script().folderDialogs()[shown].caption, c.folder);
    ++shown;
  }
}

}  // namespace
}  // namespace platform::ui
