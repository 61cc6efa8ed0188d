// The companion in real windows on a virtual display: the driver's message,
// the file-name warning, the message that a handed-over file was not
// deleted, and the hand-over's preview in the viewer library,
// saved as PNG pictures in build/screenshots/.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "companion/companion_dialogs.h"
#include "companion/print_file_handover.h"
#include "companion/request_loop.h"
#include "companion/viewer_call.h"
#include "handover_fixture.h"
#include "platform/files/files.h"
#include "platform/objects/named_objects.h"
#include "platform/files/system_root.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/messages.h"
#include "platform/ui/ui_mode.h"

namespace companion {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using namespace companion::testing;

// Pixels darker than mid-grey in a picture (text and icons drawn there);
// -1 when the picture cannot be read.
int DarkPixels(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return -1;
  int dark = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (rgb[i] + rgb[i + 1] + rgb[i + 2] < 3 * 110) ++dark;
  return dark;
}

std::string ShotPath(const char* name) {
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const fs::path dir = folder ? folder : "screenshots";
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  fs::remove(path);
  return path;
}

// The companion's loop in window mode with the build's viewer library.
PX_TEST_HELPER(CompanionInWindows) {
  return static_cast<int>(RunRequestLoop(HandOverSetup{fs::path(PX_BIN_FOLDER).parent_path().string()}));
}

class CompanionWindowTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    ui::ResetUi();
    std::string why;
    ASSERT_TRUE(ui::SetUiMode(ui::UiMode::Window, &why)) << why;
    ResetViewerNotes();
  }
  void TearDown() override {
    std::string problems;
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    ui::ResetUi();
  }
  platform::testing::UiScript script;
};

TEST_F(CompanionWindowTest, TheDriversMessageAndTheFileNameWarning) {
  const std::string message = ShotPath("companion_message.png");
  const std::string warning = ShotPath("companion_name_warning.png");
  driver::CompanionRequest record{};
  record.kind = 1;
  const std::string text = "Platen Size Error(-422)";
  text.copy(record.text, sizeof record.text - 1);
  script.Screenshot(message).Answer(ui::IDOK);
  DispatchRequest(record, HandOverSetup{PX_FAKE_VIEWER_FOLDER});

  const std::string file = HandOverFile();
  script.ChooseFile(platform::Utf8ToUtf16(Documents("summer2014.vlp")).value()).Screenshot(warning).Click(ui::IDOK);
  HandOverPrintFile(Texts(file), kViewerEntryGeneric, HandOverSetup{PX_FAKE_VIEWER_FOLDER});

  // The user's own file handed over is kept, and the user told that it was
  // not deleted.
  const std::string kept = ShotPath("companion_file_kept.png");
  const std::string own = Documents("own.vlp");
  ASSERT_TRUE(platform::WriteWholeFile(own, std::vector<std::uint8_t>{'o', 'w', 'n'}));
  SetViewerAnswer("2 1");
  script.Screenshot(kept).Click(ui::IDOK);
  HandOverPrintFile(Texts(own), kViewerEntryGeneric, HandOverSetup{PX_FAKE_VIEWER_FOLDER});
  EXPECT_TRUE(platform::FileExists(own));
  for (const std::string& path : {message, warning, kept}) EXPECT_GT(DarkPixels(path), 100) << path << ": text is drawn";
}

// The viewer library is loaded and unloaded for each hand-over, and its copy
// of the window layer starts a backend on the toolkit each time: a file it
// cannot load closes its preview at once, twice, and the companion's own
// dialogs still show afterwards.
TEST_F(CompanionWindowTest, TheViewerLibraryComesAndGoesWithEachHandOver) {
  const std::string after = ShotPath("companion_after_viewer.png");
  const HandOverSetup built{fs::path(PX_BIN_FOLDER).parent_path().string()};
  for (int round = 0; round < 2; ++round) {
    const std::string file = HandOverFile("broken.vlp");
    HandOverPrintFile(Texts(file), kViewerEntryModel, built);
    EXPECT_FALSE(platform::FileExists(file)) << round;
  }
  script.Screenshot(after).Click(ui::IDOK);
  EXPECT_EQ(ShowMessageDialog(ui::Hwnd{}, u"The viewer came and went."), ui::IDOK);
  EXPECT_GT(DarkPixels(after), 100);
}

// The viewer library's window belongs to the library's own window layer, so
// the picture is taken of the whole screen (ImageMagick's import) while the
// companion, a process of its own, shows the preview; it is then ended.
TEST_F(CompanionWindowTest, TheHandOversPreview) {
  if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's import is missing";
  const std::string preview = ShotPath("companion_handover_preview.png");
  platform::CreateFolders(driver::kHandOverFolder);
  const std::string file = std::string(driver::kHandOverFolder) + "\\astronaut.vlp";
  ASSERT_TRUE(platform::CopyWholeFile(PX_SAMPLE_JOB, file));
  platform::testing::ChildProcess companion("CompanionInWindows");
  ASSERT_TRUE(companion.started());
  bool running = false;
  for (int i = 0; i < 500 && !running; ++i) {
    running = platform::OpenNamedEvent(driver::kCompanionAnswerEventName).object.valid();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(running);
  const driver::CompanionRequest record = HandOverRecord(3, Texts(file));
  ASSERT_TRUE(platform::WriteWholeFile(
      "C:\\Windows\\pxdata.pxd", std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof record)));
  auto message = platform::OpenNamedEvent(driver::kCompanionMessageEventName);
  ASSERT_TRUE(message.object.valid());
  platform::SetNamedEvent(message.object);
  std::this_thread::sleep_for(4s);  // the viewer loads the job and paints its preview
  const std::string command = "import -window root '" + preview + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  companion.Kill();
  EXPECT_GT(DarkPixels(preview), 1000);
}

}  // namespace
}  // namespace companion
