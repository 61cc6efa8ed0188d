// The companion in real windows on a virtual display: the driver's message,
// the file-name warning, the message that a handed-over file was not
// deleted, the hand-over's preview in the viewer library, and the screen
// once the user has answered, while the companion waits for the next
// request; saved as PNG pictures in build/screenshots/.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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

// A picture's pixels, three bytes each, row after row; nothing when it
// cannot be read.
std::optional<std::vector<unsigned char>> ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  return rgb;
}

// Pixels darker than mid-grey in a picture (text and icons drawn there);
// -1 when the picture cannot be read.
int DarkPixels(const std::string& path) {
  const auto read = ReadRgb(path);
  if (!read) return -1;
  const std::vector<unsigned char>& rgb = *read;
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

// Pixels that differ between two pictures of the same size; -1 when either
// cannot be read or their sizes differ.
int DifferentPixels(const std::string& a, const std::string& b) {
  const auto first = ReadRgb(a);
  const auto second = ReadRgb(b);
  if (!first || !second || first->size() != second->size()) return -1;
  int different = 0;
  for (std::size_t i = 0; i + 2 < first->size(); i += 3)
    if (!std::equal(first->begin() + i, first->begin() + i + 3, second->begin() + i)) ++different;
  return different;
}

// A picture of the whole screen (ImageMagick's import): the companion's
// windows belong to a process of its own.
bool ScreenPicture(const std::string& path) {
  const std::string command = "import -window root '" + path + "'";
  return std::system(command.c_str()) == 0;
}

// The companion's loop in window mode with the build's viewer library.
PX_TEST_HELPER(CompanionInWindows) {
  return static_cast<int>(RunRequestLoop(HandOverSetup{fs::path(PX_BIN_FOLDER).parent_path().string()}));
}

// The companion's loop in window mode with the stand-in viewer (Save), the
// user's answers played on the screen: the name summer2014.vlp in the save
// dialog, OK on the file-name warning, OK on the driver's message.
PX_TEST_HELPER(CompanionAnsweringInWindows) {
  platform::testing::UiScript script;
  script.ChooseFile(platform::Utf8ToUtf16(Documents("summer2014.vlp")).value()).Click(ui::IDOK).Answer(ui::IDOK);
  const LoopEnd end = RunRequestLoop(HandOverSetup{PX_FAKE_VIEWER_FOLDER});
  for (const std::string& p : script.problems()) std::fprintf(stderr, "companion: %s\n", p.c_str());
  return script.problems().empty() && script.remaining() == 0 ? static_cast<int>(end) : 99;
}

// Starts the companion helper `name` and waits (bounded) until it serves
// the channel.
std::unique_ptr<platform::testing::ChildProcess> StartCompanion(const char* name) {
  auto companion = std::make_unique<platform::testing::ChildProcess>(name);
  if (!companion->started()) return nullptr;
  for (int i = 0; i < 500; ++i) {
    if (platform::OpenNamedEvent(driver::kCompanionAnswerEventName).object.valid()) return companion;
    std::this_thread::sleep_for(10ms);
  }
  return nullptr;
}

// Writes the request file and signals the companion.
void SendRequest(const driver::CompanionRequest& record) {
  ASSERT_TRUE(platform::WriteWholeFile(
      "C:\\Windows\\pxdata.pxd", std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof record)));
  auto message = platform::OpenNamedEvent(driver::kCompanionMessageEventName);
  ASSERT_TRUE(message.object.valid());
  platform::SetNamedEvent(message.object);
}

// Sends a request and waits (bounded) until the companion has answered it.
bool Served(const driver::CompanionRequest& record) {
  auto answer = platform::OpenNamedEvent(driver::kCompanionAnswerEventName);
  if (!answer.object.valid()) return false;
  platform::ResetNamedEvent(answer.object);
  SendRequest(record);
  return platform::WaitForObject(answer.object, 30000).status == platform::WaitStatus::Signalled;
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
  const auto companion = StartCompanion("CompanionInWindows");
  ASSERT_TRUE(companion);
  SendRequest(HandOverRecord(3, Texts(file)));
  std::this_thread::sleep_for(4s);  // the viewer loads the job and paints its preview
  EXPECT_TRUE(ScreenPicture(preview));
  companion->Kill();
  EXPECT_GT(DarkPixels(preview), 1000);
}

// A dialog the user has answered leaves the screen at once, though the
// companion then waits for the next request without looking at its
// windows: after the file-name warning's OK, and after the driver's
// message, the screen is as it was before the request.
TEST_F(CompanionWindowTest, AnsweredDialogsLeaveTheScreenWhileTheCompanionWaits) {
  if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's import is missing";
  const std::string before = ShotPath("companion_waiting_before.png");
  const std::string afterWarning = ShotPath("companion_waiting_after_warning.png");
  const std::string afterMessage = ShotPath("companion_waiting_after_message.png");
  const auto companion = StartCompanion("CompanionAnsweringInWindows");
  ASSERT_TRUE(companion);
  ASSERT_TRUE(ScreenPicture(before));

  ASSERT_TRUE(Served(HandOverRecord(2, Texts(HandOverFile()))));
  EXPECT_EQ(Contents(Documents("summer2014.vlp")), kPrintData);
  std::this_thread::sleep_for(1s);  // the display server shows what it was told
  ASSERT_TRUE(ScreenPicture(afterWarning));

  driver::CompanionRequest message{};
  message.kind = 1;
  std::string("Platen Size Error(-422)").copy(message.text, sizeof message.text - 1);
  ASSERT_TRUE(Served(message));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(ScreenPicture(afterMessage));

  EXPECT_EQ(DifferentPixels(before, afterWarning), 0) << "the warning is gone";
  EXPECT_EQ(DifferentPixels(before, afterMessage), 0) << "the message is gone";
  auto terminal = platform::OpenNamedEvent(driver::kCompanionTerminalEventName);
  ASSERT_TRUE(terminal.object.valid());
  platform::SetNamedEvent(terminal.object);
  EXPECT_EQ(companion->Wait(10000), static_cast<int>(LoopEnd::Stopped)) << "every answer was played";
}

}  // namespace
}  // namespace companion
