// Pixels per second of the colour stage's row kernels, each vector kernel
// beside the reference loop it replaced, on a page-wide row (14 inches at
// 600 dpi) of photo-like values: the calibration of a plane through a curve
// expanded from its knots (as the ink curves are) and through one that is
// not (looked up entry by entry), the ink limit (plain and weighted rule),
// the pure-white rule (a quarter of the pixels pure white), the runs of
// equal pixels (a row scaled up 16 times, and a detailed row, where the
// scan gives up) and the spread of five planes' values over those runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "calibration_table.h"
#include "ink_limit_kernels.h"
#include "pixel_runs.h"
#include "pure_white_kernels.h"

namespace {

constexpr int kRowWidth = 8400;

// Smooth values with grain, 0..top.
std::vector<std::uint16_t> SmoothRow(int top, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint16_t> row(kRowWidth);
  for (int x = 0; x < kRowWidth; ++x)
    row[static_cast<std::size_t>(x)] =
        static_cast<std::uint16_t>(std::min<int>(top, (x * 7 + static_cast<int>(seed) * 1000) % (top + 1) +
                                                          static_cast<int>(random() % 64)));
  return row;
}

// A curve expanded from its 256 knots that turns 0..4080 round (so that the
// row is calibrated again and again in place, its values spread as they
// were); with `knotted` false one entry is nudged, so the curve has none.
void RunCalibration(benchmark::State& state, bool knotted, bool reference) {
  std::array<std::uint16_t, 256> knots{};
  for (std::size_t j = 0; j < knots.size(); ++j) knots[j] = static_cast<std::uint16_t>(4080 - 16 * j);
  engine::CalibrationCurve curve{};
  engine::ExpandCurve16(knots, curve);
  if (!knotted) curve[1] = static_cast<std::uint16_t>(curve[1] + 1);
  const auto found = engine::FindCurveKnots(curve.data());
  if (found.has_value() != knotted) {
    state.SkipWithError("the curve's knots were not found as expected");
    return;
  }
  std::vector<std::uint16_t> plane = SmoothRow(4080, 7);
  for (auto _ : state) {
    if (reference)
      engine::CalibratePlaneReference(curve.data(), plane.data(), kRowWidth);
    else
      engine::CalibratePlaneVector(curve.data(), found ? &*found : nullptr, plane.data(), kRowWidth);
    benchmark::DoNotOptimize(plane.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_CalibrationKnotsVector(benchmark::State& state) { RunCalibration(state, true, false); }
void BM_CalibrationKnotsReference(benchmark::State& state) { RunCalibration(state, true, true); }
void BM_CalibrationNoKnotsVector(benchmark::State& state) { RunCalibration(state, false, false); }

using Limit = void (*)(std::int32_t, float, std::uint16_t*, std::uint16_t*, std::uint16_t*, std::uint16_t*,
                       std::int32_t);

// 250 % of one full ink, so that dark pixels are limited.
void RunInkLimit(benchmark::State& state, Limit kernel, float factor) {
  const std::vector<std::vector<std::uint16_t>> input = {SmoothRow(65280, 2), SmoothRow(65280, 3),
                                                         SmoothRow(65280, 4), SmoothRow(65280, 5)};
  auto planes = input;
  for (auto _ : state) {
    state.PauseTiming();
    planes = input;
    state.ResumeTiming();
    kernel(250 * 65280 / 100, factor, planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(),
           kRowWidth);
    benchmark::DoNotOptimize(planes[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_InkLimitPlainVector(benchmark::State& state) { RunInkLimit(state, engine::LimitInkVector, 1.0f); }
void BM_InkLimitPlainReference(benchmark::State& state) { RunInkLimit(state, engine::LimitInkReference, 1.0f); }
void BM_InkLimitWeightedVector(benchmark::State& state) { RunInkLimit(state, engine::LimitInkVector, 2.0f); }
void BM_InkLimitWeightedReference(benchmark::State& state) { RunInkLimit(state, engine::LimitInkReference, 2.0f); }

using PureWhite = void (*)(const std::uint8_t*, std::uint16_t*, std::int32_t, bool);

void RunPureWhite(benchmark::State& state, PureWhite kernel) {
  std::mt19937 random(6);
  std::vector<std::uint8_t> rgb(kRowWidth * 3);
  for (int x = 0; x < kRowWidth; ++x)
    for (int ch = 0; ch < 3; ++ch)
      rgb[static_cast<std::size_t>(x * 3 + ch)] = (x / 64) % 4 == 0 ? 255 : static_cast<std::uint8_t>(random());
  std::vector<std::uint16_t> white(kRowWidth, 2000);
  for (auto _ : state) {
    kernel(rgb.data(), white.data(), kRowWidth, false);
    benchmark::DoNotOptimize(white.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_PureWhiteVector(benchmark::State& state) { RunPureWhite(state, engine::PureWhiteVector); }
void BM_PureWhiteReference(benchmark::State& state) { RunPureWhite(state, engine::PureWhiteReference); }

// A row of random pixels, each repeated `scale` times.
std::vector<std::uint8_t> ScaledRow(int scale) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> rgb(kRowWidth * 3);
  for (int x = 0; x < kRowWidth; x += scale) {
    const std::uint32_t pixel = random();
    for (int i = x; i < x + scale && i < kRowWidth; ++i)
      for (int ch = 0; ch < 3; ++ch) rgb[static_cast<std::size_t>(i * 3 + ch)] = static_cast<std::uint8_t>(pixel >> (8 * ch));
  }
  return rgb;
}

void BM_PixelRunsScaledUp(benchmark::State& state) {
  const auto rgb = ScaledRow(16);
  engine::PixelRuns runs;
  for (auto _ : state) {
    if (!engine::FindPixelRuns(rgb.data(), kRowWidth, kRowWidth / 2, runs)) state.SkipWithError("gave up");
    benchmark::DoNotOptimize(runs.count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_PixelRunsScaledUpReference(benchmark::State& state) {
  const auto rgb = ScaledRow(16);
  engine::PixelRuns runs;
  for (auto _ : state) {
    engine::FindPixelRunsReference(rgb.data(), kRowWidth, runs);
    benchmark::DoNotOptimize(runs.count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
// What a detailed row costs before the scan gives up.
void BM_PixelRunsDetailedGivesUp(benchmark::State& state) {
  const auto rgb = ScaledRow(1);
  engine::PixelRuns runs;
  for (auto _ : state) benchmark::DoNotOptimize(engine::FindPixelRuns(rgb.data(), kRowWidth, kRowWidth / 2, runs));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_SpreadRunsFivePlanes(benchmark::State& state) {
  const auto rgb = ScaledRow(16);
  engine::PixelRuns runs;
  if (!engine::FindPixelRuns(rgb.data(), kRowWidth, kRowWidth / 2, runs)) state.SkipWithError("gave up");
  std::vector<std::uint16_t> values(static_cast<std::size_t>(runs.count) * 5, 1234);
  std::vector<std::uint16_t> planes((kRowWidth + engine::kRunSpreadSlack) * 5);
  for (auto _ : state) {
    for (std::size_t p = 0; p < 5; ++p)
      engine::SpreadRuns(runs, values.data() + p * static_cast<std::size_t>(runs.count),
                         planes.data() + p * (kRowWidth + engine::kRunSpreadSlack));
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}

BENCHMARK(BM_CalibrationKnotsVector);
BENCHMARK(BM_CalibrationKnotsReference);
BENCHMARK(BM_CalibrationNoKnotsVector);
BENCHMARK(BM_InkLimitPlainVector);
BENCHMARK(BM_InkLimitPlainReference);
BENCHMARK(BM_InkLimitWeightedVector);
BENCHMARK(BM_InkLimitWeightedReference);
BENCHMARK(BM_PureWhiteVector);
BENCHMARK(BM_PureWhiteReference);
BENCHMARK(BM_PixelRunsScaledUp);
BENCHMARK(BM_PixelRunsScaledUpReference);
BENCHMARK(BM_PixelRunsDetailedGivesUp);
BENCHMARK(BM_SpreadRunsFivePlanes);

}  // namespace
