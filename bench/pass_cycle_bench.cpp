// Rows per second through a pass buffer: ring, shift, scan, interlace,
// trimming, masking, coding and records, into a callback that drops them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "pass_buffer.h"

namespace {

constexpr std::int32_t kRowBytes = 1060;  // 14 inches at 600 dpi with the margins
constexpr std::int32_t kPageRows = 4096;
constexpr std::int32_t kDistinctRows = 64;

std::int32_t DropRecord(const std::uint8_t*, std::int32_t, intptr_t, std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}

// Halftoned rows of four colour planes at about 10 % ink, inked over the
// middle two thirds of the width.
std::unique_ptr<engine::PlaneBuffer> Rows() {
  auto rows = engine::CreatePlaneBuffer(kDistinctRows, kRowBytes, 8, false);
  std::mt19937 rng(3);
  std::bernoulli_distribution dot(0.1);
  for (std::int32_t r = 0; r < kDistinctRows; ++r)
    for (std::int32_t j = 0; j < 4; ++j) {
      std::uint8_t* p = rows->row(r).bytePlane(j);
      for (std::int32_t x = kRowBytes / 6; x < kRowBytes * 5 / 6; ++x)
        for (int bit = 0; bit < 8; ++bit)
          if (dot(rng)) p[x] |= static_cast<std::uint8_t>(0x80 >> bit);
    }
  return rows;
}

// Arguments: compression (0 none, 1 run-length, 2 zlib), multi-pass flag.
void BM_PassCycle(benchmark::State& state) {
  const auto rows = Rows();
  engine::PrintDataWriterConfig writerConfig;
  writerConfig.write = &DropRecord;
  writerConfig.multiPass = static_cast<std::int32_t>(state.range(1));
  auto writer = engine::CreatePrintDataWriter(writerConfig);
  engine::PassBufferConfig config;
  config.rowBytes = kRowBytes;
  config.compression = static_cast<std::int32_t>(state.range(0));
  config.compressionThreshold = 100;
  config.headMoveMode = 1;
  config.bidiShift = 1;
  config.multiPass = static_cast<std::int32_t>(state.range(1));
  config.writer = writer.get();
  for (auto _ : state) {
    state.PauseTiming();
    auto buffer = engine::CreatePassBuffer(config, nullptr);
    state.ResumeTiming();
    std::int32_t code = 0;
    for (std::int32_t r = 0; r < kPageRows && code == 0; ++r)
      code = engine::PushRows(buffer.get(), &rows->row(r % kDistinctRows));
    if (code == 0) code = engine::FlushPasses(buffer.get());
    if (code != 0) state.SkipWithError("the pass buffer failed");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPageRows);
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPageRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PassCycle)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
