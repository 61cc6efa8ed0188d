// A small page printed through the engine in every layer configuration.
#include "engine_job_seeds.h"

#include "default_blocks.h"
#include "k315imgprcs2.h"
#include "page_printer.h"
#include "platform/modules/module_location.h"
#include "rgb_image.h"
#include "spool_capture.h"

namespace vlp_fuzz {
namespace {

// Blank rows, black, a colour ramp and the key colour: every layer gets dots.
engine::testing::RgbImage Page() {
  // Small enough that the ramp below stays within a byte: the largest values are 47 * 5 = 235 and
  // 39 * 6 = 234. A larger page would make the casts wrap.
  constexpr std::int32_t kWidth = 48, kHeight = 40;
  engine::testing::RgbImage image{kWidth, kHeight, {}};
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) {
      std::uint8_t rgb[3] = {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 6), 120};
      // The order of the tests decides the overlaps: the top four rows are white across the full
      // width, so the black band in columns 0 to 7 begins at row 4.
      if (y < 4) {
        rgb[0] = rgb[1] = rgb[2] = 255;
      } else if (x < 8) {
        rgb[0] = rgb[1] = rgb[2] = 0;
      } else if (x > 40 && y > 30) {
        // This block covers columns 41 to 47 and rows 31 to 39. Its colour must equal the
        // keyColorRgb of "white-key-colour", or that configuration would find no pixel of exactly
        // its key colour.
        rgb[0] = 10, rgb[1] = 200, rgb[2] = 30;
      }
      // Pixels are appended as three bytes each, left to right and top to bottom, which is why y
      // is the outer loop.
      image.pixels.insert(image.pixels.end(), rgb, rgb + 3);
    }
  return image;
}

using Configure = void (*)(ImgProcessJob&, ImgProcessSettings&);

// The name becomes part of the job's file name and is what `refused` reports, so it should be
// unique. `set` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Configuration {
  const char* name;
  Configure set;
};

// Shorthand for the white setting that most white configurations start from; those that need 1 or
// 3 call SetWhite themselves.
void White(ImgProcessSettings& s) { engine::testing::SetWhite(s, 2); }

