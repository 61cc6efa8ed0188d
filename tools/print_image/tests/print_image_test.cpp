// End to end: the sample photographs printed through the engine's entries in
// every layer configuration load in the checker, the densities it collects
// from the raster rows add up to the job's dot totals, and the jobs are the
// bytes they have always been, with one engine thread or several.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "default_blocks.h"
#include "page_printer.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "engine_threads.h"
#include "rgb_image.h"
#include "spool_capture.h"
#include "viewer/vlp_file.h"
#include "white_phase_counters.h"

namespace {

using engine::testing::PrintRgbPage;
using engine::testing::RgbImage;
using engine::testing::SpoolCapture;

struct Configuration {
  const char* name;
  void (*apply)(ImgProcessJob&, ImgProcessSettings&);
};

using engine::testing::SetWhite;

const Configuration kConfigurations[] = {
    {"colour_only", [](ImgProcessJob&, ImgProcessSettings&) {}},
    {"colour_only_raw_rows", [](ImgProcessJob& j, ImgProcessSettings&) { j.compression = 0; }},
    {"colour_only_300dpi", [](ImgProcessJob&, ImgProcessSettings& s) { s.xResolutionIndex = s.yResolutionIndex = 2; }},
    {"colour_only_450dpi_full_rows",
     [](ImgProcessJob& j, ImgProcessSettings& s) {
       s.xResolutionIndex = s.yResolutionIndex = 1;
       j.headMoveMode = 0;
     }},
    {"colour_only_multi_pass", [](ImgProcessJob& j, ImgProcessSettings&) { j.multiPass = 1; }},
    {"colour_only_dither", [](ImgProcessJob&, ImgProcessSettings& s) { s.halftoneType = 0; }},
    {"colour_only_contrast_saturation",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       s.improveLevel = 20;
       s.chromaLevel = 30;
     }},
    {"white", [](ImgProcessJob&, ImgProcessSettings& s) { SetWhite(s, 2); }},
    {"white_key_colour_black",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 2);
       s.keyColorOn = 1;
       s.keyColorRgb = 0x000000;
     }},
    {"white_without_black", [](ImgProcessJob&, ImgProcessSettings& s) { SetWhite(s, 1); }},
    {"white_with_highlight",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 2);
       s.white.highlightLevel = 300;
     }},
    {"white_multi_level",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 2);
       s.white.whiteMultiLevel = 1;
     }},
    {"white_only",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 3);
       s.white.chokeWidthX = s.white.chokeWidthY = 0;
     }},
    {"white_multi_pass_bidi",
     [](ImgProcessJob& j, ImgProcessSettings& s) {
       SetWhite(s, 2);
       j.multiPass = 1;
       j.bidiShift = 3;
     }},
};

struct Case {
  const char* image;
  const Configuration* configuration;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.image) + "_" + info.param.configuration->name;
}

class PrintImageTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<Case> {
 protected:
  PrintImageTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }

  // Prints the case's photograph as the plug-in would; the job's settings
  // in `settings`.
  std::vector<std::uint8_t> print(ImgProcessSettings& settings) {
    const Case c = GetParam();
    std::string error;
    const auto image = engine::testing::ReadRgbImage(std::string(PX_SAMPLE_IMAGES) + c.image + ".png", &error);
    EXPECT_TRUE(image) << error;
    if (!image) return {};

    ImgProcessJob job = engine::testing::DefaultJob();
    std::strcpy(job.documentName, c.image);
    settings = engine::testing::DefaultSettings();
    c.configuration->apply(job, settings);

    SpoolCapture spool;
    spool.setKeepCallData(false);
    const auto result = PrintRgbPage(*image, job, settings, 48, spool);
    EXPECT_TRUE(result.ok()) << result.open << " " << result.band << " " << result.endPage << " " << result.close;
    return spool.job();
  }
};

