// Entries that run out of memory: the host gets the entry's failure value,
// the job fails once, spools nothing more and leaves no temporary file, and
// the process goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "com/render_plugin.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "host/print_job.h"
#include "host/unidrv_entries.h"
#include "k315uni.h"
#include "platform/base/last_error.h"
#include "platform/files/known_folders.h"
#include "platform/files/windows_path.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "plugin_device.h"

namespace render {
namespace {

// A whole job's open fails only large blocks: the standard library's
// folder walks and path resolution on the way make small ones inside
// functions that cannot throw.
constexpr std::size_t kLargeBlock = 512;

class EntryGuardTest : public platform::testing::PlatformTest {
 protected:
  EntryGuardTest() {
    platform::OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
    platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_BIN_FOLDER);
    platform::SetSystemVersion({5, 1});  // failures in message boxes, which the script sees
    driver::WriteDevmodeDefaults(std::span<std::uint8_t, 1952>(reinterpret_cast<std::uint8_t*>(&user_), 1952));
    user_.highlight = 200;
    helper_ = pxprint::DriverHelper::Create(
        [this](std::span<const std::uint8_t> bytes) {
          spooled_ += bytes.size();
          return true;
        },
        1);
    plugin_ = testing::NewPlugin();
    plugin_->PublishDriverInterface(helper_);
  }
  ~EntryGuardTest() override {
    plugin_->DisableDriver();
    plugin_->Release();
    helper_->Release();
    platform::ClearModuleOverrides();
  }

  // A new device of the plug-in, its job not yet begun.
  void EnableDevice() {
    ASSERT_EQ(testing::EnableDevice(plugin_, user_, unidrv_, device_), platform::S_OK);
  }

  // A band of the page, with `granted` allocations inside the entry before
  // one fails (-1: none fails).
  platform::HRESULT Band(std::int32_t* result, long granted = -1) {
    rows_.assign(pxprint::BandRowBytes(32) * 16, 60);
    header_ = {40, 32, 16, 1, 24, 0, static_cast<std::uint32_t>(rows_.size()), 0, 0, 0, 0};
    params_ = {sizeof(platform::IPPARAMS), {0, 0}, nullptr, 0, 0};
    const platform::testing::AllocationFailure failure(granted, kLargeBlock);
    const platform::HRESULT answer =
        plugin_->ImageProcessing(&device_, rows_.data(), &header_, nullptr, 0, &params_, result);
    failureStruck_ = failure.struck();
    return answer;
  }

  // After a failed entry: the job is failed, nothing more reaches the
  // spool, and its one message was shown.
  void ExpectJobFailed(platform::testing::UiScript& script, const char* what) {
    const std::size_t spooledAtFailure = spooled_;
    std::int32_t result = 1;
    EXPECT_EQ(Band(&result), platform::E_FAIL) << what;
    EXPECT_EQ(result, 0) << what;
    std::int32_t callbackResult = 0;
    plugin_->CommandCallback(&device_, 21, 0, nullptr, &callbackResult);  // the end of the page
    EXPECT_EQ(plugin_->DisablePDEV(&device_), platform::S_OK);
    EXPECT_EQ(spooled_, spooledAtFailure) << what;
    EXPECT_EQ(script.messageBoxes().size(), 1u) << what;
    script.TakeProblems();
  }

  driver::PrivateDevmode user_;
  pxprint::DriverHelper* helper_ = nullptr;
  platform::IPrintOemUni* plugin_ = nullptr;
  std::vector<platform::DrvFn> unidrv_;
  platform::DevObj device_{};
  std::vector<std::uint8_t> rows_;
  platform::BitmapInfoHeader header_{};
  platform::IPPARAMS params_{};
  std::size_t spooled_ = 0;
  bool failureStruck_ = false;
};

// Every allocation of the first band's open and print fails in turn: each
// answer is E_OUTOFMEMORY (this plug-in's own memory) or E_FAIL (the
// engine's report of its own), never an exception in the host.
TEST_F(EntryGuardTest, FirstBandOutOfMemoryFailsTheJob) {
  int outOfMemoryAnswers = 0;
  bool printed = false;
  for (long granted = 0; granted < 5000 && !printed; ++granted) {
    EnableDevice();
    platform::testing::UiScript script;
    spooled_ = 0;
    std::int32_t result = 1;
    platform::SetLastError(0);
    const platform::HRESULT answer = Band(&result, granted);
    if (!failureStruck_) {
      EXPECT_EQ(answer, platform::S_OK) << granted;
      printed = true;
      EXPECT_EQ(plugin_->DisablePDEV(&device_), platform::S_OK);
      continue;
    }
    const std::string what = "allocation " + std::to_string(granted);
    if (answer == platform::E_OUTOFMEMORY) {
      ++outOfMemoryAnswers;
      EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_ENOUGH_MEMORY) << what;
    } else {
      EXPECT_EQ(answer, platform::E_FAIL) << what;
    }
    EXPECT_EQ(result, 0) << what;
    ExpectJobFailed(script, what.c_str());
  }
  EXPECT_TRUE(printed) << "the band printed once enough allocations were granted";
  EXPECT_GT(outOfMemoryAnswers, 0);
}