// Every configuration but zlib rows, which the viewer refuses by design.
constexpr Configuration kConfigurations[] = {
    {"colour", [](ImgProcessJob&, ImgProcessSettings&) {}},
    {"colour-uncompressed", [](ImgProcessJob& j, ImgProcessSettings&) { j.compression = 0; }},
    {"colour-dither", [](ImgProcessJob&, ImgProcessSettings& s) { s.halftoneType = 0; }},
    {"colour-multi-pass", [](ImgProcessJob& j, ImgProcessSettings&) { j.multiPass = 1; }},
    {"colour-full-width", [](ImgProcessJob& j, ImgProcessSettings&) { j.headMoveMode = 0; }},
    {"colour-double-print", [](ImgProcessJob& j, ImgProcessSettings& s) { j.printMode = s.printMode = 1; }},
    {"colour-yellow-black", [](ImgProcessJob& j, ImgProcessSettings& s) { j.printMode = s.printMode = 2; }},
    {"colour-bidi-uni", [](ImgProcessJob& j, ImgProcessSettings&) { j.bidiShift = -3, j.uniDirectional = 1; }},
    {"colour-row-count-variant", [](ImgProcessJob& j, ImgProcessSettings&) { j.rowCountVariant = 1; }},
    {"colour-checksums", [](ImgProcessJob& j, ImgProcessSettings&) { j.debugCopy = 1; }},
    {"colour-450", [](ImgProcessJob&, ImgProcessSettings& s) { s.xResolutionIndex = 1, s.yResolutionIndex = 1; }},
    {"colour-300", [](ImgProcessJob&, ImgProcessSettings& s) { s.xResolutionIndex = 2, s.yResolutionIndex = 2; }},
    {"colour-1200x600", [](ImgProcessJob&, ImgProcessSettings& s) { s.xResolutionIndex = 3; }},
    {"colour-contrast-saturation", [](ImgProcessJob&, ImgProcessSettings& s) { s.improveLevel = 20, s.chromaLevel = 20; }},
    {"colour-letters-2", [](ImgProcessJob& j, ImgProcessSettings&) { j.jobLetterSet = 2; }},
    {"white", [](ImgProcessJob&, ImgProcessSettings& s) { White(s); }},
    {"white-no-black", [](ImgProcessJob&, ImgProcessSettings& s) { engine::testing::SetWhite(s, 1); }},
    {"white-only", [](ImgProcessJob&, ImgProcessSettings& s) { engine::testing::SetWhite(s, 3); }},
    {"white-only-letters-2", [](ImgProcessJob& j, ImgProcessSettings& s) {
       // The comma operator runs its left side first, so the white setup is finished before the
       // letter set is changed. The other entries that chain changes rely on the same order.
       engine::testing::SetWhite(s, 3), j.jobLetterSet = 2;
     }},
    {"white-uncompressed", [](ImgProcessJob& j, ImgProcessSettings& s) { White(s), j.compression = 0; }},
    {"white-multi-level", [](ImgProcessJob&, ImgProcessSettings& s) { White(s), s.white.whiteMultiLevel = 1; }},
    {"white-highlight-200", [](ImgProcessJob&, ImgProcessSettings& s) { White(s), s.white.highlightLevel = 200; }},
    {"white-highlight-400-letters-2", [](ImgProcessJob& j, ImgProcessSettings& s) {
       White(s), s.white.highlightLevel = 400, j.jobLetterSet = 2;
     }},
    {"white-highlight-checksums", [](ImgProcessJob& j, ImgProcessSettings& s) {
       White(s), s.white.highlightLevel = 300, j.debugCopy = 1;
     }},
    {"white-key-colour", [](ImgProcessJob&, ImgProcessSettings& s) {
       // Shifts bind tighter than the bitwise or, so this is 0x1EC80A with red 10 in the low byte,
       // green 200 and blue 30, the same colour as the block at the lower right of the page.
       White(s), s.keyColorOn = 1, s.keyColorRgb = 10 | 200 << 8 | 30 << 16;
     }},
    {"white-multi-pass-full-width", [](ImgProcessJob& j, ImgProcessSettings& s) {
       White(s), j.multiPass = 1, j.headMoveMode = 0;
     }},
    {"white-300", [](ImgProcessJob&, ImgProcessSettings& s) { White(s), s.xResolutionIndex = 2, s.yResolutionIndex = 2; }},
};

}  // namespace

// Prints one shared page once per configuration and returns the jobs in table order. `refused`
// must not be null; names are appended to it and earlier entries are kept.
std::vector<EngineJob> PrintEngineJobs(const std::string& dataFolder, std::vector<std::string>* refused) {
  // Has to come before the first print, because the engine looks for its data files in this
  // folder. The override is not undone on return.
  platform::OverrideModuleFolder("K315ImgPrcs.dll", dataFolder);
  const engine::testing::RgbImage page = Page();
  std::vector<EngineJob> jobs;
  for (const Configuration& c : kConfigurations) {
    // Job and settings start from the defaults on each pass, so a change made by one configuration
    // cannot leak into the next.
    ImgProcessJob job = engine::testing::DefaultJob();
    ImgProcessSettings settings = engine::testing::DefaultSettings();
    job.platenWidth = job.platenHeight = 100;  // one inch: small buffers, fast runs
    // Applied after the platen size is set, so a configuration could still choose its own size.
    c.set(job, settings);
    engine::testing::SpoolCapture spool;
    spool.setKeepCallData(false);
    // A refusal only records the name and moves on, so the remaining configurations still produce
    // their seeds. The result can thus hold fewer jobs than the table has rows, and a job's index
    // need not match its row.
    if (!engine::testing::PrintRgbPage(page, job, settings, 16, spool).ok()) {
      refused->push_back(c.name);
      continue;
    }
    // The configuration "white" gives "engine-white.vlp", for example, with the bytes the spool
    // captured.
    jobs.push_back({std::string("engine-") + c.name + ".vlp", spool.job()});
  }
  return jobs;
}

}  // namespace vlp_fuzz
