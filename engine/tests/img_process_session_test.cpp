// The session entries: what the callback receives, the line window, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <utility>
#include <thread>
#include <vector>

#include "auto_setting.h"
#include "default_blocks.h"
#include "engine_codes/session_codes.h"
#include "engine_codes/writer_codes.h"
#include "k315imgprcs2.h"
#include "line_context.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "record_list.h"
#include "rgb_band.h"
#include "spool_capture.h"

namespace engine {
namespace {

using testing::ItemCodes;
using testing::SpoolCapture;
using testing::SplitIntoItems;

constexpr int kJobStart = 0x100, kJobEnd = 0x101;

class SessionTest : public platform::testing::PlatformTest {
 protected:
  SessionTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }

  void WhiteOn(std::int32_t chokeX = 2, std::int32_t chokeY = 2, std::int32_t highlight = 0) {
    testing::SetWhite(settings, 2, chokeX, chokeY);
    settings.white.highlightLevel = highlight;
  }

  intptr_t Open(std::int32_t width, std::int32_t* error) {
    return OpenVLImgProcessParam2(&job, &settings, width, spool.user(), SpoolCapture::callback(), error);
  }

  // A band of `rows` rows of one colour.
  static std::vector<std::uint8_t> Band(std::int32_t width, std::int32_t rows, std::uint8_t r, std::uint8_t g,
                                        std::uint8_t b) {
    testing::RgbBand band(width, rows);
    for (std::int32_t y = 0; y < rows; ++y)
      for (std::int32_t x = 0; x < width; ++x) band.set(x, y, r, g, b);
    return band.pixels;
  }

  static BandInfo Info(std::int32_t width, std::int32_t rows) { return testing::RgbBand(width, rows).info; }

  std::vector<std::uint8_t> PrintOnThisThread(std::uint8_t r, std::uint8_t g, std::uint8_t b);

  std::vector<int> EndsOfStream() const {
    std::vector<int> ends;
    for (const auto& call : spool.calls())
      if (call.endOfStream) ends.push_back(call.stream);
    return ends;
  }

