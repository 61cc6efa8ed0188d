// The print-file hand-over in this process, with a stand-in viewer library
// loaded from its folder: the preview, the save dialog and its name rule,
// the copy, and the handed-over file deleted, and only that file.
#include <gtest/gtest.h>

#include <filesystem>

#include "companion/companion_dialogs.h"
#include "companion/companion_texts.h"
#include "companion/print_file_handover.h"
#include "companion/viewer_call.h"
#include "handover_fixture.h"
#include "platform/files/current_folder.h"
#include "platform/machine/drive_type.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/files/system_root.h"
#include "platform/testing/ui_test.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "platform/files/windows_path.h"

namespace companion {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using namespace companion::testing;

// Widens byte by byte, which is right for ASCII only; a name with an accented letter has to go
// through Utf8ToUtf16 instead.
std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Keeps the process's current folder across a test that changes it.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() : folder_(fs::current_path()) {}
  ~KeepCurrentFolder() { fs::current_path(folder_); }

 private:
  fs::path folder_;
};

class HandOverTest : public platform::testing::UiTest {
 protected:
  // The base class is complete when this body runs, so the notes go under the root that holds by
  // then. Each test starts with the answer "1 1", Save with the save state kept.
  HandOverTest() { ResetViewerNotes(); }
  // Some tests leave a fault armed at their end; clearing it here keeps it from striking in the
  // next test.
  ~HandOverTest() override { platform::ClearFaults(); }

  // Returns only when the hand-over is over, dialogs included, so a test has to script its dialog
  // steps before it calls this.
  void Run(const HandOverTexts& texts, const char* entry = kViewerEntryGeneric) {
    HandOverPrintFile(texts, entry, setup_);
  }
  // The message dialog in front shows `text`; OK closes it.
  platform::testing::UiScript& ExpectMessage(const std::string& text) {
    // The text is captured by value because the step runs later, inside Run(), when the temporary
    // string made from a caller's literal is gone. The script is returned so that a caller can
    // chain the next dialog's step.
    return script()
        .Then([text] {
          const ui::Hwnd front = ui::input::FrontWindow();
          EXPECT_EQ(ui::GetWindowText(front), kDialogCaption);
          EXPECT_EQ(ui::GetDlgItemText(front, kMessageTextId), U(text));
        })
        .Click(ui::IDOK);
  }

  // A test that needs another viewer library changes the folder here before Run().
  HandOverSetup setup_{PX_FAKE_VIEWER_FOLDER};
  // Destroyed before the base class, so the process has left the test's folders by the time the
  // base tears down.
  KeepCurrentFolder keep_;
};

TEST_F(HandOverTest, ThePreviewEndedWithSaveOffersTheDocumentsNameAndCopiesTheFile) {
  const std::string file = HandOverFile();
  script().ChooseFile(U(Documents("report.vlp")));
  Run(Texts(file), kViewerEntryModel);
  EXPECT_EQ(ViewerCalls(), std::vector<std::string>{"_PXQuick315@4 1 1 " + file});
  ASSERT_EQ(script().fileDialogs().size(), 1u);
  const auto& shown = script().fileDialogs()[0];
  EXPECT_TRUE(shown.save);
  // Made from the document "C:\Art\Shirt.png": folder and extension dropped, ".vlp" added.
  EXPECT_EQ(shown.request.fileName, u"Shirt.vlp");
  EXPECT_EQ(shown.request.defaultExt, u"vlp");
  ASSERT_EQ(shown.request.filters.size(), 2u);
  EXPECT_EQ(shown.request.filters[0].description, u"PX Print File (*.vlp)");
  EXPECT_EQ(shown.request.filters[1].pattern, u"*.*");
  EXPECT_EQ(shown.request.flags, ui::OFN_EXPLORER | ui::OFN_ENABLEHOOK | ui::OFN_OVERWRITEPROMPT | ui::OFN_HIDEREADONLY);
  // The hook put the dialog in the middle of the screen.
  const ui::Rect screen = ui::GetWindowRect(ui::GetDesktopWindow());
  const int width = shown.placement.right - shown.placement.left;
  // Halving an odd difference rounds, hence the tolerance of 1. The screen's right edge serves as
  // its width, which holds for a desktop that starts at 0.
  EXPECT_NEAR(shown.placement.left, (screen.right - width) / 2, 1);
  EXPECT_EQ(Contents(Documents("report.vlp")), kPrintData);
  EXPECT_FALSE(platform::FileExists(file));
}

