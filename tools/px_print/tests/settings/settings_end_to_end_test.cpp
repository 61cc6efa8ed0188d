// End to end: settings chosen on the driver's main setting page and applied
// are stored for the user, and the next print through px-print carries
// them in its header records and its dots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/driver_install.h"
#include "host/plugin_loader.h"
#include "platform/com/oem_ui.h"
#include "platform/registry/registry.h"
#include "platform/files/system_root.h"
#include "platform/machine/setup_language.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/window.h"
#include "platform/ui/user_input.h"
#include "tool_run.h"
#include "ui_host/document_sheet.h"
#include "ui_host/stored_devmode.h"
#include "viewer/vlp_file.h"

namespace pxprint {
namespace {

namespace ui = platform::ui;
using px::testing::RunTool;
using px::testing::ToolRun;
namespace fs = std::filesystem;

// Finding this control also serves as the sign that the main setting page is up.
constexpr int kPlatenList = 1008;

// Holds a system root with the driver installed. A test first queues its user input on script(),
// then opens the sheet with RunInstalledSheet, during which the queued steps run, and looks at the
// result or at what Print wrote.
class SettingsEndToEnd : public platform::testing::UiTest {
 protected:
  SettingsEndToEnd() {
    // The plug-ins and px-print find the root as the spooler's plug-ins do.
    setenv(platform::kSystemRootVariable, root().c_str(), 1);
    std::string error;
    EXPECT_TRUE(InstallDriverFiles(PX_BIN_FOLDER, &error)) << error;
  }
  // Keeps a later test in this process from finding this test's root.
  ~SettingsEndToEnd() override { unsetenv(platform::kSystemRootVariable); }

  // Pumps messages until the page's platen list exists, for 500 rounds at the most. The front
  // window is looked up anew in each round, as the sheet may not be there yet at the first. It
  // returns nothing because ASSERT_TRUE needs a void function.
  static void WaitForMainPage() {
    for (int i = 0; i < 500 && !ui::input::FindControl(ui::input::FrontWindow(), kPlatenList); ++i) {
      ui::WaitMessage(10);
      ui::PumpMessages();
    }
    ASSERT_TRUE(ui::input::FindControl(ui::input::FrontWindow(), kPlatenList));
  }

  // The document sheet of the installed settings plug-in.
  DocumentSheetResult RunInstalledSheet() {
    std::string error;
    auto loaded = LoadPluginObject("K315Ui.dll", platform::CLSID_OEMUI, platform::IID_IPrintOemUI,
                                   "settings plug-in", &error);
    EXPECT_TRUE(loaded) << error;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded above
    // and an empty result returned before the object is touched.
    if (!loaded) return {};
    auto* plugin = static_cast<platform::IPrintOemUI*>(loaded->object);
    DocumentSheetRequest request;
    // The order matters: tests choose a platen by its index in this list, and index 1 is Youth
    // 10x12.
    request.forms = {u"Standard 14x16", u"Youth 10x12", u"Sleeve 4x16", u"Large 16x18"};
    DocumentSheetResult result = RunDocumentSheet(*plugin, request);
    plugin->Release();
    return result;
  }

