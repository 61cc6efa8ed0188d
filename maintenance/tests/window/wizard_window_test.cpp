// The maintenance wizard in real windows on a virtual display (demo mode,
// no printer needed), saved as PNG pictures: the main page (also after the
// choice Alignment then Firing), a firing page,
// an alignment page, the log page and the progress dialog in English and
// Japanese, and every page and example dialog in each language of the tool.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/maintenance_app.h"
#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/window.h"
#include "wizard/kelo_sheet.h"
#include "wizard/log_pages.h"
#include "wizard/page_templates.h"

namespace maint {
namespace {

namespace ui = platform::ui;

// The folder comes from PX315_SCREENSHOTS or, when that is unset, is "screenshots" under the
// working directory. It is created here, so a picture can be written straight to the returned
// path.
std::string ShotPath(const std::string& name) {
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const std::filesystem::path dir = folder ? folder : "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The picture's size, or 0 x 0 when it cannot be read.
std::pair<unsigned, unsigned> PngSize(const std::string& path) {
  png_image image{};
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {0, 0};
  const std::pair<unsigned, unsigned> size{image.width, image.height};
  // Only the header has been read, and no finishing call follows to release the reader's state, so
  // it is freed here.
  png_image_free(&image);
  return size;
}

// Each run has a language number and a short tag for its file names. SetUp switches the window
// layer to real windows, and TearDown reports the script's problems and puts the switches and the
// window layer back.
class WizardWindowTest : public ::testing::TestWithParam<std::pair<std::uint16_t, const char*>> {
 protected:
  void SetUp() override {
    ui::ResetUi();
    std::string why;
    ASSERT_TRUE(ui::SetUiMode(ui::UiMode::Window, &why)) << why;
    // A machine in the tool's language (Spanish by the installer's number):
    // the sheet's own buttons speak it too.
    const std::uint32_t setupId = GetParam().first == 3082 ? 1034 : GetParam().first;
    // The installer's numbers are not all the tool's own: GetSetupLangId turns 1034 into 3082, but
    // 3082 itself into 1033. Writing 3082 unchanged would therefore leave the Spanish run with an
    // English setting.
    ASSERT_EQ(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorvex\\PX-315 Tools",
                                         "SetupLangID", setupId, platform::RegistryView::Bits32),
              platform::RegistryStatus::Ok);
  }
  void TearDown() override {
    // The script's problems are gathered into one message, so a failed step is reported even when
    // the pictures came out well.
    std::string problems;
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    TheApp().TakeSwitches({});
    ui::ResetUi();
  }
  // Declared ahead of the script, so it is in place before SetUp writes the registry value and
  // goes away after the script.
  platform::testing::ScopedSystemRoot root;
  platform::testing::UiScript script;
};

TEST_P(WizardWindowTest, MainFiringAndAlignmentPages) {
  const auto [language, tag] = GetParam();
  TheApp().TakeSwitches({.demo = true, .service = false, .language = language});
  const std::string main = ShotPath(std::string("maintenance_main_") + tag + ".png");
  const std::string choice = ShotPath(std::string("maintenance_main_alignment_then_firing_") + tag + ".png");
  const std::string firing = ShotPath(std::string("maintenance_firing_step2_") + tag + ".png");
  const std::string alignment = ShotPath(std::string("maintenance_alignment_step4_") + tag + ".png");
  // Old pictures are removed first; otherwise one left by an earlier run would pass the size check
  // below.
  for (const std::string& path : {main, choice, firing, alignment}) std::filesystem::remove(path);
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  // The steps are only queued here and are played while DoModal runs. The path goes through the
  // firing pages to Step 2, back to the main page, then through the alignment pages to Step 4. The
  // final Cancel is what ends DoModal, so a step added after it would have no sheet to act on.
  script.Screenshot(main)
      .Click(1025)  // Alignment, then Firing: Firing alone stays chosen
      .Click(1024)
      .Screenshot(choice)
      .Click(ui::ID_WIZNEXT)  // firing, Step 1
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 1) << "the firing pages"; })
      .Click(1009)            // white heads, left platen
      .Click(ui::ID_WIZNEXT)  // Step 2
      .Screenshot(firing)
      .Click(ui::ID_WIZBACK)
      .Click(kBackToTopButton)
      .Click(1025)
      .Click(ui::ID_WIZNEXT)  // alignment, Step 1
      .Click(ui::ID_WIZNEXT)  // Step 2
      .Click(ui::ID_WIZNEXT)  // Step 3
      .Advance(40)
      .Click(ui::ID_WIZNEXT)  // Step 4
      .Select(1040, 3)
      .Screenshot(alignment)
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  // PngSize gives 0 x 0 for a missing or damaged picture, so the size check also proves that the
  // file was written and can be read.
  for (const std::string& path : {main, choice, firing, alignment}) {
    const auto [width, height] = PngSize(path);
    EXPECT_GT(width, 300u) << path;
    EXPECT_GT(height, 300u) << path;
  }
}