// The save dialog needs both the answer 1 and a save flag that is not 0. Each row breaks one of
// these or both, and the file is deleted all the same.
TEST_F(HandOverTest, NoSaveDialogWhenTheViewerClosedOrClearedTheSaveState) {
  for (const char* answer : {"2 1", "1 0", "2 0"}) {
    SetViewerAnswer(answer);
    // Written anew in each round, since the round before deleted it.
    const std::string file = HandOverFile();
    Run(Texts(file));
    EXPECT_TRUE(script().fileDialogs().empty()) << answer;
    EXPECT_FALSE(platform::FileExists(file)) << answer;
  }
}

// "summer2014" has 10 characters where 8 are allowed and "my file" holds a space. "a.txt" breaks
// the rule by its extension, and as "a.txt.vlp" by the dot inside its name. OK on the warning
// saves under the name shown.
TEST_F(HandOverTest, NamesAgainstTheRule) {
  const struct {
    const char* chosen;
    const char* saved;
    bool warned;
  } cases[] = {
      {"report", "report.vlp", false},        // the dialog adds the default extension
      {"summer2014.vlp", "summer2014.vlp", true},
      {"my file.vlp", "my file.vlp", true},
      {"a.txt", "a.txt.vlp", true},
      {"caf\xc3\xa9.vlp", "caf\xc3\xa9.vlp", true},  // an accented letter
  };
  for (const auto& c : cases) {
    const std::string file = HandOverFile();
    // U() would turn the two UTF-8 bytes of the accented letter into two units, so this path is
    // really decoded.
    const std::u16string chosen = platform::Utf8ToUtf16(Documents(c.chosen)).value();
    script().ChooseFile(chosen);
    if (c.warned)
      script()
          .Then([&] {
            const ui::Hwnd front = ui::input::FrontWindow();
            EXPECT_EQ(ui::GetDlgItemText(front, kWarningTextId), u"The name does not keep the 8.3 rule.");
            EXPECT_EQ(ui::GetDlgItemText(front, kWarningNameId), platform::Utf8ToUtf16(c.saved).value());
          })
          .Click(ui::IDOK);
    Run(Texts(file));
    EXPECT_EQ(Contents(Documents(c.saved)), kPrintData) << c.chosen;
    EXPECT_FALSE(platform::FileExists(file));
  }
}

TEST_F(HandOverTest, CancellingTheWarningChoosesAgainWithTheNormalizedName) {
  const std::string file = HandOverFile();
  // 140 + 6 = 146 characters, and 150 once ".vlp" is added.
  const std::string longName = std::string(140, 'n') + "-x.txt";
  script()
      .ChooseFile(U(Documents(longName)))
      .Then([] {
        // 150 characters with ".vlp": shown as 80, " ... " and the last 10.
        EXPECT_EQ(ui::GetDlgItemText(ui::input::FrontWindow(), kWarningNameId),
                  std::u16string(80, u'n') + u" ... -x.txt.vlp");
      })
      .Click(ui::IDCANCEL)
      .Cancel();
  Run(Texts(file));
  ASSERT_EQ(script().fileDialogs().size(), 2u);
  // Only the warning shortens the name: the second dialog starts from the full path, with the
  // extension already added.
  EXPECT_EQ(script().fileDialogs()[1].request.fileName, U(Documents(longName + ".vlp")));
  // The second dialog is cancelled, so nothing is saved, yet the handed-over file is still
  // deleted.
  EXPECT_FALSE(platform::FileExists(Documents(longName + ".vlp")));
  EXPECT_FALSE(platform::FileExists(file));
}

TEST_F(HandOverTest, AHandOverWithoutPreviewStillOffersTheSaveAndSaysSo) {
  // The library missing, its entry missing, or the viewer not shown.
  const platform::testing::TempDir empty;
  // The third row loads the library and runs its entry, but the answer -1 counts as a viewer that
  // was not shown. All three rows must lead to the same message and then to the save dialog.
  const struct {
    const char* what;
    std::string folder;
    bool entryMissing;
    const char* answer;
  } cases[] = {{"no library", empty.path().string(), false, "1 1"},
               {"no entry", PX_FAKE_VIEWER_FOLDER, true, "1 1"},
               {"refused", PX_FAKE_VIEWER_FOLDER, false, "-1 0"}};
  for (const auto& c : cases) {
    const std::string file = HandOverFile();
    setup_.viewerFolder = c.folder;
    SetViewerAnswer(c.answer);
    // The library still loads; the fault hides the entry that Run() asks for by default, so
    // CallViewer reports EntryMissing.
    if (c.entryMissing) platform::InjectFault(platform::Fault::ExportMissing, "_PXQuick@4");
    // The order of the steps is part of the test: the message comes first, the save dialog after
    // it.
    ExpectMessage("The viewer is missing.").ChooseFile(U(Documents("saved.vlp")));
    Run(Texts(file));
    platform::ClearFaults();
    EXPECT_EQ(Contents(Documents("saved.vlp")), kPrintData) << c.what;
    EXPECT_FALSE(platform::FileExists(file)) << c.what;
    // A copy left here would let the next row's comparison pass even if that row saved nothing.
    platform::DeleteFile(Documents("saved.vlp"));
  }
}

