// The viewer in a real window on a virtual display with a job printed from
// a sample photograph, on a machine of each of the six languages: saved as
// PNG pictures (build/screenshots/viewer_*.png) and checked at a few pixels
// the viewer paints itself.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/machine_facts.h"
#include "platform/machine/setup_language.h"
#include "platform/process/process_arguments.h"
#include "platform/modules/string_tables.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/ui/painting.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "viewer/setup_language.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_dialog.h"
#include "viewer/viewer_strings.h"

namespace viewer {
namespace {

namespace ui = platform::ui;

// The picture's pixels as RGB rows; empty when it cannot be read.
struct Shot {
  int width = 0;
  std::vector<unsigned char> rgb;
  ui::ColorRef At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return ui::Rgb(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
};

Shot ReadShot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Shot shot;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  image.format = PNG_FORMAT_RGB;
  shot.width = static_cast<int>(image.width);
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) shot.rgb.clear();
  return shot;
}

std::string ShotPath(const char* name) {
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const std::filesystem::path dir = folder ? folder : "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A language of the machine and the tag of its picture.
struct Language {
  std::uint16_t language;
  const char* tag;
};

class ViewerWindowTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ui::ResetUi();
    std::string why;
    ASSERT_TRUE(ui::SetUiMode(ui::UiMode::Window, &why)) << why;
    UseStringTablesBesideProgram();
    platform::SetProcessArguments({"px-viewer", PX_SAMPLE_JOB});
  }
  void TearDown() override {
    std::string problems;
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    ui::ResetUi();
    SetLanguageId(platform::kLanguageEnglish);
  }

  // Shows the sample job, saves the picture and checks the preview's frame,
  // its centre cross and the photograph inside.
  void ShowAndSave(const char* name) {
    const std::string path = ShotPath(name);
    std::filesystem::remove(path);
    CViewerDlg dialog;
    ui::Rect image;
    script.Resize(1000, 720)
        .Advance(100)  // the resize repaint
        .Then([&] { image = dialog.previewRect(); })
        .Screenshot(path)
        .Click(ui::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    const Shot shot = ReadShot(path);
    ASSERT_FALSE(shot.rgb.empty()) << path;
    ASSERT_GT(image.width(), 100);
    const ui::ColorRef shadow = ui::GetSysColor(ui::COLOR_BTNSHADOW);
    const int midX = (image.left + image.right) / 2;
    const int midY = (image.top + image.bottom) / 2;
    EXPECT_EQ(shot.At(image.left - 1, midY + 7), shadow) << "the frame";
    EXPECT_EQ(shot.At(midX, image.top + 3), shadow) << "the centre cross";
    // The photograph: many colours inside the frame (a blank preview has one
    // or two).
    std::vector<ui::ColorRef> seen;
    for (int y = image.top + 2; y < image.bottom - 2; y += 7)
      for (int x = image.left + 2; x < image.right - 2; x += 7)
        if (seen.size() < 32 && std::find(seen.begin(), seen.end(), shot.At(x, y)) == seen.end())
          seen.push_back(shot.At(x, y));
    EXPECT_GE(seen.size(), 32u);
  }

  platform::testing::UiScript script;
};

// The machine made a system of the language as `px-reg language` makes it,
// and the viewer in the generic tool set's language, as its entry takes it.
TEST_P(ViewerWindowTest, TheSampleJob) {
  ASSERT_TRUE(platform::SetMachineLanguage(GetParam().language));
  SetLanguageId(GetSetupLangId(kGenericToolsKey));
  ShowAndSave((std::string("viewer_") + GetParam().tag + ".png").c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewerWindowTest,
                         ::testing::Values(Language{platform::kLanguageEnglish, "en"},
                                           Language{platform::kLanguageJapanese, "ja"},
                                           Language{platform::kLanguageGerman, "de"},
                                           Language{platform::kLanguageFrench, "fr"},
                                           Language{platform::kLanguageItalian, "it"},
                                           Language{platform::kLanguageSpanish, "es"}),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.tag); });

}  // namespace
}  // namespace viewer
