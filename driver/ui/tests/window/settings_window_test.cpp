// The driver's document settings in real windows on a virtual display: the
// main setting page with the help of its mask slider and the advanced
// dialog, in the six languages, saved as PNG pictures
// (build/screenshots/settings_*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "k315ui.h"
#include "platform/modules/module_location.h"
#include "platform/com/oem_ui.h"
#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "ui_host/document_sheet.h"

namespace ui_plugin {
namespace {

namespace ui = platform::ui;
// Runs the document sheet in real windows once per language and keeps a picture of the main page
// and of the advanced dialog. Each test writes the language to the registry, queues a script of
// waits, clicks and screenshots, and then starts the sheet; the script plays while that call runs
// and ends it with Cancel. Script problems are gathered on the way and reported in TearDown. The
// constants are the ids of the controls the script looks for.
constexpr int kPlatenList = 1008;
constexpr int kMaskSlider = 1129;
constexpr int kHelpText = 1106;

// A language of the tool set and the tag of its pictures.
struct Language {
  // A Windows language identifier in decimal, such as 1041 for Japanese, written to the registry
  // as it is.
  std::uint32_t setupLangId;
  const char* tag;
};

std::string ShotPath(const char* name) {
  // Without the environment variable the pictures go to "screenshots" under the working directory;
  // a missing folder is created.
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const std::filesystem::path dir = folder ? folder : "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class SettingsWindowTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ui::ResetUi();
    std::string why;
    // A fatal failure in SetUp keeps the test body from running, so no sheet is started when
    // window mode is not to be had; `why` gives the reason.
    ASSERT_TRUE(ui::SetUiMode(ui::UiMode::Window, &why)) << why;
    platform::OverrideModuleFolder("K315Ui.dll", PX_BIN_FOLDER);
  }
  void TearDown() override {
    std::string problems;
    // A failed script step does not stop the test by itself; the collected problems become one
    // failure here.
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    ui::ResetUi();
  }

  static void WaitForMainPage() {
    // Bounded at 500 rounds, so a page that never appears fails the assertion instead of hanging
    // the test.
    for (int i = 0; i < 500 && !ui::input::FindControl(ui::input::FrontWindow(), kPlatenList); ++i) {
      ui::WaitMessage(10);
      ui::PumpMessages();
    }
    ASSERT_TRUE(ui::input::FindControl(ui::input::FrontWindow(), kPlatenList));
  }

  // The mouse over the mask slider: its help shows below.
  static void PointAtTheMask() {
    const ui::Hwnd slider = ui::input::FindControl(ui::input::FrontWindow(), kMaskSlider);
    const ui::Hwnd page = ui::GetParent(slider);
    const ui::Rect pageRect = ui::GetWindowRect(page);
    // The move goes to the page, so its position must be relative to the page. With the page at
    // 100,50 and the slider at 140,90 the offset gives 40,40, and the message carries 43,43, just
    // inside the slider.
    const ui::Rect rect = ui::GetWindowRect(slider).Offset(-pageRect.left, -pageRect.top);
    ui::SendMessage(page, ui::WM_MOUSEMOVE, 0, ui::MakeLParam(rect.left + 3, rect.top + 3));
    // SendMessage returns after the page has handled the move, so the help text can be read at
    // once.
    EXPECT_NE(ui::GetWindowText(ui::GetDlgItem(page, kHelpText)), u"") << "the mask's help is shown";
  }

  // The sheet with the main page in front, then the advanced dialog.
  void ShowAndSave(const std::string& mainShot, const std::string& advancedShot) {
    const std::string mainPath = ShotPath(mainShot.c_str()), advancedPath = ShotPath(advancedShot.c_str());
    // Old pictures are removed so that the existence checks at the end prove that this run saved
    // them.
    std::filesystem::remove(mainPath);
    std::filesystem::remove(advancedPath);
    // The steps are queued beforehand because RunDocumentSheet does not return until the sheet is
    // closed. The final click on Cancel is what lets it return.
    script.Then(WaitForMainPage)
        .Then(PointAtTheMask)
        .Advance(200)
        .Screenshot(mainPath)
        .Click(1082)  // Advanced
        .Advance(200)
        .Screenshot(advancedPath)
        .Click(1010)  // its Cancel
        .Click(ui::IDCANCEL);
    void* out = nullptr;
    ASSERT_EQ(DllGetClassObject(platform::CLSID_OEMUI, platform::IID_IClassFactory, &out), platform::S_OK);
    auto* factory = static_cast<platform::IClassFactory*>(out);
    ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IPrintOemUI, &out), platform::S_OK);
    factory->Release();
    auto* plugin = static_cast<platform::IPrintOemUI*>(out);
    pxprint::DocumentSheetRequest request;
    request.forms = {u"Standard 14x16", u"Youth 10x12", u"Sleeve 4x16", u"Large 16x18"};
    // The result must be IDCANCEL, matching the script's last click; another value means that the
    // sheet ended some other way.
    EXPECT_EQ(pxprint::RunDocumentSheet(*plugin, request).sheetResult, ui::IDCANCEL);
    plugin->Release();
    EXPECT_TRUE(std::filesystem::exists(mainPath));
    EXPECT_TRUE(std::filesystem::exists(advancedPath));
  }

  platform::testing::UiScript script;
};

TEST_P(SettingsWindowTest, InTheToolSetsLanguage) {
  const Language& language = GetParam();
  // The language has to be in place before the sheet is made. It is written in the 32-bit registry
  // view, which is separate from the 64-bit one for software keys.
  ASSERT_EQ(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorvex\\PX-315 Tools",
                                       "SetupLangID", language.setupLangId, platform::RegistryView::Bits32),
            platform::RegistryStatus::Ok);
  ShowAndSave(std::string("settings_main_") + language.tag + ".png",
              std::string("settings_advanced_") + language.tag + ".png");
}

// The tag becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsWindowTest,
                         ::testing::Values(Language{1033, "en"}, Language{1041, "ja"}, Language{1031, "de"},
                                           Language{1036, "fr"}, Language{1040, "it"}, Language{1034, "es"}),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.tag); });

}  // namespace
}  // namespace ui_plugin
