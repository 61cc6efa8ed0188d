// A print job through the real rendering plug-in, loaded from the driver
// folder of the test's system root as the universal driver loads it.
#include "host/print_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver_common/private_devmode.h"
#include "host/driver_install.h"
#include "host/plugin_loader.h"
#include "platform/driver_folder.h"
#include "platform/system_root.h"
#include "platform/testing/platform_fixture.h"
#include "platform/windows_path.h"

namespace pxprint {
namespace {

namespace fs = std::filesystem;

// A page of one colour, in bands.
class FlatPage final : public BandSource {
 public:
  FlatPage(std::int32_t width, std::int32_t height, std::uint8_t value) : width_(width), height_(height), value_(value) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  bool NextBand(std::int32_t rows, Band& band) override {
    if (next_ >= height_) return false;
    band.rows = std::min(rows, height_ - next_);
    band.firstRow = next_;
    band.blank = value_ == 255;
    buffer_.assign(BandRowBytes(width_) * static_cast<std::size_t>(band.rows), value_);
    band.pixels = buffer_;
    next_ += band.rows;
    return true;
  }

 private:
  std::int32_t width_, height_;
  std::uint8_t value_;
  std::int32_t next_ = 0;
  std::vector<std::uint8_t> buffer_;
};

class PrintJobTest : public platform::testing::PlatformTest {
 protected:
  PrintJobTest() {
    // The plug-in keeps its own copy of the platform services: it finds the
    // root through the environment, as a spooler process would.
    setenv(platform::kSystemRootVariable, root().c_str(), 1);
    std::string error;
    EXPECT_TRUE(InstallDriverFiles(PX_BIN_FOLDER, &error)) << error;
  }
  ~PrintJobTest() override { unsetenv(platform::kSystemRootVariable); }

  fs::path DriverFolder() const { return platform::HostPath(platform::PrinterDriverFolder()); }

  // Runs a job of a 64 x 40 page in bands of 16 rows; the trace lines.
  std::vector<std::string> Run(PrintJobSettings settings, PrintJobReport* out = nullptr,
                               std::uint8_t value = 128) {
    std::string error;
    auto plugin = LoadRenderPlugin("K315Uni.dll", &error);
    EXPECT_TRUE(plugin) << error;
    if (!plugin) return {};
    settings.bandRows = 16;
    FlatPage page(64, 40, value);
    std::vector<std::string> trace;
    const PrintJobReport report =
        RunPrintJob(*plugin, settings, page, [&](auto bytes) { spool_.insert(spool_.end(), bytes.begin(), bytes.end()); return true; },
                    [&](const std::string& line) { trace.push_back(line); });
    if (out) *out = report;
    return trace;
  }

  std::vector<std::uint8_t> spool_;
};

TEST_F(PrintJobTest, AWholeJobsCallSequence) {
  PrintJobSettings settings;
  settings.documentName = u"astronaut.png";
  settings.resolution = kPrintResolutions[3];  // 450 x 450
  settings.platenCallbackId = 201;
  PrintJobReport report;
  const std::vector<std::string> trace = Run(settings, &report);
  EXPECT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.bands, 3);
  const std::vector<std::string> expected = {
      "PublishDriverInterface = S_OK",
      "GetInfo(OEMGI_GETSIGNATURE) = S_OK, 0x4D534654",
      "GetInfo(OEMGI_GETVERSION) = S_OK, 1",
      "DevMode(OEMDM_SIZE) = S_OK, 1952 bytes",
      "DevMode(OEMDM_DEFAULT) = S_OK",
      "EnableDriver = S_OK, 29 hooks, driver version 0x00010000",
      "EnablePDEV(\"Quorvex PX-315\") = S_OK, GCAPS_ICM set",
      "DrvStartDoc = TRUE",
      "  universal driver: DrvStartDoc",
      "DrvStartPage = TRUE",
      "  universal driver: DrvStartPage",
      "CommandCallback(103) = S_OK, result 0",
      "CommandCallback(201) = S_OK, result 0",
      "DrvStartBanding = TRUE",
      "  universal driver: DrvStartBanding",
      "ImageProcessing(rows 0..15) = S_OK, TRUE",
      "DrvNextBand = TRUE",
      "  universal driver: DrvNextBand",
      "ImageProcessing(rows 16..31) = S_OK, TRUE",
      "DrvNextBand = TRUE",
      "  universal driver: DrvNextBand",
      "ImageProcessing(rows 32..39) = S_OK, TRUE",
      "DrvNextBand = TRUE",
      "  universal driver: DrvNextBand",
      "CommandCallback(21) = S_OK, result 0",
      "DrvSendPage = TRUE",
      "  universal driver: DrvSendPage",
      "DrvEndDoc = TRUE",
      "  universal driver: DrvEndDoc",
      "DisablePDEV = S_OK",
      "DisableDriver = S_OK",
      "Release = 0",
      "DllCanUnloadNow = S_OK",
  };
  EXPECT_EQ(trace, expected);

