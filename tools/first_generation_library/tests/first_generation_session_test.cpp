// The first-generation library stand-in prints a job through its own four
// session entries, answering through the engine beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "default_blocks.h"
#include "k315imgprcs.h"
#include "platform/modules/module_loader.h"
#include "platform/testing/platform_fixture.h"
#include "print_data_format.h"
#include "record_list.h"
#include "rgb_band.h"
#include "spool_capture.h"

namespace {

struct SessionEntries {
  decltype(&OpenVLImgProcessParam2) open;
  decltype(&VLImgProcess2) band;
  decltype(&VLEndPage2) endPage;
  decltype(&CloseVLImgProcessParam2) close;
};

SessionEntries EntriesOf(const platform::LoadedLibrary& library, const char* suffix) {
  const std::string s = suffix;
  return {library.FindExportAs<decltype(&OpenVLImgProcessParam2)>("OpenVLImgProcessParam" + s),
          library.FindExportAs<decltype(&VLImgProcess2)>("VLImgProcess" + s),
          library.FindExportAs<decltype(&VLEndPage2)>("VLEndPage" + s),
          library.FindExportAs<decltype(&CloseVLImgProcessParam2)>("CloseVLImgProcessParam" + s)};
}

// A 48 x 40 page with a colour ramp, colour on a white under-base, in two
// bands; the spool it gives.
std::vector<std::uint8_t> PrintPageHere(const SessionEntries& e) {
  ImgProcessJob job = engine::testing::DefaultJob();
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  engine::testing::SetWhite(settings, 2);
  engine::testing::SpoolCapture spool;
  std::int32_t error = 1;
  const intptr_t session = e.open(&job, &settings, 48, spool.user(), spool.callback(), &error);
  EXPECT_EQ(error, 0);
  for (std::int32_t first = 0; first < 40; first += 20) {
    engine::testing::RgbBand band(48, 20);
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 48; ++x)
        band.set(x, y, static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>((first + y) * 6), 90);
    EXPECT_EQ(e.band(session, band.pixels.data(), &band.info, first), 0);
  }
  EXPECT_EQ(e.endPage(session), 0);
  EXPECT_EQ(e.close(session), 0);
  return spool.job();
}

// On a thread of its own, as each job has its rendering thread: the
// halftoner's random starts begin anew on every thread. The two time stamps
// of the job (in the job start and the driver-settings record; each library
// reads its own clock) are cleared.
std::vector<std::uint8_t> PrintPage(const SessionEntries& e) {
  std::vector<std::uint8_t> job;
  std::thread([&] { job = PrintPageHere(e); }).join();
  bool complete = false;
  job = engine::testing::WithoutTimeStamps(std::move(job), &complete);
  EXPECT_TRUE(complete);
  return job;
}

class FirstGenerationSessionTest : public platform::testing::PlatformTest {};

TEST_F(FirstGenerationSessionTest, AnswersThroughTheEngineBesideIt) {
  const platform::LoadedLibrary first = platform::LoadLibraryFrom(PX_BIN_FOLDER, "K315ImgPrcs.dll");
  const platform::LoadedLibrary engine = platform::LoadLibraryFrom(PX_BIN_FOLDER, "K315ImgPrcs2.dll");
  ASSERT_TRUE(first.loaded() && engine.loaded());
  const SessionEntries firstEntries = EntriesOf(first, "");
  const SessionEntries engineEntries = EntriesOf(engine, "2");
  ASSERT_TRUE(firstEntries.open && firstEntries.band && firstEntries.endPage && firstEntries.close);
  EXPECT_EQ(engine.FindExport("OpenVLImgProcessParam"), nullptr);
  auto* calls = first.FindExportAs<std::int32_t (*)()>("FirstGenerationSessionCalls");
  ASSERT_NE(calls, nullptr);

  const std::int32_t before = calls();
  const std::vector<std::uint8_t> throughFirst = PrintPage(firstEntries);
  EXPECT_EQ(calls(), before + 5) << "open, two bands, end of page, close";
  const std::vector<std::uint8_t> throughEngine = PrintPage(engineEntries);
  EXPECT_EQ(calls(), before + 5);
  EXPECT_GT(throughFirst.size(), 1200u);
  EXPECT_EQ(throughFirst, throughEngine);

  // Its codes are the engine's: a band without a session.
  EXPECT_EQ(firstEntries.band(-1, nullptr, nullptr, 0), engineEntries.band(-1, nullptr, nullptr, 0));
  EXPECT_EQ(firstEntries.close(-1), -20);
}

}  // namespace