// Every allocation of a whole job with both layer files fails in turn, of
// any size: the device's start, the first band's open that makes the
// files, the bands, the end of the page that copies them into the spool,
// the release. Whichever fails, no temporary file stays behind. The engine
// prints on one thread here: only this thread's allocations fail.
TEST_F(EntryGuardTest, NoFailurePointOfAJobLeavesATemporaryFile) {
  const std::filesystem::path folder =
      platform::HostPath(platform::KnownFolderPath(platform::KnownFolder::LocalAppData) + "\\Quorvex");
  const auto filesLeft = [&] {
    std::error_code ec;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  // Two bands of 32 x 16 pixels, made before anything fails.
  std::vector<std::vector<std::uint8_t>> bands;
  for (int band = 0; band < 2; ++band) bands.emplace_back(pxprint::BandRowBytes(32) * 16, 60 + 80 * band);
  header_ = {40, 32, 16, 1, 24, 0, static_cast<std::uint32_t>(bands[0].size()), 0, 0, 0, 0};
  setenv("PX315_ENGINE_THREADS", "1", 1);
  long failurePoints = 0;
  std::size_t wholeJob = 0;
  for (long granted = 0; granted < 20000 && wholeJob == 0; ++granted) {
    platform::testing::UiScript script;
    spooled_ = 0;
    unidrv_ = pxprint::UnidrvEntries();
    platform::DrvEnableData unidrvData{0x00010000, static_cast<std::uint32_t>(unidrv_.size()), unidrv_.data()};
    platform::DevInfo devInfo{};
    device_ = platform::DevObj{};
    device_.pOEMDM = &user_;
    bool struck = false;
    {
      const platform::testing::AllocationFailure failure(granted);
      if (plugin_->EnablePDEV(&device_, u"p", 0, nullptr, 0, nullptr, 0, &devInfo, &unidrvData, &device_.pdevOEM) ==
          platform::S_OK) {
        std::int32_t result = 0;
        for (int band = 0; band < 2; ++band) {
          params_ = {sizeof(platform::IPPARAMS), {0, 16 * band}, nullptr, 0, 0};
          plugin_->ImageProcessing(&device_, bands[band].data(), &header_, nullptr, 0, &params_, &result);
        }
        plugin_->CommandCallback(&device_, 21, 0, nullptr, &result);  // the end of the page
        plugin_->DisablePDEV(&device_);
      }
      struck = failure.struck();
    }
    script.TakeProblems();
    EXPECT_EQ(filesLeft(), 0u) << "allocation " << granted;
    if (struck) ++failurePoints;
    else wholeJob = spooled_;
  }
  unsetenv("PX315_ENGINE_THREADS");
  EXPECT_GT(wholeJob, 0u) << "the job printed once enough allocations were granted";
  EXPECT_GT(failurePoints, 1000) << "every allocation of the job failed once";
}

TEST_F(EntryGuardTest, DocumentNameOutOfMemoryFailsTheHookAndTheJob) {
  EnableDevice();
  platform::testing::UiScript script;
  platform::SurfObj surface{};
  surface.dhpdev = &device_;
  const platform::DrvStartDocFn startDoc = [&] {
    platform::DdiFunction found = nullptr;
    platform::DrvEnableData enableData{};
    plugin_->EnableDriver(0x00010000, sizeof enableData, &enableData);
    for (std::uint32_t i = 0; i < enableData.c; ++i)
      if (enableData.pdrvfn[i].iFunc == platform::INDEX_DrvStartDoc) found = enableData.pdrvfn[i].pfn;
    return reinterpret_cast<platform::DrvStartDocFn>(found);
  }();
  ASSERT_NE(startDoc, nullptr);
  platform::SetLastError(0);
  std::optional<platform::testing::AllocationFailure> failure(std::in_place, 0);
  const std::int32_t answer = startDoc(&surface, u"a document name longer than any short string", 7);
  failure.reset();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_ENOUGH_MEMORY);
  ExpectJobFailed(script, "document name");
}

}  // namespace
}  // namespace render