  ImgProcessJob job = testing::DefaultJob();
  ImgProcessSettings settings = testing::DefaultSettings();
  SpoolCapture spool;
};

TEST_F(SessionTest, OpenAndCloseOnlyWritesHeaderAndJobEnd) {
  std::int32_t error = 1;
  const intptr_t h = Open(64, &error);
  ASSERT_NE(h, -1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  const auto items = SplitIntoItems(spool.job());
  EXPECT_EQ(items.leadingZeros, 1200u);
  EXPECT_EQ(ItemCodes(items), (std::vector<int>{kJobStart, 1, 51, 45, 4, 52, 5, 7, 8, 58, 59, 39, 11, kJobEnd}));
  EXPECT_EQ(items.items.back().payload[5], 0) << "no layer had raster rows";
  for (const auto& call : spool.calls()) EXPECT_EQ(call.stream, 0);
}

TEST_F(SessionTest, PageEndWithoutBandsAddsTheLayerEndAndZeroTotals) {
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  ASSERT_EQ(VLEndPage2(h), 0);
  ASSERT_EQ(CloseVLImgProcessParam2(h), 0);
  const auto items = SplitIntoItems(spool.job());
  EXPECT_EQ(ItemCodes(items),
            (std::vector<int>{kJobStart, 1, 51, 45, 4, 52, 5, 7, 8, 58, 59, 39, 11, 18, 61, 19, kJobEnd}));
  EXPECT_EQ(items.items[14].payload, std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(items.items[15].payload, std::vector<std::uint8_t>(16, 0));
  EXPECT_TRUE(EndsOfStream().empty());
}

// Any highlight level but 0 makes the highlight layer. A negative level
// (which the white adjustment turns into less white, so the highlight
// bit-plane stays empty here) still ends its stream, so the layer's header
// never waits on stream 2 without an end.
struct HighlightCase {
  std::int32_t level;
  std::uint8_t layerBits;  // of the job end: 1 colour, 2 white, 4 highlight printed
};

class HighlightLevelTest : public SessionTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightLevelTest, WhiteWithHighlightEndsStreamTwoThenOne) {
  WhiteOn(2, 2, GetParam().level);
  std::int32_t error = 0;
  const intptr_t h = Open(40, &error);
  ASSERT_NE(h, -1) << error;
  const auto band = Band(40, 8, 200, 40, 40);
  const BandInfo info = Info(40, 8);
  ASSERT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
  ASSERT_EQ(VLEndPage2(h), 0);
  ASSERT_EQ(CloseVLImgProcessParam2(h), 0);
  EXPECT_EQ(EndsOfStream(), (std::vector<int>{2, 1}));
  const auto items = SplitIntoItems(spool.job());
  ASSERT_TRUE(items.complete);
  const auto codes = ItemCodes(items);
  EXPECT_EQ(codes.back(), kJobEnd);
  EXPECT_EQ(items.items.back().payload[5], GetParam().layerBits);
  if (GetParam().layerBits != 7) return;
  // White layer first, then the highlight layer, then the colour layer.
  const auto at = [&](int code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  EXPECT_LT(at(58), at(64));
  EXPECT_LT(at(64), at(39));
  EXPECT_LT(at(39), at(18));
}

INSTANTIATE_TEST_SUITE_P(Levels, HighlightLevelTest, ::testing::Values(HighlightCase{300, 7}, HighlightCase{-300, 3}));

TEST_F(SessionTest, SideFileModeOneWritesNoHeader) {
  settings.sideFileMode = 1;
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  ASSERT_NE(h, -1);
  EXPECT_TRUE(spool.calls().empty());
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  EXPECT_EQ(ItemCodes(SplitIntoItems(spool.job())), (std::vector<int>{kJobEnd}));
}

TEST_F(SessionTest, FailingBandMarksTheSessionFailed) {
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  const auto band = Band(64, 300, 10, 20, 30);
  const BandInfo info = Info(64, 300);
  spool.failWhen([](std::size_t, const testing::CallbackCall&) { return true; });
  EXPECT_EQ(VLImgProcess2(h, band.data(), &info, 0), kWriterCRScanFailed) << "the first pass's scan record is refused";
  spool.failWhen(nullptr);
  const std::size_t calls = spool.calls().size();
  // Later bands, good ones and bad ones, repeat the first failure and send
  // nothing: no half page reaches the spool.
  EXPECT_EQ(VLImgProcess2(h, band.data(), &info, 300), kWriterCRScanFailed);
  const BandInfo narrow = Info(63, 1);
  EXPECT_EQ(VLImgProcess2(h, band.data(), &narrow, 600), kWriterCRScanFailed);
  const BandInfo empty = Info(64, 0);
  EXPECT_EQ(VLImgProcess2(h, nullptr, &empty, 601), kWriterCRScanFailed);
  EXPECT_EQ(spool.calls().size(), calls) << "a failed session sends no more rows";
  EXPECT_EQ(VLEndPage2(h), 0);
  EXPECT_EQ(spool.calls().size(), calls) << "a failed page writes no page end";
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  EXPECT_EQ(spool.calls().size(), calls) << "and no job end";
}

// Running out of memory in the middle of a band fails the page as any other
// band failure does: neither page end nor job end is written after it.
TEST_F(SessionTest, BandThatRunsOutOfMemoryMarksTheSessionFailed) {
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  const auto band = Band(64, 300, 10, 20, 30);
  const BandInfo info = Info(64, 300);
  spool.failWhen([](std::size_t, const testing::CallbackCall&) -> bool { throw std::bad_alloc(); });
  EXPECT_EQ(VLImgProcess2(h, band.data(), &info, 0), kSessionNoMemory);
  spool.failWhen(nullptr);
  const std::size_t calls = spool.calls().size();
  EXPECT_EQ(VLEndPage2(h), 0);
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  EXPECT_EQ(spool.calls().size(), calls);
}

TEST_F(SessionTest, HeaderFailureClosesWithAJobEnd) {
  settings.xResolutionIndex = 7;
  std::int32_t error = 0;
  EXPECT_EQ(Open(64, &error), -1);
  EXPECT_EQ(error, kWriterBadXResolution);
  const auto codes = ItemCodes(SplitIntoItems(spool.job()));
  EXPECT_EQ(codes.front(), kJobStart);
  EXPECT_EQ(codes.back(), kJobEnd);
}

// The debug copy of a job takes the place of the last one only when the
// job ends well; a failed, refused or unfinished job keeps the last one
// whole and leaves nothing else in its folder. So does the dot-count file.
TEST_F(SessionTest, TheDebugCopyIsReplacedOnlyByAJobThatEndsWell) {
  const std::string copy = "C:\\ProgramData\\Quorvex\\prndata.dat";
  const std::string pinDots = "C:\\PinDot.csv";
  ASSERT_TRUE(platform::CreateFolders("C:\\ProgramData\\Quorvex"));
  const std::vector<std::uint8_t> earlier = {9, 9, 9, 9};
  ASSERT_TRUE(platform::WriteWholeFile(copy, earlier));
  ASSERT_TRUE(platform::WriteWholeFile(pinDots, earlier));
  job.debugCopy = 1;
  job.dotCountDump = 1;
  const auto band = Band(64, 300, 10, 20, 30);
  const BandInfo info = Info(64, 300);
  const auto refuseAll = [](std::size_t, const testing::CallbackCall&) { return true; };
  const auto filesInFolder = [&] {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root() / "c" / "ProgramData" / "Quorvex"))
      ++files;
    return files;
  };

  struct BadJob {
    const char* what;
    std::function<void()> run;
  };
  const BadJob bad[] = {
      {"a band the spool refuses",
       [&] {
         std::int32_t error = 0;
         const intptr_t h = Open(64, &error);
         ASSERT_NE(h, -1);
         EXPECT_EQ(platform::ReadWholeFile(copy), earlier) << "while the job runs";
         spool.failWhen(refuseAll);
         EXPECT_LT(VLImgProcess2(h, band.data(), &info, 0), 0);
         spool.failWhen(nullptr);
         EXPECT_EQ(VLEndPage2(h), 0);
         EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
       }},
      {"a page end the spool refuses",
       [&] {
         std::int32_t error = 0;
         const intptr_t h = Open(64, &error);
         ASSERT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
         spool.failWhen(refuseAll);
         EXPECT_LT(VLEndPage2(h), 0);
         spool.failWhen(nullptr);
         (void)CloseVLImgProcessParam2(h);
       }},
      {"a job closed before its page end",
       [&] {
         std::int32_t error = 0;
         const intptr_t h = Open(64, &error);
         ASSERT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
         EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
       }},
      {"a refused open",
       [&] {
         settings.xResolutionIndex = 7;
         std::int32_t error = 0;
         EXPECT_EQ(Open(64, &error), -1);
         settings.xResolutionIndex = testing::DefaultSettings().xResolutionIndex;
       }},
  };
  for (const BadJob& b : bad) {
    SCOPED_TRACE(b.what);
    b.run();
    EXPECT_EQ(platform::ReadWholeFile(copy), earlier);
    EXPECT_EQ(platform::ReadWholeFile(pinDots), earlier);
    EXPECT_EQ(filesInFolder(), 1u);
  }

  // A job that ends well: the copy holds it from its preamble to its end.
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  ASSERT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
  ASSERT_EQ(VLEndPage2(h), 0);
  ASSERT_EQ(CloseVLImgProcessParam2(h), 0);
  const auto written = platform::ReadWholeFile(copy);
  ASSERT_TRUE(written.has_value());
  const auto items = SplitIntoItems(*written);
  EXPECT_EQ(items.leadingZeros, 1200u);
  EXPECT_TRUE(items.complete);
  const auto codes = ItemCodes(items);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), kJobStart);
  EXPECT_EQ(codes.back(), kJobEnd);
  EXPECT_EQ(filesInFolder(), 1u);
  const auto dots = platform::ReadWholeFile(pinDots);
  ASSERT_TRUE(dots.has_value());
  EXPECT_EQ(std::string(dots->begin(), dots->begin() + 6), "C All,");
}

