// Pixels per second of the white-plane rules: the key-colour rule and the
// white adjustment table on photo-like rows of a 14-inch page at 600 dpi.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "key_color_rule.h"
#include "plane_buffer.h"
#include "white_adjust_table.h"

namespace {

// Times two per-row routines on the same synthetic RGB row, one benchmark each. Buffers, tables
// and rules are built before the timed loop, so their setup is not measured. Each pass first
// restores the plane or white values it works on, and that refill is part of the measured time.
constexpr std::int32_t kWidth = 8400;

// Smooth gradients with some noise, as a photo gives them.
std::vector<std::uint8_t> PhotoRow() {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * 3);
  std::uint32_t noise = 12345;
  for (std::int32_t x = 0; x < kWidth; ++x) {
    // A fixed seed and wrapping 32-bit arithmetic give the same row on every run, which keeps
    // results comparable.
    noise = noise * 1103515245u + 12345u;
    const auto n = static_cast<std::int32_t>((noise >> 16) & 7);
    // The ramp reaches 8399 / 33 = 254 at the right edge, so noise of 2 or more wraps there: 254 +
    // 7 = 261 becomes 5.
    rgb[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x / 33 + n) & 255);
    rgb[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>((x / 50 + 80 + n) & 255);
    rgb[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>((200 - x / 47 + n) & 255);
  }
  return rgb;
}

void BM_KeyColorRule(benchmark::State& state) {
  const std::vector<std::uint8_t> rgb = PhotoRow();
  auto buffer = engine::CreatePlaneBuffer(1, kWidth, 5, true);
  std::vector<std::uint16_t> curve(4081);
  // The last entry is 16 * 4080 = 65280, which still fits 16 bits.
  for (std::size_t v = 0; v < curve.size(); ++v) curve[v] = static_cast<std::uint16_t>(16 * v);
  auto rule = engine::CreateKeyColorRule(
      {.keyOn = true, .keyRgb = 0x00508060, .radius = 40, .start = 0, .width = kWidth, .whiteInkMode = 2});
  engine::SetKeyWhiteCurve(*rule, curve);
  const engine::InkPlanes planes = engine::InkPlanesOf(buffer->row(0), true);
  for (auto _ : state) {
    for (std::int32_t p = 0; p < 5; ++p) std::fill_n(buffer->row(0).widePlane(p), kWidth, std::uint16_t{2000});
    if (engine::SetKeyColorLine(rule.get(), rgb) != 0) {
      state.SkipWithError("the row was refused");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(engine::ApplyKeyColorRule(rule.get(), planes, kWidth));
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_KeyColorRule);

void BM_AdjustWhiteLine(benchmark::State& state) {
  const std::vector<std::uint8_t> rgb = PhotoRow();
  std::vector<std::uint16_t> white(kWidth, 40000);
  engine::WhiteAdjustPercents t{};
  // Row 2, entry 3 gets 60 + 30 + 2 = 92, so rows and entries differ.
  for (std::size_t k = 0; k < t.size(); ++k)
    for (std::size_t i = 0; i < t[k].size(); ++i) t[k][i] = static_cast<std::uint8_t>(60 + 10 * i + k);
  auto table = engine::MakeWhiteAdjustTable(t, kWidth, 0, 400);
  for (auto _ : state) {
    std::fill(white.begin(), white.end(), std::uint16_t{40000});
    benchmark::DoNotOptimize(engine::AdjustWhiteLine(table.get(), rgb, white));
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_AdjustWhiteLine);

}  // namespace
