// The installer's window: the whole installation run from its start, the
// error box in the language asked for, the copying notice on Windows 6 and
// later, the system-error boxes, and the about box.
#include "install_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "about_dialog.h"
#include "install_codes.h"
#include "install_fixture.h"
#include "installer_strings.h"
#include "installer_templates.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace install {
namespace {

namespace ui = platform::ui;
using namespace testing;

// Each test gets a fresh machine, built on the root folder that the base class has already set up.
// DoModal returns only when the dialog has ended, so a test queues its script steps and answers
// beforehand and checks the recorded message boxes afterwards.
class InstallDialogTest : public platform::testing::UiTest {
 protected:
  // The installer's module is looked up in the build's binary folder, not in the folder of the
  // test program.
  InstallDialogTest() : machine_(root()) { platform::OverrideModuleFolder(kInstallerModule, PX_BIN_FOLDER); }
  const std::string& packageFolder() const { return machine_.packageFolder(); }
 private:
  InstallMachine machine_;
};

TEST_F(InstallDialogTest, SuccessEndsTheDialogWithFinishAndNoBox) {
  CZuvapDlg dialog(1033, packageFolder());
  // IDOK alone proves little, since a failed installation also ends with it; installFailed() and
  // result() tell the two apart.
  EXPECT_EQ(dialog.DoModal(), ui::IDOK);
  EXPECT_FALSE(dialog.installFailed());
  EXPECT_EQ(dialog.result(), kInstallOk);
  EXPECT_TRUE(script().messageBoxes().empty());
  EXPECT_EQ(PortOf("Quorvex PX-315 FileOutput"), "PXFPort");
}

// The error box: caption 512, the first line, the code line, then the
// second line, in the language asked for (or its fall-back).
TEST_F(InstallDialogTest, ErrorBoxSpeaksTheLanguageAskedFor) {
  struct Case {
    unsigned language;
    bool folderUnreadable;
    std::u16string caption;
    std::u16string text;
  };
  const Case cases[] = {
      {1041, true, u"drvinstl - エラー", u"必要なDLLファイルが見つかりません。  (-1)  \n\n"},
      {1033, false, u"drvinstl - Error",
       u"Failed to install PX-315 Printer Driver.  (-4)  \n\nPlease install from the start once again."},
      {3082, false, u"drvinstl - Error",
       u"Fallido para instalar al manejador de la impresora PX-315.  (-4)  \n\nPor favor instale desde el principio."},
      {1031, false, u"drvinstl - Fehler",
       u"Installation des PX-315 Treiber schlug fehl.  (-4)  \n\nBitte Installieren Sie von Beginn an neu."},
  };
  // Removed once for the whole table: the cases with a package folder then end with -4. The case
  // with an empty folder name ends with -1 instead.
  ASSERT_TRUE(platform::DeleteFile("C:\\Windows\\System32\\libprintui.so"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    CZuvapDlg dialog(c.language, c.folderUnreadable ? std::string() : packageFolder());
    ui::Hwnd window{};
    // The handle is taken while the box is up, because the dialog's window is needed for the owner
    // check after DoModal has returned.
    script().Then([&] { window = dialog.hwnd(); }).Answer(ui::IDOK);
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_TRUE(dialog.installFailed());
    ASSERT_FALSE(script().messageBoxes().empty());
    // The script keeps the boxes of earlier cases too, so the last one is the box of this case.
    const ui::MessageBoxInfo& box = script().messageBoxes().back();
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    // The mask leaves out the button bits, which share the same value with the icon.
    EXPECT_EQ(box.type & ui::MB_ICONMASK, ui::MB_ICONERROR);
    // Checked first because two null handles would also compare equal, and a box without an owner
    // would pass.
    EXPECT_TRUE(window);
    EXPECT_EQ(box.owner, window);
  }
}

// A system call that fails shows its own box while the copying notice is up:
// the notice is disabled, centred on the desktop, and speaks the language.
TEST_F(InstallDialogTest, CopyingNoticeStaysUpWhileSystemErrorsAreShown) {
  platform::InjectFault(platform::Fault::SpoolerCall, "EnumPrinters", 1);
  // The script is written before the dialog exists, so its step reaches the dialog through this
  // pointer, which must be set before DoModal.
  CZuvapDlg* running = nullptr;
  script()
      .Then([&] {
        const ui::Hwnd notice = running->copyingNoticeWindow();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(ui::IsWindowVisible(notice));
        EXPECT_FALSE(ui::IsWindowEnabled(notice));
        EXPECT_EQ(ui::GetDlgItemText(notice, kCopyingTextId), u"ファイルをコピーしています");
        const ui::Rect desk = ui::GetWindowRect(ui::GetDesktopWindow());
        const ui::Rect r = ui::GetWindowRect(notice);
        // The sum of two opposite edges is twice the centre, which avoids halving. A desktop from
        // 0 to 1024 and a notice from 362 to 661 give 1024 and 1023: a difference of 1, or half a
        // pixel, as happens when an odd width is centred.
        EXPECT_LE(std::abs((r.left + r.right) - (desk.left + desk.right)), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) - (desk.top + desk.bottom)), 1);
      })
      .Answer(ui::IDOK);
  CZuvapDlg dialog(1041, packageFolder());
  running = &dialog;
  EXPECT_EQ(dialog.DoModal(), ui::IDOK);
  EXPECT_FALSE(dialog.installFailed()) << "a failed listing of printers alone does not stop the installation";
  // The notice must be gone once the dialog has ended.
  EXPECT_FALSE(dialog.copyingNoticeWindow());
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  const ui::MessageBoxInfo& box = script().messageBoxes()[0];
  // The caption is put together from the step, the call, the "1" that EnumerateTwice adds for its
  // first call, and the error code 5, whose system message is the text below.
  EXPECT_EQ(box.caption, u"ERROR!   FindPXFPrinter:EnumPrinters1 = 5");
  EXPECT_EQ(box.text, u"Access is denied.");
  EXPECT_EQ(box.type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
  // Unlike the installer's own error box, a system-error box has no owner.
  EXPECT_FALSE(box.owner);
}

// A monitor library that cannot be copied: the box names the copy and its
// code and reads the system's message for that code, then the installation
// fails with -10.
TEST_F(InstallDialogTest, AFailedLibraryCopyShowsTheSystemsMessage) {
  struct Case {
    const char* why;
    bool libraryMissing;  // else the system folder's copy cannot be written
    std::u16string caption;
    std::u16string text;
  };
  // The order matters: the library removed in the second case is not put back, and the first case
  // needs it in the package to get as far as the write.
  const Case cases[] = {
      {"cannot be written", false, u"ERROR!   InstallPort:CopyFile1 = 29",
       u"The system cannot write to the specified device."},
      {"missing from the package", true, u"ERROR!   InstallPort:CopyFile1 = 2",
       u"The system cannot find the file specified."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Boxes add up over the cases, so this case's own begin at this index.
    const std::size_t before = script().messageBoxes().size();
    if (c.libraryMissing)
      std::filesystem::remove(packageFolder() + "/libPXFportmon.so");
    else
      platform::InjectFault(platform::Fault::FileWrite, "libPXFportmon", 0);
    // Two boxes need an answer: the system's message for the failed copy, then the installer's own
    // error box.
    script().Answer(ui::IDOK).Answer(ui::IDOK);
    CZuvapDlg dialog(1033, packageFolder());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(dialog.result(), kInstallPortFailed);
    ASSERT_EQ(script().messageBoxes().size(), before + 2);
    const ui::MessageBoxInfo& box = script().messageBoxes()[before];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
    EXPECT_FALSE(box.owner);
    // Ends the write fault here, so that the next case fails for its own reason.
    platform::ClearFaults();
  }
}

// Windows 5.x shows no notice.
TEST_F(InstallDialogTest, NoNoticeBeforeWindows6) {
  ASSERT_TRUE(platform::SetSystemVersion({5, 2}));
  // The failed listing is there to bring up a box, which gives the script a moment during the
  // installation to look for the notice.
  platform::InjectFault(platform::Fault::SpoolerCall, "EnumPrinters", 1);
  CZuvapDlg* running = nullptr;
  script().Then([&] { EXPECT_FALSE(running->copyingNoticeWindow()); }).Answer(ui::IDOK);
  CZuvapDlg dialog(1033, packageFolder());
  running = &dialog;
  EXPECT_EQ(dialog.DoModal(), ui::IDOK);
}

TEST_F(InstallDialogTest, AboutBoxShowsTheIconAndVersion) {
  CAboutDlg about;
  script()
      .Then([] {
        const ui::Hwnd box = ui::input::FrontWindow();
        EXPECT_EQ(ui::GetWindowText(box), u"about PX Installer");
        // The message result is wider than an icon's value, so it is cast down before the two are
        // compared.
        EXPECT_EQ(static_cast<std::uint32_t>(ui::SendDlgItemMessage(box, kAboutIconId, ui::STM_GETICON)),
                  InstallerIcon().value);
      })
      .Click(ui::IDOK);
  EXPECT_EQ(about.DoModal(), ui::IDOK);
}

}  // namespace
}  // namespace install