TEST_F(SessionTest, BadHandlesAndNarrowBands) {
  const BandInfo info = Info(64, 1);
  for (intptr_t bad : {intptr_t{0}, intptr_t{-1}}) {
    EXPECT_EQ(VLImgProcess2(bad, nullptr, &info, 0), kSessionBadBand);
    EXPECT_EQ(VLEndPage2(bad), kSessionBadPageEnd);
    EXPECT_EQ(CloseVLImgProcessParam2(bad), kSessionBadClose);
  }
  std::int32_t error = 0;
  const intptr_t h = Open(64, &error);
  const auto band = Band(63, 1, 0, 0, 0);
  const BandInfo empty = Info(64, 0);
  EXPECT_EQ(VLImgProcess2(h, band.data(), &empty, 0), 0);
  EXPECT_EQ(VLImgProcess2(h, band.data(), nullptr, 0), kSessionNarrowBand) << "no band record";
  EXPECT_EQ(VLImgProcess2(h, band.data(), &empty, 0), 0) << "a band without its record is refused before anything";
  const BandInfo narrow = Info(63, 1);
  EXPECT_EQ(VLImgProcess2(h, band.data(), &narrow, 0), kSessionNarrowBand);
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
}

// A caller's block whose path fields and everything after them hold no zero
// byte: the paths are read within their fields (the sanitizer build would
// report a read past the session's copy otherwise).
TEST_F(SessionTest, PathFieldsWithoutTerminatorAreReadWithinTheirField) {
  settings.autoDataFiles = 0;
  WhiteOn();
  char* from = settings.calibrationPath;
  std::memset(from, 'a', sizeof settings - static_cast<std::size_t>(from - reinterpret_cast<char*>(&settings)));
  std::int32_t error = 0;
  EXPECT_EQ(Open(64, &error), -1);
  EXPECT_LT(error, 0) << "no such calibration file";
}