TEST_F(HandOverTest, FailuresOfTheSaveDialogTheCopyAndTheDeletionAreShown) {
  std::string file = HandOverFile();
  // A dialog that fails to open ends the hand-over after its message; it is not offered again, and
  // the file is deleted.
  script().Fail(ui::CDERR_INITIALIZATION);
  ExpectMessage("The save dialog failed.");
  Run(Texts(file));
  EXPECT_FALSE(platform::FileExists(file));

  file = HandOverFile();
  // The count of 1 makes one write fail, so the second copy to the same name succeeds.
  platform::InjectFault(platform::Fault::FileWrite, "copy.vlp", 1);
  script().ChooseFile(U(Documents("copy.vlp")));
  ExpectMessage("The copy failed.").ChooseFile(U(Documents("copy.vlp")));
  Run(Texts(file));
  // One dialog from the failed opening above and two from this hand-over, since a failed copy asks
  // for a name again.
  EXPECT_EQ(script().fileDialogs().size(), 3u);
  EXPECT_EQ(Contents(Documents("copy.vlp")), kPrintData);

  file = HandOverFile();
  // With no Save there is no dialog or copy, so the deletion is the one step left that can fail.
  SetViewerAnswer("2 1");
  platform::InjectFault(platform::Fault::FileDelete, "job.vlp");
  ExpectMessage("The print file could not be deleted.");
  Run(Texts(file));
  EXPECT_TRUE(platform::FileExists(file));
}

// The chosen target is the source itself. Deleting the source after the save, as for any other
// target, would destroy what the user has just saved.
TEST_F(HandOverTest, SavingOntoTheHandedOverFileKeepsIt) {
  const std::string file = HandOverFile();
  script().ChooseFile(U(file));
  Run(Texts(file));
  EXPECT_EQ(Contents(file), kPrintData);
}

