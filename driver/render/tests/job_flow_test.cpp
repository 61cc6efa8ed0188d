// Jobs through the rendering plug-in as the universal driver runs them: the
// sample photographs give the bytes the engine gives for the same blocks,
// failed or cancelled jobs are reported once and leave nothing behind, and
// layer files go only where a drive path of the root names them.
#include "job/job_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "com/render_plugin.h"
#include "default_blocks.h"
#include "device/oem_pdev.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "host/print_job.h"
#include "host/unidrv_entries.h"
#include "k315uni.h"
#include "page_printer.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/files/system_root.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/files/windows_path.h"
#include "plugin_device.h"
#include "record_list.h"
#include "rgb_image.h"
#include "spool_capture.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// An image as the universal driver renders it, one image pixel per dot,
// in bands; a band whose pixels are all white goes as a blank band.
class ImageBands final : public pxprint::BandSource {
 public:
  explicit ImageBands(const engine::testing::RgbImage& image) : image_(image) {}
  std::int32_t width() const override { return image_.width; }
  std::int32_t height() const override { return image_.height; }
  bool NextBand(std::int32_t rows, pxprint::Band& band) override {
    if (next_ >= image_.height) return false;
    band.firstRow = next_;
    band.rows = std::min(rows, image_.height - next_);
    const std::size_t rowBytes = pxprint::BandRowBytes(image_.width);
    buffer_.assign(rowBytes * static_cast<std::size_t>(band.rows), 0);
    band.blank = true;
    for (std::int32_t r = 0; r < band.rows; ++r) {
      const std::uint8_t* from = image_.pixels.data() + static_cast<std::size_t>(next_ + r) * image_.width * 3;
      std::copy_n(from, image_.width * 3, buffer_.data() + r * rowBytes);
      band.blank = band.blank && std::all_of(from, from + image_.width * 3, [](std::uint8_t v) { return v == 255; });
    }
    band.pixels = buffer_;
    next_ += band.rows;
    return true;
  }

 private:
  const engine::testing::RgbImage& image_;
  std::int32_t next_ = 0;
  Bytes buffer_;
};

// A page of noise, made band by band: no two neighbouring pixels alike, so
// the print data hardly compresses.
class NoiseBands final : public pxprint::BandSource {
 public:
  NoiseBands(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  bool NextBand(std::int32_t rows, pxprint::Band& band) override {
    if (next_ >= height_) return false;
    band.firstRow = next_;
    band.rows = std::min(rows, height_ - next_);
    buffer_.resize(pxprint::BandRowBytes(width_) * static_cast<std::size_t>(band.rows));
    for (std::uint8_t& v : buffer_) {
      state_ ^= state_ << 13, state_ ^= state_ >> 7, state_ ^= state_ << 17;
      v = static_cast<std::uint8_t>(state_ >> 24);
    }
    band.blank = false;
    band.pixels = buffer_;
    next_ += band.rows;
    return true;
  }

 private:
  std::int32_t width_, height_;
  std::int32_t next_ = 0;
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
  Bytes buffer_;
};

struct Configuration {
  const char* name;
  void (*user)(driver::PrivateDevmode&);                 // what the user picks
  void (*engine)(ImgProcessJob&, ImgProcessSettings&);   // what the engine must get
};
const Configuration kConfigurations[] = {
    {"colour_only", [](driver::PrivateDevmode& p) { p.colorOnly = 1; }, [](ImgProcessJob&, ImgProcessSettings&) {}},
    {"colour_only_contrast_saturation",
     [](driver::PrivateDevmode& p) {
       p.colorOnly = 1;
       p.contrast = 20;
       p.saturation = 30;
     },
     [](ImgProcessJob&, ImgProcessSettings& s) {
       s.improveLevel = 20;
       s.chromaLevel = 30;
     }},
    {"colour_only_multi_pass",
     [](driver::PrivateDevmode& p) {
       p.colorOnly = 1;
       p.multiPass = 1;
     },
     [](ImgProcessJob& j, ImgProcessSettings&) { j.multiPass = 1; }},
    {"white", [](driver::PrivateDevmode&) {}, [](ImgProcessJob&, ImgProcessSettings& s) { engine::testing::SetWhite(s, 2); }},
    {"white_without_black", [](driver::PrivateDevmode& p) { p.noBlackInk = 1; },
     [](ImgProcessJob&, ImgProcessSettings& s) { engine::testing::SetWhite(s, 1); }},
    {"white_with_highlight", [](driver::PrivateDevmode& p) { p.highlight = 300; },
     [](ImgProcessJob&, ImgProcessSettings& s) {
       engine::testing::SetWhite(s, 2);
       s.white.highlightLevel = 300;
     }},
    {"white_only", [](driver::PrivateDevmode& p) { p.whiteOnly = 1; },
     [](ImgProcessJob&, ImgProcessSettings& s) {
       engine::testing::SetWhite(s, 3);
       s.white.chokeWidthX = s.white.chokeWidthY = 0;
     }},
};

class JobFlowTest : public platform::testing::PlatformTest {
 protected:
  JobFlowTest() {
    platform::OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
    platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_BIN_FOLDER);
    platform::SetSystemVersion({5, 1});  // failures in message boxes, which the script sees
  }
  ~JobFlowTest() override { platform::ClearModuleOverrides(); }