// Rows pushed until the first halftoned row, and rows drained at page end.
struct WindowCase {
  std::int32_t whiteOn, chokeX, chokeY, firstReadyPush, drained;
};

class LineWindowTest : public SessionTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LineWindowTest, DelaysByTheChokeRadius) {
  const WindowCase c = GetParam();
  if (c.whiteOn) WhiteOn(c.chokeX, c.chokeY);
  ImgProcessSettings s = settings;
  ASSERT_EQ(ApplyAutoSetting(&s), 0);
  std::int32_t error = 0;
  auto context = CreateLineContext(s, LayersOf(s), {16, 80, 32, 12}, &error);
  ASSERT_TRUE(context) << error;
  const auto band = Band(16, 1, 90, 90, 90);
  std::int32_t pushes = 0, firstReady = 0;
  for (; pushes < 10; ++pushes) {
    bool ready = false;
    // Blank rows move the window as rows with pixels do.
    ASSERT_EQ(ProcessLineRow(context.get(), pushes % 2 ? nullptr : band.data(), &ready, pushes), 0);
    if (ready && !firstReady) firstReady = pushes + 1;
  }
  EXPECT_EQ(firstReady, c.firstReadyPush);
  bool done = false;
  ASSERT_EQ(StartDrain(context.get(), &done), 0);
  std::int32_t drained = 0;
  while (!done) {
    bool ready = false;
    ASSERT_EQ(DrainStep(context.get(), &done, &ready), 0);
    drained += ready;
  }
  EXPECT_EQ(drained, c.drained);
  bool ready = false;
  EXPECT_EQ(DrainStep(context.get(), &done, &ready), kLineNothingToDrain);
}

