// Pixels per second of the per-line kernels of the side files (layer mask,
// transparency scaling) and of the separation, on an 8400-pixel line.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "layer_mask_kernels.h"
#include "separation_table.h"
#include "transparency_kernels.h"

namespace {

// Times three kernels on one line of five 16-bit planes: masking by bits, scaling inks by a grey
// line, and separating RGB samples into planes. Inputs are synthetic, repeat from fixed seeds and
// are built before the timed loop. Throughput counts pixels, not samples or bytes.
constexpr int kWidth = 8400;  // 14 inches at 600 dpi

// Runs of similar values, as in photographs, with some noise.
std::vector<std::uint8_t> PhotoLikeBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> out(n);
  int value = 128;
  for (std::size_t i = 0; i < n; ++i) {
    // A new level is drawn with chance 1 in 64, so one lasts about 64 samples on average.
    if (random() % 64 == 0) value = static_cast<int>(random() % 256);
    // The noise is -4 to 4; without the clamp, 255 + 4 = 259 would wrap to 3 in the cast.
    out[i] = static_cast<std::uint8_t>(std::clamp(value + static_cast<int>(random() % 9) - 4, 0, 255));
  }
  return out;
}

// The pointers in plane aim into this object's own store, so a default copy would still point at
// the original's samples. Plane 4 starts at sample 4 * 8400 = 33600.
struct Planes {
  std::vector<std::uint16_t> store = std::vector<std::uint16_t>(5 * kWidth, 30000);
  std::array<std::uint16_t*, 5> plane{};
  Planes() {
    for (int p = 0; p < 5; ++p) plane[p] = store.data() + p * kWidth;
  }
};

void BM_ApplyMaskBits(benchmark::State& state) {
  // One bit per pixel: 8400 / 8 = 1050 bytes.
  const auto mask = PhotoLikeBytes(kWidth / 8, 1);
  Planes planes;
  for (auto _ : state) {
    engine::ApplyMaskBits(planes.plane, kWidth, mask);
    benchmark::DoNotOptimize(planes.store.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_ApplyMaskBits);

void BM_ScaleInksByGrey(benchmark::State& state) {
  const auto grey = PhotoLikeBytes(kWidth, 2);
  Planes planes;
  for (auto _ : state) {
    engine::ScaleInksByGrey(std::span(planes.plane.data(), 4), planes.plane[4], grey.data(), kWidth);
    benchmark::DoNotOptimize(planes.store.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_ScaleInksByGrey);

void BM_SeparateLine(benchmark::State& state) {
  engine::SeparationTable table;
  table.mode = static_cast<std::int32_t>(state.range(0));
  for (int i = 0; i <= engine::kSeparationTop; ++i) {
    table.grayC[i] = table.grayM[i] = table.grayY[i] = static_cast<std::uint16_t>(4 * i);
    // Grows with the square of i: at i = 100 this is 10000 / 255 = 39, while the other three
    // curves hold 400.
    table.grayK[i] = static_cast<std::uint16_t>(i * i / 255);
  }
  engine::ExpandCurve4(engine::kSeparationBlendSource, table.blend);
  const auto bytes = PhotoLikeBytes(3 * kWidth, 3);
  std::vector<std::uint16_t> rgb(bytes.begin(), bytes.end());
  // Spreads the byte values 0..255 over 0..1020 in steps of 4.
  for (auto& v : rgb) v = static_cast<std::uint16_t>(v * 4);
  Planes planes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SeparateLine(&table, rgb.data(), planes.plane, kWidth, 0));
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_SeparateLine)->Arg(0)->Arg(2)->Arg(4);

}  // namespace