  // The user's settings of a plain job: white under colour, mask level 3,
  // choke 2, no key colour, contrast and saturation at 0.
  static driver::PrivateDevmode UserSettings() {
    driver::PrivateDevmode p;
    driver::WriteDevmodeDefaults(std::span<std::uint8_t, 1952>(reinterpret_cast<std::uint8_t*>(&p), 1952));
    p.colorOnly = p.whiteOnly = p.noBlackInk = 0;
    p.maskLevel = 3;
    p.chokeWidth = 2;
    p.highlight = 0;
    p.transparentOn = 0;
    p.transparentRgb = 0;
    p.tolerance = 50;
    p.contrast = p.saturation = 41;  // stored 41: level 0
    return p;
  }

  // Prints `page` through the plug-in; the spool and the host's report.
  // With `ownThread` on a thread of its own, as each job has its rendering
  // thread (the halftoner's random starts begin anew on each); the message
  // boxes of failures need the test's thread, which runs the window layer.
  pxprint::PrintJobReport Print(const driver::PrivateDevmode& user, pxprint::BandSource& page, Bytes& spool,
                                pxprint::PrintJobSettings settings = {}, bool refuseSpool = false,
                                bool ownThread = true) {
    settings.storedPrivatePart = Bytes(reinterpret_cast<const std::uint8_t*>(&user),
                                       reinterpret_cast<const std::uint8_t*>(&user) + sizeof user);
    settings.bandRows = 48;
    pxprint::PrintJobReport report;
    const auto job = [&] {
      pxprint::LoadedPlugin plugin({}, testing::NewPlugin(), &DllCanUnloadNow);
      report = pxprint::RunPrintJob(plugin, settings, page, [&](std::span<const std::uint8_t> bytes) {
        if (refuseSpool) return false;
        spool.insert(spool.end(), bytes.begin(), bytes.end());
        return true;
      });
    };
    if (ownThread) std::thread(job).join();
    else job();
    return report;
  }

  std::size_t TempFilesLeft() const {
    std::error_code ec;
    std::size_t n = 0;
    const fs::path folder = platform::HostPath(platform::KnownFolderPath(platform::KnownFolder::LocalAppData) +
                                               "\\Quorvex");
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
    return n;
  }
};

TEST_F(JobFlowTest, SamplePhotographsGiveTheEnginesBytes) {
  for (const char* name : {"astronaut", "chelsea", "coffee"}) {
    std::string error;
    const auto image = engine::testing::ReadRgbImage(std::string(PX_SAMPLE_IMAGES) + name + ".png", &error);
    ASSERT_TRUE(image) << error;
    for (const Configuration& c : kConfigurations) {
      driver::PrivateDevmode user = UserSettings();
      c.user(user);
      ImageBands page(*image);
      Bytes throughDriver;
      pxprint::PrintJobSettings settings;
      settings.documentName = u"photo.png";
      const auto report = Print(user, page, throughDriver, settings);
      ASSERT_TRUE(report.ok) << name << " " << c.name << ": " << report.error;

      ImgProcessJob job = engine::testing::DefaultJob();
      std::strcpy(job.documentName, "photo.png");
      ImgProcessSettings blocks = engine::testing::DefaultSettings();
      c.engine(job, blocks);
      engine::testing::SpoolCapture direct;
      direct.setKeepCallData(false);
      std::thread([&] { engine::testing::PrintRgbPage(*image, job, blocks, 48, direct); }).join();
      const Bytes a = engine::testing::WithoutTimeStamps(throughDriver);
      const Bytes b = engine::testing::WithoutTimeStamps(direct.job());
      const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
      EXPECT_TRUE(a == b) << name << " " << c.name << ": " << a.size() << " bytes through the driver, " << b.size()
                          << " from the engine, first difference at " << (at.first - a.begin());
      EXPECT_EQ(TempFilesLeft(), 0u) << name << " " << c.name;
    }
  }
}

