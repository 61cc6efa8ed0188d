// The installer in real windows on a virtual display: the copying notice
// and a system-error box while the sequence runs, then the error box of a
// failed installation in Japanese, saved as PNG pictures and checked at a
// few pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "install_dialog.h"
#include "install_fixture.h"
#include "installer_strings.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/ui_script.h"
#include "platform/ui/painting.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace install {
namespace {

namespace ui = platform::ui;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Pixels darker than mid-grey: glyphs and icons drawn there.
  int DarkPixels() const {
    int dark = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      if (rgb[i] + rgb[i + 1] + rgb[i + 2] < 3 * 110) ++dark;
    return dark;
  }
};

std::optional<Picture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

std::string ShotPath(const char* name) {
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const std::filesystem::path dir = folder ? folder : "screenshots";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  std::filesystem::remove(path);
  return path;
}

class InstallerWindowTest : public platform::testing::PlatformTest {
 protected:
  InstallerWindowTest() : machine_(root()) { platform::OverrideModuleFolder(kInstallerModule, PX_BIN_FOLDER); }
  void SetUp() override {
    ui::ResetUi();
    std::string why;
    ASSERT_TRUE(ui::SetUiMode(ui::UiMode::Window, &why)) << why;
  }
  void TearDown() override {
    std::string problems;
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    ui::ResetUi();
  }
  const std::string& packageFolder() const { return machine_.packageFolder(); }
  platform::testing::UiScript script;

 private:
  testing::InstallMachine machine_;
};

TEST_F(InstallerWindowTest, NoticeSystemErrorAndJapaneseErrorBox) {
  const std::string notice = ShotPath("installer_copying_notice.png");
  const std::string apiError = ShotPath("installer_system_error.png");
  const std::string failed = ShotPath("installer_error_box.png");
  // The printers cannot be listed once (a box while the notice is up), and
  // the set-up entry is missing, so that the installation fails.
  platform::InjectFault(platform::Fault::SpoolerCall, "EnumPrinters", 1);
  ASSERT_TRUE(platform::DeleteFile("C:\\Windows\\System32\\libprintui.so"));
  ASSERT_TRUE(platform::DeleteFile("C:\\Windows\\System32\\rundll32"));
  CZuvapDlg dialog(1041, packageFolder());
  script
      .Then([&] {
        const ui::Hwnd window = dialog.copyingNoticeWindow();
        ASSERT_TRUE(window);
        EXPECT_TRUE(ui::SaveWindowScreenshot(window, notice));
      })
      .Screenshot(apiError)
      .Answer(ui::IDOK)
      .Screenshot(failed)
      .Answer(ui::IDOK);
  EXPECT_EQ(dialog.DoModal(), ui::IDOK);
  EXPECT_TRUE(dialog.installFailed());
  for (const std::string& path : {notice, apiError, failed}) {
    const auto picture = ReadPng(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_GT(picture->DarkPixels(), 100) << path << ": text is drawn";
  }
}

}  // namespace
}  // namespace install
