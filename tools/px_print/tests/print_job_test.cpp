// A print job through the real rendering plug-in, loaded from the driver
// folder of the test's system root as the universal driver loads it.
#include "host/print_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver_common/private_devmode.h"
#include "host/driver_install.h"
#include "host/plugin_loader.h"
#include "platform/spooler/driver_folder.h"
#include "platform/files/system_root.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/text/text_encoding.h"
#include "platform/files/windows_path.h"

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

// The driver's libraries stay in a process once it has loaded them: the
// first-generation stand-in is never unmapped, and the engine it holds stays
// with it, both from the driver folder of the first test that loaded them.
// That test's root is gone when the next one runs, and a library a later
// root lacks is not missed. So each test loads the plug-in in a process of
// its own, a helper of this binary in the test's root.

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

std::vector<std::uint8_t> FromHex(std::string_view text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  return out;
}

// Loads the plug-in named args[0]: "loaded", or "refused: " and why.
PX_TEST_HELPER(load_render_plugin) {
  std::string error;
  const bool loaded = LoadRenderPlugin(args.empty() ? std::string() : args[0], &error).has_value();
  platform::testing::HelperSay(loaded ? "loaded" : "refused: " + error);
  return 0;
}

// Runs a job of a 64 x 40 page in bands of 16 rows with the settings the
// arguments give (PrintJobTest::Run): its trace lines, then the report.
PX_TEST_HELPER(print_job) {
  PrintJobSettings settings;
  settings.documentName = platform::Utf8ToUtf16(args.at(0)).value_or(u"");
  settings.resolution = kPrintResolutions[std::stoul(args.at(1)) - kPrintResolutions[0].callbackId];
  settings.platenCallbackId = static_cast<std::uint32_t>(std::stoul(args.at(2)));
  if (args.at(3) != "none") settings.storedPrivatePart = FromHex(args.at(3));
  for (std::size_t i = 4; i < args.size(); ++i)
    settings.missingEntries.push_back(static_cast<platform::DdiIndex>(std::stoul(args[i])));
  settings.bandRows = 16;
  std::string error;
  auto plugin = LoadRenderPlugin("K315Uni.dll", &error);
  if (!plugin) {
    platform::testing::HelperSay("error cannot load the plug-in: " + error);
    return 0;
  }
  FlatPage page(64, 40, 128);
  const PrintJobReport report = RunPrintJob(
      *plugin, settings, page, [](auto) { return true; },
      [](const std::string& line) { platform::testing::HelperSay("trace " + line); });
  platform::testing::HelperSay("bands " + std::to_string(report.bands));
  platform::testing::HelperSay("part " + Hex(report.privatePart));
  if (report.ok) platform::testing::HelperSay("ok");
  platform::testing::HelperSay("error " + report.error);
  return 0;
}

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

  // The lines a helper said, once it ended.
  static std::vector<std::string> HelperLines(const std::string& helper, const platform::testing::HelperArgs& args) {
    platform::testing::ChildProcess child(helper, args);
    EXPECT_TRUE(child.started());
    std::vector<std::string> lines;
    while (auto line = child.ReadLine(120000)) lines.push_back(*line);
    EXPECT_EQ(child.Wait(10000), 0) << helper;
    return lines;
  }

  // Whether the plug-in `name` loads; `error` receives why not.
  static bool LoadsPlugin(const std::string& name, std::string* error) {
    const std::vector<std::string> lines = HelperLines("load_render_plugin", {name});
    *error = lines.empty() ? "the helper said nothing" : lines[0];
    return lines == std::vector<std::string>{"loaded"};
  }

  // Runs a job of a 64 x 40 page in bands of 16 rows; the trace lines.
  static std::vector<std::string> Run(const PrintJobSettings& settings, PrintJobReport* out = nullptr) {
    platform::testing::HelperArgs args = {
        platform::Utf16ToUtf8(settings.documentName).value_or(""), std::to_string(settings.resolution.callbackId),
        std::to_string(settings.platenCallbackId),
        settings.storedPrivatePart ? Hex(*settings.storedPrivatePart) : "none"};
    for (const platform::DdiIndex index : settings.missingEntries) args.push_back(std::to_string(index));
    std::vector<std::string> trace;
    PrintJobReport report;
    for (const std::string& line : HelperLines("print_job", args)) {
      const std::string_view rest = std::string_view(line).substr(line.find(' ') + 1);
      if (line.starts_with("trace ")) trace.emplace_back(rest);
      else if (line.starts_with("bands ")) report.bands = std::stoi(std::string(rest));
      else if (line.starts_with("part ")) report.privatePart = FromHex(rest);
      else if (line == "ok") report.ok = true;
      else if (line.starts_with("error ")) report.error = rest;
    }
    if (out) *out = report;
    return trace;
  }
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
  EXPECT_TRUE(LoadsPlugin("k315uni.DLL", &error)) << "names match ignoring case: " << error;

  // A copy elsewhere is refused, however it is named.
  const fs::path elsewhere = root() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(DriverFolder() / "libK315Uni.so", elsewhere / "libK315Uni.so");
  for (const std::string& name : {(elsewhere / "K315Uni.dll").string(), std::string("..\\K315Uni.dll"),
                                 std::string("C:\\Windows\\K315Uni.dll"), std::string("sub/K315Uni.dll"),
                                 std::string("")}) {
    EXPECT_FALSE(LoadsPlugin(name, &error)) << name;
    EXPECT_NE(error.find("only from the driver folder"), std::string::npos) << error;
  }

  // A library that serves no rendering plug-in class.
  EXPECT_FALSE(LoadsPlugin("K315ImgPrcs.dll", &error));
  EXPECT_NE(error.find("lacks DllGetClassObject"), std::string::npos) << error;
  EXPECT_FALSE(LoadsPlugin("Missing.dll", &error));
  EXPECT_NE(error.find("cannot load Missing.dll"), std::string::npos) << error;
}

TEST_F(PrintJobTest, ThePluginDoesNotLoadWithoutTheLibrariesItImports) {
  fs::remove(DriverFolder() / "libK315ImgPrcs.so");
  std::string error;
  EXPECT_FALSE(LoadsPlugin("K315Uni.dll", &error));
  EXPECT_NE(error.find("a library it needs is missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace pxprint