TEST_P(PrintImageTest, LoadsInTheCheckerWithMatchingTotals) {
  ImgProcessSettings settings{};
  const std::vector<std::uint8_t> job = print(settings);
  ASSERT_FALSE(job.empty());
  ASSERT_FALSE(HasFailure());
  const std::string path = "C:\\job.vlp";
  ASSERT_TRUE(platform::WriteWholeFile(path, job));

  // Load once per white layer or bit-plane the checker can show.
  const bool white = settings.white.whiteOn != 0;
  const bool multiLevel = white && settings.white.whiteMultiLevel && !settings.white.highlightLevel;
  const bool highlight = white && settings.white.highlightLevel != 0;
  std::uint64_t whiteSum = 0, colorSum = 0;
  std::uint32_t colorTotal = 0, whiteTotal = 0;
  const int views = multiLevel ? 4 : highlight ? 2 : 1;
  for (int view = 0; view < views; ++view) {
    viewer::CVlpFile file(path);
    file.SetShowHighlight(highlight && view == 1);
    std::uint32_t background = 0;
    std::string text;
    ASSERT_EQ(file.LoadFile(&text, multiLevel ? view : 0, &background, 1, 0), 0) << text;
    colorTotal = file.fields().colorDotTotal;
    whiteTotal = file.fields().whiteDotTotal;
    colorSum = viewer::DensitySum(file, viewer::kPlaneC) + viewer::DensitySum(file, viewer::kPlaneM) + viewer::DensitySum(file, viewer::kPlaneY) +
               viewer::DensitySum(file, viewer::kPlaneK);
    whiteSum += viewer::DensitySum(file, viewer::kPlaneWhite);
  }
  EXPECT_GT(colorTotal + whiteTotal, 0u);
  EXPECT_EQ(colorSum, colorTotal);
  // The white record carries four values: the bit-plane totals with
  // multi-level white, else the layer's total four times (white plus
  // highlight with a highlight layer).
  EXPECT_EQ(multiLevel ? whiteSum : 4 * whiteSum, whiteTotal);
  if (!white) {
    EXPECT_EQ(whiteTotal, 0u);
  }
}

// FNV-1a, 64 bits: enough to tell any change of a job's bytes.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3u;
  return h;
}

// The digests of the jobs as the engine has always written them, taken at
// the fixture's clock (the job start and the driver settings carry the time).
const std::map<std::string, std::uint64_t> kJobDigests = {
    {"astronaut_colour_only", 0x13919b869f263b68u},
    {"astronaut_colour_only_300dpi", 0x425f98e78f2054d9u},
    {"astronaut_colour_only_450dpi_full_rows", 0x565f16e398007185u},
    {"astronaut_colour_only_contrast_saturation", 0x671c009b889f1e52u},
    {"astronaut_colour_only_dither", 0x13919b869f263b68u},
    {"astronaut_colour_only_multi_pass", 0x93a0d739393c977cu},
    {"astronaut_colour_only_raw_rows", 0x630442f7f5ab5b4eu},
    {"astronaut_white", 0xd8aa0e481b5439cdu},
    {"astronaut_white_key_colour_black", 0x7dec6bf0e73247e8u},
    {"astronaut_white_multi_level", 0xb7a85c2316a38390u},
    {"astronaut_white_multi_pass_bidi", 0xa0a46191e36490cau},
    {"astronaut_white_only", 0x64e1a444162ff9e9u},
    {"astronaut_white_with_highlight", 0xe8dafa66ea120be4u},
    {"astronaut_white_without_black", 0xe4638bc99697a784u},
    {"chelsea_colour_only", 0xeb44e6a9efc2ce90u},
    {"chelsea_colour_only_300dpi", 0xeb330a8d7ece86feu},
    {"chelsea_colour_only_450dpi_full_rows", 0x847a2966034b3267u},
    {"chelsea_colour_only_contrast_saturation", 0x4611eb02d7d73b37u},
    {"chelsea_colour_only_dither", 0xeb44e6a9efc2ce90u},
    {"chelsea_colour_only_multi_pass", 0xb285deebf00acafcu},
    {"chelsea_colour_only_raw_rows", 0xe3c6ae6887581854u},
    {"chelsea_white", 0x7ed4e5d9d4949e2u},
    {"chelsea_white_key_colour_black", 0x6ebaa554be897707u},
    {"chelsea_white_multi_level", 0x73f61ecbc15b2efcu},
    {"chelsea_white_multi_pass_bidi", 0x128f2f2cc18554e6u},
    {"chelsea_white_only", 0x5393e66de8491359u},
    {"chelsea_white_with_highlight", 0x60694f81064299f3u},
    {"chelsea_white_without_black", 0x7af310b40050dea0u},
    {"coffee_colour_only", 0x570515184c235a07u},
    {"coffee_colour_only_300dpi", 0xa7e2393205527bdu},
    {"coffee_colour_only_450dpi_full_rows", 0x218d38c7924a32e3u},
    {"coffee_colour_only_contrast_saturation", 0xa8c3668ab6433b7u},
    {"coffee_colour_only_dither", 0x570515184c235a07u},
    {"coffee_colour_only_multi_pass", 0x1c8f7bc6a30eb5e4u},
    {"coffee_colour_only_raw_rows", 0xcf33980769c4ac94u},
    {"coffee_white", 0xebbc43f999bca38au},
    {"coffee_white_key_colour_black", 0xc6d6dda49ccde5f4u},
    {"coffee_white_multi_level", 0x5d4882ea1b6223f0u},
    {"coffee_white_multi_pass_bidi", 0xdef6720d8c592efbu},
    {"coffee_white_only", 0x7cb0aebc0f0b8039u},
    {"coffee_white_with_highlight", 0xa06193820e333c9du},
    {"coffee_white_without_black", 0x24d577198461112au},
};

