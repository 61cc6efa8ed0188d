// The line pipeline on worker threads against the engine's one thread: a
// page cut into bands of every size (a single row, bands shorter than the
// choke's window, long bands) with blank bands between, in each white
// layout, gives the same job with any thread count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "default_blocks.h"
#include "engine_threads.h"
#include "img_process_session.h"
#include "k315imgprcs2.h"
#include "line_pipeline.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "rgb_band.h"
#include "spool_capture.h"
#include "white_phase_counters.h"

namespace engine {
namespace {

constexpr std::int32_t kWidth = 150;
constexpr std::int32_t kHeight = 181;

class LinePipelineTest : public platform::testing::PlatformTest {
 protected:
  LinePipelineTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }

  // Prints the page in bands of the heights given in turn (0: a blank band
  // of 9 rows) with `threads` engine threads, on a new thread with the
  // five-level phase counters at phase 0, as a freshly loaded engine. With
  // `active`, the bands take part with the numbers of workers given in
  // turn, as a machine whose load comes and goes would have them.
  std::vector<std::uint8_t> print(const ImgProcessSettings& settings, const std::vector<std::int32_t>& heights,
                                  int threads, const std::vector<std::int32_t>& active = {}) {
    setenv(kEngineThreadsVariable, std::to_string(threads).c_str(), 1);
    for (int c = 0; c < 6; ++c) {
      const auto counter = static_cast<PhaseCounter>(c);
      (void)ReservePhases(counter, (4 - PhaseCounterSteps(counter) % 4) % 4);
    }
    std::vector<std::uint8_t> job;
    std::thread([&] {
      testing::SpoolCapture spool;
      spool.setKeepCallData(false);
      const ImgProcessJob block = testing::DefaultJob();
      std::int32_t error = 0;
      const intptr_t h =
          OpenVLImgProcessParam2(&block, &settings, kWidth, spool.user(), testing::SpoolCapture::callback(), &error);
      ASSERT_NE(h, -1) << error;
      std::int32_t first = 0;
      for (std::size_t i = 0; first < kHeight; ++i) {
        const std::int32_t wanted = heights[i % heights.size()];
        const std::int32_t rows = std::min(wanted ? wanted : 9, kHeight - first);
        testing::RgbBand band(kWidth, rows);
        for (std::int32_t y = 0; y < rows; ++y)
          for (std::int32_t x = 0; x < kWidth; ++x) {
            // Ink that comes and goes across the page, and white gaps.
            const std::int32_t py = first + y;
            const bool gap = (x / 20 + py / 25) % 5 == 0;
            band.set(x, y, gap ? 255 : static_cast<std::uint8_t>(x * 255 / kWidth),
                     gap ? 255 : static_cast<std::uint8_t>(py * 255 / kHeight),
                     gap ? 255 : static_cast<std::uint8_t>((x * 7 + py * 13) % 256));
          }
        if (!active.empty())
          reinterpret_cast<ImgProcessSession*>(h)->lineContext->activeWorkers = active[i % active.size()];
        EXPECT_EQ(VLImgProcess2(h, wanted ? band.pixels.data() : nullptr, &band.info, first), 0) << first;
        first += rows;
      }
      EXPECT_EQ(VLEndPage2(h), 0);
      EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
      job = spool.job();
    }).join();
    unsetenv(kEngineThreadsVariable);
    return job;
  }
};

struct Layout {
  const char* name;
  std::int32_t whiteMode, choke, highlight, multiLevel;
};
constexpr Layout kLayouts[] = {
    {"colour", 0, 0, 0, 0},          {"white, choke 5", 2, 5, 0, 0}, {"white, choke 1", 2, 1, 0, 0},
    {"highlight", 2, 3, 300, 0},     {"five levels", 2, 2, 0, 1},
};

ImgProcessSettings SettingsOf(const Layout& layout) {
  ImgProcessSettings settings = testing::DefaultSettings();
  if (layout.whiteMode) {
    testing::SetWhite(settings, layout.whiteMode, layout.choke, layout.choke);
    settings.white.highlightLevel = layout.highlight;
    settings.white.whiteMultiLevel = layout.multiLevel;
  }
  return settings;
}

TEST_F(LinePipelineTest, EveryBandCutGivesTheOneThreadJob) {
  const std::vector<std::vector<std::int32_t>> cuts = {{1}, {3, 0, 7}, {64, 0, 1, 2}, {kHeight}};
  for (const Layout& layout : kLayouts) {
    const ImgProcessSettings settings = SettingsOf(layout);
    for (const auto& cut : cuts) {
      const std::vector<std::uint8_t> single = print(settings, cut, 1);
      ASSERT_FALSE(single.empty());
      for (const int threads : {2, 5}) {
        EXPECT_TRUE(print(settings, cut, threads) == single)
            << layout.name << ", bands of " << cut.front() << "..., " << threads << " threads";
      }
    }
  }
}

// Bands on one worker run row by row on the calling thread with the colour
// planes grouped, bands on two with them grouped on the workers, bands on
// more with each plane on its own: a session whose machine gets busy and
// quiet again, band after band, prints the one-thread job.
TEST_F(LinePipelineTest, WorkersComingAndGoingGiveTheOneThreadJob) {
  const std::vector<std::vector<std::int32_t>> cuts = {{1}, {3, 0, 7}, {20, 0, 5}};
  const std::vector<std::int32_t> active = {1, 5, 2, 1, 3, 1, 1, 5, 4, 2};
  for (const Layout& layout : kLayouts) {
    const ImgProcessSettings settings = SettingsOf(layout);
    for (const auto& cut : cuts) {
      const std::vector<std::uint8_t> single = print(settings, cut, 1);
      ASSERT_FALSE(single.empty());
      EXPECT_TRUE(print(settings, cut, 5, active) == single) << layout.name << ", bands of " << cut.front() << "...";
    }
  }
}

// The workers of the next band: one fewer after a band whose workers were
// taken off their processors more times than there are workers, one more
// after a band with at most one such switch for every four workers, never
// fewer than one or more than the session has.
TEST(ActiveWorkersTest, OneFewerWhenBusyAndOneMoreWhenQuiet) {
  struct Case {
    std::int32_t active, workers;
    std::int64_t preemptions;
    std::int32_t next;
  } cases[] = {
      {8, 8, 0, 8}, {8, 8, 4, 8}, {8, 8, 9, 7}, {4, 8, 5, 3}, {2, 8, 3, 1},   {1, 8, 2, 1}, {1, 8, 0, 2},
      {3, 8, 0, 4}, {5, 8, 2, 5}, {6, 8, 1, 7}, {7, 8, 100, 6}, {1, 1, 9, 1}, {2, 2, 0, 2}, {0, 8, 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActiveWorkersAfterBand(c.active, c.workers, c.preemptions), c.next)
        << c.active << " of " << c.workers << ", " << c.preemptions << " preemptions";
}

}  // namespace
}  // namespace engine
