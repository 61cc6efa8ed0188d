// The byte sum the writer takes of every record, over a compressed pass
// row's worth of bytes (1050 bytes: 8400 pixels at one bit) and a large
// record; bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "print_data_format.h"

namespace {

void BM_ByteSum(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
  std::mt19937 random(5);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  for (auto _ : state) benchmark::DoNotOptimize(print_data::ByteSum(bytes));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ByteSum)->Arg(1050)->Arg(65536);

}  // namespace