TEST_F(JobFlowTest, FailedJobsAreReportedOnceAndLeaveNothing) {
  engine::testing::RgbImage image;
  image.width = 64;
  image.height = 200;
  image.pixels.assign(64 * 200 * 3, 90);
  struct Case {
    const char* what;
    std::int32_t copies;
    bool refuseSpool;
    const char16_t* message;  // start of the one message shown
  } cases[] = {
      {"no copies", 0, false, u"Internal Error(-2)"},
      {"a spool that refuses", 1, true, u"Printer Disconnected(-"},
  };
  for (const Case& c : cases) {
    driver::PrivateDevmode user = UserSettings();
    user.highlight = 200;
    ImageBands page(image);
    Bytes spool;
    pxprint::PrintJobSettings settings;
    settings.copies = c.copies;
    platform::testing::UiScript script;
    const auto report = Print(user, page, spool, settings, c.refuseSpool, false);
    EXPECT_FALSE(report.ok) << c.what;
    ASSERT_EQ(script.messageBoxes().size(), 1u) << c.what << ": one message for the job, not one per band";
    const std::u16string shown = script.messageBoxes()[0].text;
    EXPECT_EQ(shown.substr(0, std::char_traits<char16_t>::length(c.message)), c.message) << c.what;
    EXPECT_TRUE(spool.empty()) << c.what;
    EXPECT_EQ(TempFilesLeft(), 0u) << c.what;
    script.TakeProblems();
  }
}

// A layer file goes only where a drive path of the system root names it:
// any other form the settings may hold (stored, handed over, or damaged)
// fails the job with the writer's code for a file it cannot create, and
// nothing is written anywhere.
TEST_F(JobFlowTest, LayerFilesAreWrittenOnlyInsideTheRoot) {
  engine::testing::RgbImage image;
  image.width = 40;
  image.height = 30;
  image.pixels.assign(40 * 30 * 3, 90);
  ASSERT_TRUE(platform::CreateFolders("C:\\Layers"));
  platform::testing::TempDir outside("px315-outside");
  platform::testing::TempDir current("px315-current");
  const fs::path before = fs::current_path();
  fs::current_path(current.path());
  // The writer's library finds the root as a spooler's libraries do.
  setenv(platform::kSystemRootVariable, root().c_str(), 1);
  const fs::path layers = root() / "c" / "Layers";
  const std::string longest = "C:\\Layers\\" + std::string(249, 'l');  // 259 characters
  struct Case {
    std::string path;
    fs::path written;  // empty: refused
  } cases[] = {
      {"C:\\Layers\\shirt.lay", layers / "shirt.lay"},
      {"\\Layers\\rooted.lay", layers / "rooted.lay"},
      {"C:\\..\\..\\up.lay", root() / "c" / "up.lay"},  // never above the drive folder
      {longest, layers / std::string(249, 'l')},
      {(outside.path() / "host.lay").string(), {}},
      {"relative.lay", {}},
      {"..\\..\\climbing.lay", {}},
      {"\\\\server\\share\\shared.lay", {}},
      {"C:\\Layers\\NUL", {}},
      {"\\\\.\\NUL", {}},
      {longest + "ll", {}},  // 261 characters: the field holds no NUL
  };
  for (const Case& c : cases) {
    driver::PrivateDevmode user = UserSettings();
    c.path.copy(user.engineering.layerFileOutPath, sizeof user.engineering.layerFileOutPath);
    ImageBands page(image);
    Bytes spool;
    platform::testing::UiScript script;
    const auto report = Print(user, page, spool, {}, false, false);
    EXPECT_TRUE(spool.empty()) << c.path << ": a layer job writes no print data";
    if (!c.written.empty()) {
      EXPECT_TRUE(report.ok) << c.path << ": " << report.error;
      EXPECT_TRUE(fs::is_regular_file(c.written)) << c.path;
      EXPECT_TRUE(script.messageBoxes().empty()) << c.path;
    } else {
      EXPECT_FALSE(report.ok) << c.path;
      ASSERT_EQ(script.messageBoxes().size(), 1u) << c.path;
      EXPECT_EQ(script.messageBoxes()[0].text.substr(0, 20), u"Internal Error(-871)") << c.path;
    }
    script.TakeProblems();
  }
  // A layer file that cannot take its name when it is finished (a folder
  // holds it) fails the job too.
  fs::create_directories(layers / "taken.lay" / "inside");
  driver::PrivateDevmode taken = UserSettings();
  std::strcpy(taken.engineering.layerFileOutPath, "C:\\Layers\\taken.lay");
  {
    ImageBands page(image);
    Bytes spool;
    platform::testing::UiScript script;
    const auto report = Print(taken, page, spool, {}, false, false);
    EXPECT_FALSE(report.ok) << "the host is told of the failed close";
    EXPECT_EQ(report.error.substr(0, 19), "CommandCallback(21)") << report.error;
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].text.substr(0, 20), u"Internal Error(-878)");
    EXPECT_TRUE(fs::is_directory(layers / "taken.lay" / "inside"));
    script.TakeProblems();
  }
  fs::current_path(before);
  unsetenv(platform::kSystemRootVariable);
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_TRUE(fs::is_empty(current.path()));
  EXPECT_FALSE(fs::exists(root().parent_path() / "climbing.lay"));
  // An empty path is no layer job: the page prints.
  driver::PrivateDevmode user = UserSettings();
  ImageBands page(image);
  Bytes spool;
  EXPECT_TRUE(Print(user, page, spool).ok);
  EXPECT_FALSE(spool.empty());
}