TEST_P(WizardWindowTest, LogPageAndProgressDialog) {
  const auto [language, tag] = GetParam();
  TheApp().TakeSwitches({.demo = true, .service = false, .language = language});
  const std::string page = ShotPath(std::string("maintenance_log_page_") + tag + ".png");
  const std::string progress = ShotPath(std::string("maintenance_log_progress_") + tag + ".png");
  for (const std::string& path : {page, progress}) std::filesystem::remove(path);
  {
    // The sheet lives in a block of its own, so it is gone before the progress dialog opens.
    CKeloSheet sheet(102, {}, 0);
    sheet.SetWizardMode();
    script.Click(1005)
        .Click(ui::ID_WIZNEXT)
        .Type(1024, u"Quorvex Garments")
        .Type(1025, u"White ink streaks on the left platen")
        .Screenshot(page)
        .Click(ui::IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  }
  CLogProgDlg dialog;
  // The bar is set from inside the dialog's own run, at 7 of 20, so the picture shows it partly
  // filled. The last step closes the dialog; without it DoModal would not return.
  script.Then([&] {
          dialog.progress().SetRange(0, 20);
          dialog.progress().SetPos(7);
        })
      .Screenshot(progress)
      .Then([&] { dialog.EndDialog(ui::IDOK); });
  dialog.DoModal();
  for (const std::string& path : {page, progress}) {
    const auto [width, height] = PngSize(path);
    // The limits are lower than for the wizard pages because the progress dialog is measured here
    // too.
    EXPECT_GT(width, 200u) << path;
    EXPECT_GT(height, 100u) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardWindowTest,
                         ::testing::Values(std::pair<std::uint16_t, const char*>{1033, "en"},
                                           std::pair<std::uint16_t, const char*>{1041, "ja"}));

// ShotPath creates only the folder that holds its result, so the subfolder itself has to be
// created here.
std::filesystem::path TourFolder() {
  const std::filesystem::path dir = ShotPath("maintenance_pages");
  std::filesystem::create_directories(dir);
  return dir;
}

// Every page and example dialog, in each language of the tool, in
// screenshots/maintenance_pages/.
class WizardTourTest : public WizardWindowTest {
 protected:
  // The base class prepares the window mode and the registry first. The switches are set here
  // once, so the tour tests need not repeat them, and the inherited TearDown clears them.
  void SetUp() override {
    WizardWindowTest::SetUp();
    const auto [language, tag] = GetParam();
    TheApp().TakeSwitches({.demo = true, .service = false, .language = language});
    tag_ = tag;
  }
  // The picture's path for `name`, remembered for the check at the end.
  std::string Shot(const std::string& name) {
    // For example, "main" in the German run becomes main_de.png. The tag keeps the languages from
    // overwriting each other's pictures in the shared folder.
    const std::filesystem::path path = TourFolder() / (name + "_" + tag_ + ".png");
    std::filesystem::remove(path);
    shots_.push_back(path);
    return path.string();
  }
  // Checks only that each file exists; the sizes are left to the tests above.
  void ExpectEveryShot() {
    for (const auto& path : shots_) EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  }

 private:
  std::string tag_;
  std::vector<std::filesystem::path> shots_;
};

TEST_P(WizardTourTest, FiringPagesAndTheirExamples) {
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  // Shot() runs while the chain is being built, so all old pictures are deleted and all paths
  // remembered before DoModal shows the first page. Nothing is chosen on the main page, so Next
  // follows its preset choice to the firing pages. Each example dialog has to be closed with OK
  // before the next click can reach the wizard.
  script.Screenshot(Shot("main"))
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("firing_step1"))
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("firing_step2"))
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("firing_step3"))
      .Advance(20)
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("firing_step4"))
      .Click(kExampleButton)  // the first example dialog
      .Screenshot(Shot("firing_example1"))
      .Click(ui::IDOK)
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("firing_step5"))
      .Click(ui::ID_WIZNEXT)
      .Click(kNoRadio)
      .Screenshot(Shot("firing_step6"))
      .Click(kExampleButton)  // the second example dialog
      .Screenshot(Shot("firing_example2"))
      .Click(ui::IDOK)
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  ExpectEveryShot();
}

// Two sheets are run one after the other, since each ends with Cancel and the log page is reached
// from a fresh main page. The check at the end covers both runs, six alignment pictures and one of
// the log page.
TEST_P(WizardTourTest, AlignmentAndLogPages) {
  {
    CKeloSheet sheet(102, {}, 0);
    sheet.SetWizardMode();
    script.Click(1025)
        .Click(ui::ID_WIZNEXT)
        .Screenshot(Shot("alignment_step1"))
        .Click(ui::ID_WIZNEXT)
        .Screenshot(Shot("alignment_step2"))
        .Click(ui::ID_WIZNEXT)
        .Screenshot(Shot("alignment_step3"))
        .Advance(20)
        .Click(ui::ID_WIZNEXT)
        .Screenshot(Shot("alignment_step4"))
        .Click(ui::ID_WIZNEXT)
        .Screenshot(Shot("alignment_step5"))
        .Click(ui::ID_WIZNEXT)
        .Click(kNoRadio)
        .Screenshot(Shot("alignment_step6"))
        .Click(ui::IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  }
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script.Click(1005)
      .Click(ui::ID_WIZNEXT)
      .Screenshot(Shot("log_step1"))
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  ExpectEveryShot();
}

// The tour covers six languages where the suite above takes two. The tag also names each run, so a
// failure shows its language instead of an index; googletest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, WizardTourTest,
                         ::testing::Values(std::pair<std::uint16_t, const char*>{1033, "en"},
                                           std::pair<std::uint16_t, const char*>{1041, "ja"},
                                           std::pair<std::uint16_t, const char*>{1031, "de"},
                                           std::pair<std::uint16_t, const char*>{1036, "fr"},
                                           std::pair<std::uint16_t, const char*>{3082, "es"},
                                           std::pair<std::uint16_t, const char*>{1040, "it"}),
                         [](const auto& language) { return std::string(language.param.second); });

}  // namespace
}  // namespace maint