INSTANTIATE_TEST_SUITE_P(Radii, LineWindowTest,
                         ::testing::Values(WindowCase{0, 2, 2, 1, 0}, WindowCase{1, 0, 0, 1, 0},
                                           WindowCase{1, 2, 2, 3, 2}, WindowCase{1, 1, 3, 4, 3},
                                           WindowCase{1, 3, 1, 4, 3}));

TEST_F(SessionTest, PageShorterThanTheChokeRadiusComesOutWhole) {
  WhiteOn(3, 3);
  ImgProcessSettings s = settings;
  ASSERT_EQ(ApplyAutoSetting(&s), 0);
  std::int32_t error = 0;
  auto context = CreateLineContext(s, LayersOf(s), {16, 80, 32, 12}, &error);
  ASSERT_TRUE(context);
  const auto band = Band(16, 1, 90, 90, 90);
  bool ready = true, done = false;
  ASSERT_EQ(ProcessLineRow(context.get(), band.data(), &ready, 0), 0);
  EXPECT_FALSE(ready);
  ASSERT_EQ(StartDrain(context.get(), &done), 0);
  std::int32_t drained = 0;
  while (!done) {
    ASSERT_EQ(DrainStep(context.get(), &done, &ready), 0);
    drained += ready;
  }
  EXPECT_EQ(drained, 1) << "the one page row, halftoned once";
}

// A choke radius beyond any window fails where the window is made; working
// out its size never overflows.
TEST_F(SessionTest, ChokeRadiusBeyondAnyWindowFailsTheOpen) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const auto& [x, y] : {std::pair{kMax, 0}, std::pair{0, kMax}, std::pair{1 << 30, 1}}) {
    WhiteOn(x, y);
    std::int32_t error = 0;
    EXPECT_EQ(Open(64, &error), -1);
    EXPECT_EQ(error, kLineNoWindow) << x << " " << y;
  }
}

// Every part of the highlight layer follows one presence rule, so a white
// job whose highlight level is negative prints its page and closes cleanly.
TEST_F(SessionTest, NegativeHighlightLevelClosesCleanly) {
  WhiteOn(0, 0, -1);
  std::int32_t error = 0;
  const intptr_t h = Open(40, &error);
  ASSERT_NE(h, -1) << error;
  const auto band = Band(40, 8, 200, 40, 40);
  const BandInfo info = Info(40, 8);
  EXPECT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
  EXPECT_EQ(VLEndPage2(h), 0);
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  const auto items = SplitIntoItems(spool.job());
  ASSERT_TRUE(items.complete);
  EXPECT_EQ(ItemCodes(items).back(), kJobEnd);
}

TEST_F(SessionTest, WhiteOnlyPrintsTheImagesGrey) {
  settings.white = {1, 3, 0, 400, 0, 0, 1, 20, 0, 3};
  settings.separationMode = 2;
  // Each print runs on a new thread: error diffusion draws from a generator
  // kept per thread, which starts every thread in the same state.
  auto print = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> printed;
    std::thread([&] { printed = PrintOnThisThread(r, g, b); }).join();
    return printed;
  };
  const auto red = print(255, 0, 0);
  const auto grey = print(76, 76, 76);
  EXPECT_EQ(red, grey);
  EXPECT_NE(red, print(200, 200, 200));
}

std::vector<std::uint8_t> SessionTest::PrintOnThisThread(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  SpoolCapture capture;
  std::int32_t error = 0;
  const intptr_t h = OpenVLImgProcessParam2(&job, &settings, 24, capture.user(), SpoolCapture::callback(), &error);
  const auto band = Band(24, 6, r, g, b);
  const BandInfo info = Info(24, 6);
  EXPECT_EQ(VLImgProcess2(h, band.data(), &info, 0), 0);
  EXPECT_EQ(band[0], r) << "the caller's band stays as drawn";
  EXPECT_EQ(VLEndPage2(h), 0);
  EXPECT_EQ(CloseVLImgProcessParam2(h), 0);
  return capture.job();
}

}  // namespace
}  // namespace engine