TEST_F(JobFlowTest, PrintDataThatMayBeTooBigIsPrintedWithTheWarning) {
  // Noise over the 14 x 16 inch platen at 1200 x 600 dpi: the colour layer
  // grows beyond 51,840,000 bytes. The user is warned (message 206, no
  // code), and the job, written whole, is a job done.
  driver::PrivateDevmode user = UserSettings();
  NoiseBands page(16800, 9600);
  Bytes spool;
  pxprint::PrintJobSettings settings;
  settings.resolution = pxprint::kPrintResolutions[5];
  ASSERT_EQ(settings.resolution.dpiX, 1200);
  platform::testing::UiScript script;
  const auto report = Print(user, page, spool, settings, false, false);
  EXPECT_TRUE(report.ok) << report.error;
  ASSERT_EQ(script.messageBoxes().size(), 1u);
  EXPECT_EQ(script.messageBoxes()[0].text.substr(0, 29), u"Print data made by Multi-Pass");
  EXPECT_GT(spool.size(), 51'840'000u);
  script.TakeProblems();
}

TEST_F(JobFlowTest, CancelledJobReleasesWithoutSpooling) {
  driver::PrivateDevmode user = UserSettings();
  user.highlight = 400;
  Bytes spool;
  pxprint::DriverHelper* helper = pxprint::DriverHelper::Create(
      [&](std::span<const std::uint8_t> bytes) {
        spool.insert(spool.end(), bytes.begin(), bytes.end());
        return true;
      },
      1);
  platform::IPrintOemUni* plugin = testing::NewPlugin();
  ASSERT_EQ(plugin->PublishDriverInterface(helper), platform::S_OK);

  std::vector<platform::DrvFn> unidrv;
  platform::DevObj device{};
  ASSERT_EQ(testing::EnableDevice(plugin, user, unidrv, device), platform::S_OK);
  std::vector<std::uint8_t> rows(pxprint::BandRowBytes(32) * 16, 60);
  platform::BitmapInfoHeader header{40, 32, 16, 1, 24, 0, static_cast<std::uint32_t>(rows.size()), 0, 0, 0, 0};
  platform::IPPARAMS params{sizeof(platform::IPPARAMS), {0, 0}, nullptr, 1, 0};
  std::int32_t result = 0;
  std::int32_t callbackResult = 0;
  plugin->CommandCallback(&device, 200, 0, nullptr, &callbackResult);
  EXPECT_EQ(plugin->ImageProcessing(&device, rows.data(), &header, nullptr, 0, &params, &result), platform::S_OK);
  EXPECT_EQ(TempFilesLeft(), 2u) << "colour and highlight layers";
  const std::size_t header_bytes = spool.size();
  EXPECT_GT(header_bytes, 0u) << "the job header goes out at the open";

  EXPECT_EQ(plugin->DisablePDEV(&device), platform::S_OK);  // the page never ended
  EXPECT_EQ(TempFilesLeft(), 0u);
  EXPECT_EQ(spool.size(), header_bytes) << "nothing more of a cancelled job reaches the spool";
  plugin->DisableDriver();
  plugin->Release();
  helper->Release();
}

}  // namespace
}  // namespace render