  // Puts the extra options before the image and the output path. The output is job.vlp each time,
  // so a test that needs an earlier print must move it away first.
  ToolRun Print(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--root", root().string(), "--width", "2"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(std::string(PX_SAMPLE_IMAGES) + "astronaut.png");
    args.push_back((root() / "job.vlp").string());
    return RunTool(PX_PRINT, args);
  }
};

// The universal driver's own parts of the sheet (its title and the standard
// page's tab) speak the system's user-interface language, as the plug-in's
// page and the sheet's buttons do.
TEST_F(SettingsEndToEnd, TheSheetsOwnTextsSpeakTheSystemsLanguage) {
  // The languages are Windows language identifiers: English, German, French, Italian, Spanish and
  // Japanese.
  const struct {
    std::uint16_t language;
    std::u16string title, standardPage, mainPage, cancel;
  } cases[] = {
      {1033, u"Quorvex PX-315 Printing Preferences", u"Paper/Quality", u"MainSetting", u"Cancel"},
      {1031, u"Druckeinstellungen für Quorvex PX-315", u"Papier/Qualität", u"Grundeinstellungen", u"Abbrechen"},
      {1036, u"Options d'impression de Quorvex PX-315", u"Papier/Qualité", u"Réglages principaux", u"Annuler"},
      {1040, u"Preferenze stampa di Quorvex PX-315", u"Carta/qualità", u"Impostazioni principali", u"Annulla"},
      {3082, u"Preferencias de impresión de Quorvex PX-315", u"Papel/calidad", u"Ajustes principales", u"Cancelar"},
      {1041, u"Quorvex PX-315 印刷設定", u"用紙/品質", u"基本設定", u"キャンセル"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Set before the sheet opens, since its texts are checked as soon as the page is up.
    ASSERT_TRUE(platform::SetMachineLanguage(c.language));
    script()
        .Then(WaitForMainPage)
        .Then([&] {
          const ui::Hwnd sheet = ui::input::FrontWindow();
          EXPECT_EQ(ui::GetWindowText(sheet), c.title);
          EXPECT_EQ(ui::GetWindowText(ui::GetDlgItem(sheet, ui::IDCANCEL)), c.cancel);
          // The tab titles are read from what the tab control painted, in painting order. A
          // missing, extra or swapped tab fails the comparison.
          std::vector<std::u16string> tabs;
          for (const ui::DrawOp& op : ui::RecordedPainting(ui::GetDlgItem(sheet, ui::ID_TABCONTROL), ui::DrawKind::Text))
            tabs.push_back(op.text);
          EXPECT_EQ(tabs, (std::vector<std::u16string>{c.standardPage, c.mainPage}));
        })
        .Click(ui::IDCANCEL);
    // The steps queued above run inside this call, so the lambda's reference to the current case
    // is still good.
    EXPECT_EQ(RunInstalledSheet().sheetResult, ui::IDCANCEL);
  }
}

// Prints twice, once from the stored settings alone and once from equal command-line options
// alone, and compares the dots. Then it opens the sheet again and cancels it, to see that the
// stored settings are untouched.
TEST_F(SettingsEndToEnd, AppliedSettingsReachTheNextPrint) {
  script()
      .Then(WaitForMainPage)
      .Select(kPlatenList, 1)        // Youth 10x12
      .Type(1003, u"settings e2e")   // job comment
      .Click(1161)                   // White Only
      .Trackbar(1129, 5)             // mask
      .Trackbar(1130, 3)             // highlight 400
      .Click(ui::IDOK);
  const DocumentSheetResult result = RunInstalledSheet();
  ASSERT_TRUE(result.applied);
  std::string why;
  // The sheet only hands back the settings here; this call puts them where the next print looks
  // for them.
  ASSERT_TRUE(SaveUserDevmode(u"Quorvex PX-315", result.devmode, &why)) << why;

  // No options are given, so the platen, comment, mask and highlight checked below can come only
  // from the stored settings.
  const ToolRun run = Print({});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("settings: the stored settings of printer \"Quorvex PX-315\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("platen: 201 \"Youth 10x12\""), std::string::npos) << run.out;

  viewer::CVlpFile file((root() / "job.vlp").string());
  std::string error;
  std::uint32_t background = 0;
  ASSERT_EQ(file.LoadFile(&error, 0, &background, 0, 0), 0) << error;
  const viewer::VlpJobFields& f = file.fields();
  EXPECT_EQ(viewer::VisibleText(f.jobComment), "settings e2e");
  EXPECT_EQ(viewer::VisibleText(f.platenName), "Youth 10x12");
  EXPECT_EQ(f.whiteOnly, 1);
  EXPECT_EQ(f.platenWidthInch, 10.0f);
  EXPECT_GT(file.rowDots().highlightStarts, 0);

  // The same settings given on the command line, without the stored ones,
  // print the same dots.
  ASSERT_EQ(platform::DeleteRegistryValue(platform::RegistryRoot::CurrentUser, kUserDevmodeKey, "Quorvex PX-315"),
            platform::RegistryStatus::Ok);
  // The second print writes job.vlp again, so the first one is kept under another name.
  fs::rename(root() / "job.vlp", root() / "from-page.vlp");
  // Each option repeats one step on the page: mask trackbar position 5 is level 5, highlight
  // position 3 is 400.
  const ToolRun plain = Print({"--white-only", "--mask-level", "5", "--highlight", "400", "--platen", "Youth 10x12",
                               "--comment", "settings e2e"});
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  EXPECT_EQ(plain.out.find("settings: the stored settings"), std::string::npos);
  viewer::CVlpFile reference((root() / "job.vlp").string());
  ASSERT_EQ(reference.LoadFile(&error, 0, &background, 0, 0), 0) << error;
  // Two prints without any white would also compare equal, so the white dots of the five planes
  // are summed and must exceed 1000.
  std::uint64_t white = 0;
  for (int plane = 0; plane < 4; ++plane)
    EXPECT_EQ(file.rowDots().color[plane], reference.rowDots().color[plane]) << "colour plane " << plane;
  for (int plane = 0; plane < 5; ++plane) {
    EXPECT_EQ(file.rowDots().white[plane], reference.rowDots().white[plane]) << "white plane " << plane;
    white += file.rowDots().white[plane];
  }
  EXPECT_GT(white, 1000u);
  EXPECT_EQ(file.fields().maskText, reference.fields().maskText);
  EXPECT_EQ(file.fields().highlightText, reference.fields().highlightText);
  // Stored again because the comparison deleted them, and the cancelled sheet needs something to
  // leave alone.
  ASSERT_TRUE(SaveUserDevmode(u"Quorvex PX-315", result.devmode, &why)) << why;

  // Cancelled the next time: the stored settings stay.
  script().Then(WaitForMainPage).Click(1163).Click(ui::IDCANCEL);
  // The script changed a control before cancelling, so there was a change to drop.
  EXPECT_FALSE(RunInstalledSheet().applied);
  const auto stored = LoadUserDevmode(u"Quorvex PX-315");
  ASSERT_TRUE(stored);
  EXPECT_EQ(FieldText(stored->publicPart.dmFormName), u"Youth 10x12");
}

// Three bytes under the key and printer name that px-print reads: the job must stop with status 1
// and the reason, not go on with default settings, and no output file may be left.
TEST_F(SettingsEndToEnd, DamagedStoredSettingsAreRefusedWithTheReason) {
  const std::uint8_t damaged[] = {1, 2, 3};
  ASSERT_EQ(platform::SetRegistryValue(platform::RegistryRoot::CurrentUser, kUserDevmodeKey, "Quorvex PX-315",
                                       platform::RegistryValue::FromBinary(damaged)),
            platform::RegistryStatus::Ok);
  const ToolRun run = Print({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the stored settings of the printer cannot be used: it is shorter than the public part"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(root() / "job.vlp"));
}

}  // namespace
}  // namespace pxprint
