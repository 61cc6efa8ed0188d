// Speed of the preview's per-pixel conversion on a full 14 x 16 inch
// platen at 600 dpi (1060 x 1200 preview pixels), in each variant, with
// densities spread over the whole range as a photograph gives them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "viewer/density_to_rgb.h"

namespace {

constexpr std::size_t kPixels = 1060 * 1200;

void ConvertPreview(benchmark::State& state) {
  const auto variant = static_cast<viewer::PreviewVariant>(state.range(0));
  std::mt19937 random(315);
  std::vector<std::uint8_t> cmyk(4 * kPixels), white(kPixels), bgr(3 * kPixels);
  for (auto& v : cmyk) v = static_cast<std::uint8_t>(random() % 65);
  for (auto& v : white) v = static_cast<std::uint8_t>(random() % 65);
  for (auto _ : state) {
    viewer::ConvertDensityToRgb(variant, cmyk, white, bgr, kPixels, 0, 0x203040);
    benchmark::DoNotOptimize(bgr.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixels));
}

}  // namespace

BENCHMARK(ConvertPreview)->DenseRange(0, 4)->ArgName("variant")->Unit(benchmark::kMillisecond);