  // The job's private part holds the defaults: every byte written.
  ASSERT_EQ(report.privatePart.size(), 1952u);
  driver::PrivateDevmode part;
  std::memcpy(&part, report.privatePart.data(), sizeof part);
  EXPECT_EQ(part.signature, driver::kDriverSignature);
  EXPECT_EQ(part.chokeWidth, 2);
  EXPECT_EQ(part.engineering.size, 1756u);
  EXPECT_EQ(part.platenIndex, 0);
  EXPECT_EQ(std::count(report.privatePart.begin(), report.privatePart.end(), 0xCD), 0);
}

TEST_F(PrintJobTest, AStoredPrivatePartIsMerged) {
  std::vector<std::uint8_t> stored(1952, 0);
  driver::PrivateDevmode saved{};
  saved.size = 1952;
  saved.signature = driver::kDriverSignature;
  saved.version = 1;
  saved.whiteOnly = 1;
  saved.chokeWidth = 7;
  std::memcpy(stored.data(), &saved, sizeof saved);
  PrintJobSettings settings;
  settings.storedPrivatePart = stored;
  PrintJobReport report;
  const auto trace = Run(settings, &report);
  EXPECT_TRUE(report.ok) << report.error;
  EXPECT_NE(std::find(trace.begin(), trace.end(), "DevMode(OEMDM_MERGE) = S_OK"), trace.end());
  driver::PrivateDevmode part;
  std::memcpy(&part, report.privatePart.data(), sizeof part);
  EXPECT_EQ(part.whiteOnly, 1);
  EXPECT_EQ(part.chokeWidth, 7);

  // A stored part shorter than its header claims is never handed over.
  stored.resize(100);
  EXPECT_TRUE(CheckStoredPrivatePart(stored, 1952).has_value());
  settings.storedPrivatePart = stored;
  Run(settings, &report);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("holds 100"), std::string::npos) << report.error;
  EXPECT_FALSE(CheckStoredPrivatePart(std::vector<std::uint8_t>(200, 0), 1952).has_value()) << "states 0 bytes";
}

TEST_F(PrintJobTest, AUniversalDriverWithoutAnEntryFailsThatHookOnly) {
  PrintJobSettings settings;
  settings.missingEntries = {platform::INDEX_DrvStartPage};
  PrintJobReport report;
  const auto trace = Run(settings, &report);
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.error, "DrvStartPage failed");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "DrvStartPage = FALSE"), trace.end());
  EXPECT_EQ(trace.back(), "DllCanUnloadNow = S_OK") << "the job still runs to its end";
}

TEST_F(PrintJobTest, LoadsThePluginFromTheDriverFolderOnly) {
  std::string error;
  EXPECT_TRUE(LoadRenderPlugin("k315uni.DLL", &error)) << "names match ignoring case: " << error;

  // A copy elsewhere is refused, however it is named.
  const fs::path elsewhere = root() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(DriverFolder() / "libK315Uni.so", elsewhere / "libK315Uni.so");
  for (const std::string& name : {(elsewhere / "K315Uni.dll").string(), std::string("..\\K315Uni.dll"),
                                 std::string("C:\\Windows\\K315Uni.dll"), std::string("sub/K315Uni.dll"),
                                 std::string("")}) {
    EXPECT_FALSE(LoadRenderPlugin(name, &error)) << name;
    EXPECT_NE(error.find("only from the driver folder"), std::string::npos) << error;
  }

  // A library that serves no rendering plug-in class.
  EXPECT_FALSE(LoadRenderPlugin("K315ImgPrcs.dll", &error));
  EXPECT_NE(error.find("lacks DllGetClassObject"), std::string::npos) << error;
  EXPECT_FALSE(LoadRenderPlugin("Missing.dll", &error));
  EXPECT_NE(error.find("cannot load Missing.dll"), std::string::npos) << error;
}

TEST_F(PrintJobTest, ThePluginDoesNotLoadWithoutTheLibrariesItImports) {
  fs::remove(DriverFolder() / "libK315ImgPrcs.so");
  std::string error;
  EXPECT_FALSE(LoadRenderPlugin("K315Uni.dll", &error));
  EXPECT_NE(error.find("a library it needs is missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace pxprint