// Only a file directly in the hand-over folder is deleted; any other is
// previewed and kept, and the user is told that it was not deleted.
TEST_F(HandOverTest, OnlyAFileInTheHandOverFolderIsDeleted) {
  // No save dialog comes up in any row, so the message about the deletion is the only step to
  // script.
  SetViewerAnswer("2 1");
  const std::string precious = Documents("precious.vlp");
  const std::string data = "the user's own file";
  ASSERT_TRUE(platform::WriteWholeFile(precious, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
  HandOverFile();  // the folder exists
  // The hand-over folder as a host path, because create_symlink knows nothing of drive letters;
  // the link's target is converted for the same reason.
  const fs::path link = root() / "c/ProgramData/Quorvex/HandOver/link.vlp";
  fs::create_symlink(platform::HostPath(precious), link);
  const std::string folder(driver::kHandOverFolder);
  // In the second row three "..\" climb from the folder to the root of C:, and substr(3) drops the
  // "C:\" of the other path. The name thus begins with the hand-over folder but ends outside it.
  const struct {
    const char* what;
    std::string named;
  } cases[] = {
      {"outside the folder", precious},
      {"led out of the folder", folder + "\\..\\..\\..\\" + precious.substr(3)},
      {"a link in the folder", folder + "\\link.vlp"},
      {"a link named in other letters", folder + "\\LINK.VLP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectMessage("The print file could not be deleted.");
    Run(Texts(c.named));
    // A step left over would mean that the message never came, and the checks inside that step
    // would not have run.
    EXPECT_EQ(script().remaining(), 0u) << "the message was shown";
    EXPECT_EQ(Contents(precious), data);
  }
  EXPECT_TRUE(script().messageBoxes().empty()) << "no box of the system";
  // The link itself must survive too, not only the file it leads to.
  EXPECT_TRUE(fs::is_symlink(link));
  // One call for each row: a file that may not be deleted is still previewed.
  EXPECT_EQ(ViewerCalls().size(), std::size(cases));
}

// The request names its file by a drive path of the system root; any
// other form is a data error: nothing is previewed, copied or deleted.
TEST_F(HandOverTest, ARequestWithoutAUsableFilePathIsADataError) {
  const std::string handedOver = HandOverFile();
  // The last path has the folder's 31 characters, a separator and 228 more, 260 in all. MAX_PATH
  // is 260 with the terminator, so 259 is the longest that fits.
  const std::string paths[] = {
      std::string(),
      std::string(260, 'p'),
      platform::HostPath(handedOver).string(),                      // the file itself, as a host path
      (root() / "c/ProgramData/Quorvex/HandOver/../job.vlp").string(),
      "job.vlp",
      "..\\HandOver\\job.vlp",
      "\\\\server\\share\\job.vlp",
      "C:\\ProgramData\\Quorvex\\HandOver\\NUL",
      std::string(driver::kHandOverFolder) + "\\" + std::string(228, 'p'),  // 260 characters
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // This text is none of the seven that the request brings along.
    ExpectMessage("Vista Data Error");
    Run(Texts(path));
  }
  EXPECT_TRUE(ViewerCalls().empty());
  // One of the refused paths names this very file by its host path, so its survival shows that the
  // form of the path decides, not the file behind it.
  EXPECT_EQ(Contents(handedOver), kPrintData) << "kept";
}

TEST_F(HandOverTest, TheSaveDialogStartsInTheCurrentFolderOrInDocumentsForTheSystemFolder) {
  ASSERT_TRUE(platform::CreateFolders("C:\\Jobs"));
  const struct {
    std::string current;
    std::string initial;
  } cases[] = {{"C:\\Jobs", "C:\\Jobs"},
               {platform::KnownFolderPath(platform::KnownFolder::System), Documents()}};
  for (const auto& c : cases) {
    // Changes the folder of the whole test process; keep_ puts it back after the test.
    ASSERT_TRUE(platform::SetCurrentFolder(c.current));
    HandOverFile();
    script().Cancel();
    Run(Texts(HandOverFile()));
    // The list grows with every row, so the last entry belongs to this one.
    EXPECT_EQ(script().fileDialogs().back().request.initialDir, U(c.initial));
  }
}

TEST_F(HandOverTest, ACompanionOnARemovableDriveMovesToTheDocumentsFolder) {
  ASSERT_TRUE(platform::CreateFolders("E:\\Jobs"));
  // The drive type has to be set by hand. The three checks below make sure that E: is removable,
  // C: fixed and F: absent before the hand-over relies on it.
  ASSERT_TRUE(platform::SetDriveType('E', platform::DriveType::Removable));
  EXPECT_EQ(platform::GetDriveType("E:\\Jobs"), platform::DriveType::Removable);
  EXPECT_EQ(platform::GetDriveType("C:\\Jobs"), platform::DriveType::Fixed);
  EXPECT_EQ(platform::GetDriveType("F:\\"), platform::DriveType::NoRootDir);
  ASSERT_TRUE(platform::SetCurrentFolder("E:\\Jobs"));
  script().ChooseFile(u"E:\\Jobs\\shirt.vlp");
  Run(Texts(HandOverFile()));
  EXPECT_EQ(Contents("E:\\Jobs\\shirt.vlp"), kPrintData);
  // The current folder is a host path and is turned into a Windows path to compare. It has moved
  // to the documents folder although the file was saved on E:.
  EXPECT_EQ(platform::WindowsPathOf(platform::CurrentFolder()), Documents());
}

// The viewer library of the build, loaded by its full path: headless and
// without a script of its own, its preview closes at once (no Save), so the
// file is deleted without a save dialog and without the viewer-missing box.
TEST_F(HandOverTest, TheBuiltViewerLibraryIsLoadedFromTheProgramsFolder) {
  // Both variables belong to the whole process, so they are taken back after the run and later
  // tests do not inherit them.
  setenv(platform::kSystemRootVariable, root().c_str(), 1);
  setenv("PX315_UI", "headless", 1);
  setup_.viewerFolder = fs::path(PX_BIN_FOLDER).parent_path().string();
  const std::string file = HandOverFile();
  Run(Texts(file));
  unsetenv(platform::kSystemRootVariable);
  unsetenv("PX315_UI");
  EXPECT_TRUE(script().fileDialogs().empty());
  EXPECT_FALSE(platform::FileExists(file));
}

}  // namespace
}  // namespace companion