// Error diffusion draws from a generator per thread and five-level white
// steps process-wide phase counters: a job is printed as by a freshly
// loaded engine, on a new thread with every counter brought to phase 0.
std::vector<std::uint8_t> PrintAsFreshEngine(const std::function<std::vector<std::uint8_t>()>& print) {
  for (int c = 0; c < 6; ++c) {
    const auto counter = static_cast<engine::PhaseCounter>(c);
    (void)engine::ReservePhases(counter, (4 - engine::PhaseCounterSteps(counter) % 4) % 4);
  }
  std::vector<std::uint8_t> job;
  std::thread([&] { job = print(); }).join();
  return job;
}

// The engine's thread count for one scope.
class EngineThreads {
 public:
  explicit EngineThreads(int threads) {
    if (const char* old = std::getenv(engine::kEngineThreadsVariable)) old_ = old, hadOld_ = true;
    setenv(engine::kEngineThreadsVariable, std::to_string(threads).c_str(), 1);
  }
  ~EngineThreads() {
    if (hadOld_)
      setenv(engine::kEngineThreadsVariable, old_.c_str(), 1);
    else
      unsetenv(engine::kEngineThreadsVariable);
  }
  EngineThreads(const EngineThreads&) = delete;
  EngineThreads& operator=(const EngineThreads&) = delete;

 private:
  std::string old_;
  bool hadOld_ = false;
};

TEST_P(PrintImageTest, BytesMatchTheStoredDigest) {
  clock().SetUnixSeconds(1700000000);
  ImgProcessSettings settings{};
  const std::vector<std::uint8_t> job = PrintAsFreshEngine([&] { return print(settings); });
  ASSERT_FALSE(job.empty());
  const std::string name = std::string(GetParam().image) + "_" + GetParam().configuration->name;
  const auto stored = kJobDigests.find(name);
  ASSERT_NE(stored, kJobDigests.end()) << "{\"" << name << "\", 0x" << std::hex << Digest(job) << "u},";
  EXPECT_EQ(Digest(job), stored->second) << name << ": " << job.size() << " bytes";
}

