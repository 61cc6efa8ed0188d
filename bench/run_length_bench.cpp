// Throughput of the raster-row coders on halftoned rows of a page's width.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "raster_compression.h"

namespace {

// A 14-inch row at 600 dpi with the line margins: 1060 bytes.
constexpr std::size_t kRowBytes = 1060;

// Dots set with probability `density`, the blank margins at both ends.
std::vector<std::uint8_t> HalftonedRow(double density, unsigned seed) {
  std::mt19937 rng(seed);
  std::bernoulli_distribution dot(density);
  std::vector<std::uint8_t> row(kRowBytes, 0);
  for (std::size_t i = 4; i + 4 < kRowBytes; ++i)
    for (int bit = 0; bit < 8; ++bit)
      if (dot(rng)) row[i] |= static_cast<std::uint8_t>(0x80 >> bit);
  return row;
}

// Density in percent as the argument; 0 is a row without ink, 100 a solid row.
void BM_RunLength(benchmark::State& state) {
  const auto row = HalftonedRow(static_cast<double>(state.range(0)) / 100.0, 1);
  std::vector<std::uint8_t> out(kRowBytes);
  for (auto _ : state) {
    auto length = engine::CompressRunLength(row, out);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kRowBytes));
}
BENCHMARK(BM_RunLength)->Arg(0)->Arg(2)->Arg(10)->Arg(50)->Arg(100);

void BM_ZlibRow(benchmark::State& state) {
  const auto row = HalftonedRow(static_cast<double>(state.range(0)) / 100.0, 2);
  std::vector<std::uint8_t> out(kRowBytes);
  auto coder = engine::ZlibRowCoder::Create();
  for (auto _ : state) {
    auto length = coder->compress(row, out);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kRowBytes));
}
BENCHMARK(BM_ZlibRow)->Arg(2)->Arg(50);

}  // namespace
