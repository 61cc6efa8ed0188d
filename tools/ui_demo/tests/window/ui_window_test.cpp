// The demonstration dialog, a message box and a wizard in real windows on a
// virtual display: driven a little by a script, saved as PNG pictures, and
// checked at a few pixels whose colours the dialogs paint themselves.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_dialog.h"
#include "platform/testing/ui_script.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace ui_demo {
namespace {

using namespace platform::ui;

// Runs the dialogs in real windows, saves a PNG in the middle of the script and reads it back as
// RGB to check single pixels and counts of dark ones. The rectangles to look at are measured in a
// Then step just before the screenshot, because the controls exist only while their window is
// open. They are kept in locals captured by reference and used after DoModal returns. Each test
// deletes its old picture first, so a screenshot that was not taken cannot pass on an earlier
// run's file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  ColorRef At(int x, int y) const {
    // Rows are packed without padding, three bytes to a pixel: with a width of 100, the pixel (2,
    // 1) starts at 3 * (100 + 2) = 306. The point must lie inside the picture.
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return Rgb(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
  // Pixels inside `r` darker than mid-grey: glyphs drawn there.
  int DarkPixels(const Rect& r) const {
    int dark = 0;
    // Clamped to the picture, so a rectangle reaching past an edge counts only the pixels that
    // exist.
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x) {
        const ColorRef c = At(x, y);
        // Compares the sum of the channels with 330, an average of 110. A grey of 109 counts
        // (327), one of 110 does not.
        if (RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 110) ++dark;
      }
    return dark;
  }
};

std::optional<Picture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Must be set between the two libpng calls: it selects the conversion to 8-bit RGB, and
  // PNG_IMAGE_SIZE below depends on it.
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first, which is the layout At() indexes.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

std::string ShotPath(const char* name) {
  // Without the variable the pictures go to a folder under the current directory. It is created if
  // needed, and a failure to create it throws.
  const char* folder = std::getenv("PX315_SCREENSHOTS");
  const std::filesystem::path dir = folder ? folder : "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Goes through screen coordinates, the common ground of the two windows. The result matches
// picture positions because a screenshot covers the client area.
Rect InClient(Hwnd window, Hwnd control) { return ScreenToClient(window, GetWindowRect(control)); }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUi();
    std::string why;
    // A fatal failure in SetUp keeps the test body from running, so no dialog opens when window
    // mode cannot be had.
    ASSERT_TRUE(SetUiMode(UiMode::Window, &why)) << why;
  }
  void TearDown() override {
    std::string problems;
    // Joins all the script's problems into one message, so that a failure names each of them.
    for (const std::string& p : script.problems()) problems += "\n  " + p;
    EXPECT_TRUE(script.problems().empty()) << problems;
    ResetUi();
  }
  platform::testing::UiScript script;
};

TEST_F(WindowTest, TheDemoDialogShowsItsControlsAndItsPainting) {
  const std::string path = ShotPath("demo.png");
  std::filesystem::remove(path);
  Rect swatch, japanese, client;
  int lineY = 0;
  DemoDialog dialog;
  script.Type(kComment, u"Garment 42")
      .Select(kPlaten, 1)
      .Select(kColourList, 2)
      .Trackbar(kMask, 4)
      .Spin(kCopiesSpin, 1)
      .Click(kRun)
      .Advance(600)
      .DropFiles({u"C:\\Jobs\\poster.vlp", u"C:\\Jobs\\shirt.vlp"})
      .Then([&] {
        const Hwnd front = input::FrontWindow();
        client = GetClientRect(front);
        swatch = InClient(front, GetDlgItem(front, kPreview)).Offset(0, 0);
        // kSwatch is relative to the preview, so the preview's corner is added: with the preview
        // at (300, 40) the swatch spans (308, 48) to (348, 68).
        swatch = Rect{swatch.left + kSwatch.left, swatch.top + kSwatch.top, swatch.left + kSwatch.right,
                      swatch.top + kSwatch.bottom};
        japanese = InClient(front, GetDlgItem(front, kJapanese));
        // The etched line has no control to ask, so its place is worked out from the Cancel
        // button: 8 pixels above its top.
        lineY = InClient(front, GetDlgItem(front, IDCANCEL)).top - 8;
      })
      .Screenshot(path)
      .Click(IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const auto picture = ReadPng(path);
  ASSERT_TRUE(picture) << path;
  EXPECT_EQ(picture->width, client.width());
  EXPECT_EQ(picture->height, client.height());
  // The middle of the swatch, well away from its edges.
  const Point mid{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2};
  EXPECT_EQ(picture->At(mid.x, mid.y), kFirstSwatch) << "the preview's swatch";
  // The line is two pixels high, the shadow row directly above the highlight row.
  EXPECT_EQ(picture->At(client.width() / 2, lineY), GetSysColor(COLOR_BTNSHADOW)) << "the etched line";
  EXPECT_EQ(picture->At(client.width() / 2, lineY + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(picture->At(client.width() - 3, lineY - 4), GetSysColor(COLOR_BTNFACE)) << "the dialog's face";
  // A count of dark pixels does not depend on the exact shapes of the glyphs.
  EXPECT_GT(picture->DarkPixels(japanese), 40) << "the Japanese label is drawn";
}

TEST_F(WindowTest, AMessageBoxShowsItsIconAndJapaneseText) {
  const std::string path = ShotPath("message_box.png");
  std::filesystem::remove(path);
  Rect text;
  DemoDialog dialog;
  script.Click(kMessage)
      .Then([&] {
        const Hwnd box = input::FrontWindow();
        // Must run while the box is in front; 0xFFFF is the identifier of its text.
        text = InClient(box, input::FindControl(box, 0xFFFF));
      })
      .Screenshot(path)
      .Answer(IDOK)
      .Click(IDCANCEL);
  dialog.DoModal();
  const auto picture = ReadPng(path);
  ASSERT_TRUE(picture) << path;
  // The information icon: a blue disc at (12, 12), 32 pixels wide; its top
  // is clear of the glyph.
  EXPECT_EQ(picture->At(12 + 16, 12 + 5), Rgb(0, 102, 204));
  EXPECT_GT(picture->DarkPixels(text), 100) << "the text is drawn";
}

TEST_F(WindowTest, AWizardPageShowsWithTheSheetsButtons) {
  const std::string path = ShotPath("wizard.png");
  std::filesystem::remove(path);
  Rect finish;
  DemoDialog dialog;
  script.Click(kWizard)
      .Click(ID_WIZNEXT)
      .Click(5)
      .Then([&] {
        const Hwnd sheet = input::FrontWindow();
        // On failure this leaves only the lambda: finish stays empty, and the script goes on to
        // the screenshot.
        ASSERT_TRUE(IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)));
        finish = InClient(sheet, GetDlgItem(sheet, ID_WIZFINISH));
      })
      .Screenshot(path)
      .Click(ID_WIZFINISH)
      .Click(IDCANCEL);
  dialog.DoModal();
  const auto picture = ReadPng(path);
  ASSERT_TRUE(picture) << path;
  EXPECT_GT(picture->DarkPixels(finish), 20) << "the Finish button's text";
  // Three pixels in from the left edge, halfway down, where the button must differ from the bare
  // dialog face.
  EXPECT_NE(picture->At(finish.left + 3, (finish.top + finish.bottom) / 2), GetSysColor(COLOR_BTNFACE))
      << "the button is drawn by the toolkit, not left blank";
}

}  // namespace
}  // namespace ui_demo