// Rows go through the colour stage side by side and the planes through
// error diffusion side by side: the job is the same with any thread count.
TEST_P(PrintImageTest, SameJobWithOneAndSeveralThreads) {
  clock().SetUnixSeconds(1700000000);
  ImgProcessSettings settings{};
  std::vector<std::uint8_t> single;
  {
    EngineThreads threads(1);
    single = PrintAsFreshEngine([&] { return print(settings); });
  }
  ASSERT_FALSE(single.empty());
  for (const int count : {2, 3, 8}) {
    EngineThreads threads(count);
    const std::vector<std::uint8_t> job = PrintAsFreshEngine([&] { return print(settings); });
    EXPECT_TRUE(job == single) << count << " threads: " << job.size() << " bytes against " << single.size();
  }
}

// A job whose output fails part-way through the page, then a whole job on
// the same thread: with any thread count the failed job makes the calls one
// thread makes, and the next job is the same bytes, so the failure left the
// thread's generator and the five-level white's phase counters where one
// thread leaves them (rows halftoned ahead of the failing one are taken back).
class FailedJobTest : public platform::testing::PlatformTest {
 protected:
  FailedJobTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }

  static constexpr std::size_t kNoFailure = ~std::size_t{0};
  struct Sequence {
    std::vector<engine::testing::CallbackCall> failedCalls;
    std::vector<std::uint8_t> nextJob;
  };

  // On a fresh engine thread: the job failing at output call `failAt`, then
  // the same job whole.
  Sequence printBoth(const Configuration& configuration, std::size_t failAt) {
    std::string error;
    const auto image = engine::testing::ReadRgbImage(std::string(PX_SAMPLE_IMAGES) + "astronaut.png", &error);
    EXPECT_TRUE(image) << error;
    if (!image) return {};
    ImgProcessJob job = engine::testing::DefaultJob();
    ImgProcessSettings settings = engine::testing::DefaultSettings();
    configuration.apply(job, settings);
    Sequence sequence;
    std::vector<std::uint8_t> unused = PrintAsFreshEngine([&] {
      SpoolCapture failing;
      failing.failWhen([failAt](std::size_t call, const engine::testing::CallbackCall&) { return call == failAt; });
      const auto failed = PrintRgbPage(*image, job, settings, 48, failing);
      if (failAt != kNoFailure) {
        EXPECT_LT(failed.band, 0) << "the output fails inside a band";
      }
      sequence.failedCalls = failing.calls();
      SpoolCapture whole;
      whole.setKeepCallData(false);
      EXPECT_TRUE(PrintRgbPage(*image, job, settings, 48, whole).ok());
      return whole.job();
    });
    sequence.nextJob = std::move(unused);
    return sequence;
  }
};

TEST_F(FailedJobTest, NextJobOnTheThreadIsAsWithOneThread) {
  clock().SetUnixSeconds(1700000000);
  for (const Configuration& configuration : kConfigurations) {
    const std::string name = configuration.name;
    if (name != "white_multi_level" && name != "white_with_highlight" && name != "colour_only") continue;
    // The calls of a whole job, to fail an eighth and a fifth of the way, in
    // the bands (the page end makes the last ones).
    std::size_t calls = 0;
    {
      EngineThreads threads(1);
      calls = printBoth(configuration, kNoFailure).failedCalls.size();
    }
    for (const std::size_t failAt : {calls / 8, calls / 5}) {
      Sequence single;
      {
        EngineThreads threads(1);
        single = printBoth(configuration, failAt);
      }
      ASSERT_FALSE(single.nextJob.empty());
      for (const int count : {2, 8}) {
        EngineThreads threads(count);
        const Sequence several = printBoth(configuration, failAt);
        ASSERT_EQ(several.failedCalls.size(), single.failedCalls.size()) << name << " " << count << " threads";
        for (std::size_t i = 0; i < single.failedCalls.size(); ++i)
          EXPECT_TRUE(several.failedCalls[i].data == single.failedCalls[i].data &&
                      several.failedCalls[i].stream == single.failedCalls[i].stream)
              << name << " " << count << " threads, call " << i;
        EXPECT_TRUE(several.nextJob == single.nextJob) << name << " failing at " << failAt << ", " << count << " threads";
      }
    }
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const char* image : {"astronaut", "chelsea", "coffee"})
    for (const Configuration& configuration : kConfigurations) cases.push_back({image, &configuration});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleImages, PrintImageTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
