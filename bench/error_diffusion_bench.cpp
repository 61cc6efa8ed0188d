// Error diffusion speed in plane-pixels per second, for a page line of
// 14 inches at 600 dpi (plus the line margins) with mixed content (smooth
// gradients, areas without ink and areas of full ink) or a photograph's
// content (ink below full ink everywhere, as in most of a photograph),
// alone or between margins without ink (a quarter of the line each side).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "diffusion_line.h"
#include "diffusion_lone.h"
#include "error_diffusion.h"

namespace {

constexpr int kWidth = 14 * 600 + 64;
constexpr int kLines = 64;

enum class Content { kMixed, kPhoto, kPhotoInMargins };

// kLines input lines of 5 planes; each plane a different gradient, with a
// quarter of the line blank and an eighth solid when mixed.
std::unique_ptr<engine::PlaneBuffer> Page(Content content) {
  const bool photo = content != Content::kMixed;
  auto page = engine::CreatePlaneBuffer(kLines, kWidth, 5, true);
  for (int line = 0; line < kLines; ++line)
    for (int p = 0; p < 5; ++p) {
      std::uint16_t* samples = page->row(line).widePlane(p);
      for (int x = 0; x < kWidth; ++x) {
        const int band = (x + 977 * p + 131 * line) % kWidth;
        std::uint32_t value = static_cast<std::uint32_t>((band * 61 + line * 97) % 65281);
        if (photo) value = 1 + value % 65279;
        if (content == Content::kPhotoInMargins && (x < kWidth / 4 || x >= kWidth - kWidth / 4)) value = 0;
        if (!photo && band < kWidth / 4) value = 0;
        if (!photo && band >= kWidth / 4 && band < kWidth / 4 + kWidth / 8) value = 65280;
        samples[x] = static_cast<std::uint16_t>(value);
      }
    }
  return page;
}

enum class White { kNone, kOneBit, kHighlight, kMultiLevel };

// `grouped`: the colour planes side by side, as a session with one or two
// threads diffuses them.
void DiffuseLines(benchmark::State& state, White white, bool grouped, Content content = Content::kMixed) {
  auto page = Page(content);
  auto output = engine::CreatePlaneBuffer(1, (kWidth + 7) / 8, 8, false);
  auto diffuser = engine::CreateErrorDiffuser(kWidth, 5, grouped);
  int line = 0;
  for (auto _ : state) {
    const engine::PlaneRow& input = page->row(line);
    switch (white) {
      case White::kNone:
        engine::DiffuseColorPlanes(*diffuser, input, output->row(0), kWidth);
        break;
      case White::kOneBit:
        engine::DiffusePlanes(*diffuser, input, output->row(0), kWidth);
        break;
      case White::kHighlight:
        engine::DiffuseColorPlanes(*diffuser, input, output->row(0), kWidth);
        engine::DiffuseWhiteHighlight(*diffuser, input, output->row(0), kWidth);
        break;
      case White::kMultiLevel:
        engine::DiffuseColorPlanes(*diffuser, input, output->row(0), kWidth);
        engine::DiffuseWhiteMultiLevel(*diffuser, input, output->row(0), kWidth);
        break;
    }
    benchmark::DoNotOptimize(output->row(0).bytePlane(0));
    line = (line + 1) % kLines;
  }
  state.SetItemsProcessed(state.iterations() * kWidth * (white == White::kNone ? 4 : 5));
  // Seconds for the 9600 rows of a 16 inch page.
  state.counters["page_s"] =
      benchmark::Counter(1.0 / 9600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DiffuseColourPlanes(benchmark::State& state) { DiffuseLines(state, White::kNone, false); }
void BM_DiffuseColourGroup(benchmark::State& state) { DiffuseLines(state, White::kNone, true); }
void BM_DiffuseColourPlanesPhoto(benchmark::State& state) { DiffuseLines(state, White::kNone, false, Content::kPhoto); }
void BM_DiffuseColourGroupPhoto(benchmark::State& state) { DiffuseLines(state, White::kNone, true, Content::kPhoto); }
void BM_DiffuseColourPlanesMargins(benchmark::State& state) {
  DiffuseLines(state, White::kNone, false, Content::kPhotoInMargins);
}
void BM_DiffuseColourGroupMargins(benchmark::State& state) {
  DiffuseLines(state, White::kNone, true, Content::kPhotoInMargins);
}
void BM_DiffuseFivePlanes(benchmark::State& state) { DiffuseLines(state, White::kOneBit, false); }
void BM_DiffuseFivePlanesGrouped(benchmark::State& state) { DiffuseLines(state, White::kOneBit, true); }
void BM_DiffuseColourAndHighlightWhite(benchmark::State& state) { DiffuseLines(state, White::kHighlight, false); }
void BM_DiffuseColourAndFiveLevelWhite(benchmark::State& state) { DiffuseLines(state, White::kMultiLevel, false); }

// One plane alone (the white, or a colour plane on a thread of its own):
// the lone vector loop against the plain loop, one bit or three levels.
enum class Lone { kPlainOneBit, kVectorOneBit, kPlainThree, kVectorThree };
void DiffuseLonePlane(benchmark::State& state, Lone loop, Content content) {
  auto page = Page(content);
  auto output = engine::CreatePlaneBuffer(1, (kWidth + 7) / 8, 2, false);
  auto diffuser = engine::CreateErrorDiffuser(kWidth, 1);
  engine::DiffusionState& plane = diffuser->states[0];
  std::uint8_t* first = output->row(0).bytePlane(0);
  std::uint8_t* second = output->row(0).bytePlane(1);
  int line = 0;
  for (auto _ : state) {
    const std::uint16_t* in = page->row(line).widePlane(4);
    const std::int32_t start = (line * 977) & 4095;
    switch (loop) {
      case Lone::kPlainOneBit: engine::DiffuseOneBitLine(plane, in, first, kWidth, start); break;
      case Lone::kVectorOneBit: engine::DiffuseOneBitLoneLine(plane, in, first, kWidth, start); break;
      case Lone::kPlainThree: engine::DiffuseThreeLevelLine(plane, in, first, second, kWidth, start); break;
      case Lone::kVectorThree: engine::DiffuseThreeLevelLoneLine(plane, in, first, second, kWidth, start); break;
    }
    benchmark::DoNotOptimize(first);
    line = (line + 1) % kLines;
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
  state.counters["page_s"] =
      benchmark::Counter(1.0 / 9600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_LonePlanePlainPhoto(benchmark::State& state) { DiffuseLonePlane(state, Lone::kPlainOneBit, Content::kPhoto); }
void BM_LonePlaneVectorPhoto(benchmark::State& state) { DiffuseLonePlane(state, Lone::kVectorOneBit, Content::kPhoto); }
void BM_LonePlanePlainMixed(benchmark::State& state) { DiffuseLonePlane(state, Lone::kPlainOneBit, Content::kMixed); }
void BM_LonePlaneVectorMixed(benchmark::State& state) { DiffuseLonePlane(state, Lone::kVectorOneBit, Content::kMixed); }
void BM_LoneThreeLevelPlainPhoto(benchmark::State& state) { DiffuseLonePlane(state, Lone::kPlainThree, Content::kPhoto); }
void BM_LoneThreeLevelVectorPhoto(benchmark::State& state) { DiffuseLonePlane(state, Lone::kVectorThree, Content::kPhoto); }
BENCHMARK(BM_LonePlanePlainPhoto);
BENCHMARK(BM_LonePlaneVectorPhoto);
BENCHMARK(BM_LonePlanePlainMixed);
BENCHMARK(BM_LonePlaneVectorMixed);
BENCHMARK(BM_LoneThreeLevelPlainPhoto);
BENCHMARK(BM_LoneThreeLevelVectorPhoto);

BENCHMARK(BM_DiffuseColourPlanes);
BENCHMARK(BM_DiffuseColourGroup);
BENCHMARK(BM_DiffuseColourPlanesPhoto);
BENCHMARK(BM_DiffuseColourGroupPhoto);
BENCHMARK(BM_DiffuseColourPlanesMargins);
BENCHMARK(BM_DiffuseColourGroupMargins);
BENCHMARK(BM_DiffuseFivePlanes);
BENCHMARK(BM_DiffuseFivePlanesGrouped);
BENCHMARK(BM_DiffuseColourAndHighlightWhite);
BENCHMARK(BM_DiffuseColourAndFiveLevelWhite);

}  // namespace
