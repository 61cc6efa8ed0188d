// Registry reads and writes on a hive of typical size.
#include <benchmark/benchmark.h>

#include "bench_root.h"
#include "platform/registry/registry.h"

namespace {

// Times one registry read and one registry write against a hive that FillHive populates before the
// timed loop. Each benchmark makes its BenchRoot before filling, so the setup runs under the
// temporary root.
constexpr const char* kKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

// A machine hive with the product's key among a few hundred others.
void FillHive() {
  // 40 keys of 8 values give 320 text entries, from Vendor0 to Vendor39.
  for (int k = 0; k < 40; ++k)
    for (int v = 0; v < 8; ++v)
      platform::SetRegistryText(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Vendor" + std::to_string(k),
                                "Value" + std::to_string(v), u"C:\\Program Files\\Vendor\\tool.exe");
  platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, kKey, "SetupLangID", 1031);
}

void BM_QuerySetupLangId(benchmark::State& state) {
  platform::bench::BenchRoot root;
  FillHive();
  for (auto _ : state) {
    std::uint32_t language = 0;
    benchmark::DoNotOptimize(platform::QueryRegistryDword(platform::RegistryRoot::LocalMachine, kKey, "SetupLangID",
                                                          language, platform::RegistryView::Bits32));
  }
}
BENCHMARK(BM_QuerySetupLangId);

void BM_SetValue(benchmark::State& state) {
  platform::bench::BenchRoot root;
  FillHive();
  std::uint32_t n = 0;
  // Incrementing before the call makes each write carry a new number (1, 2, 3 and so on) instead
  // of the stored one.
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, kKey, "Counter", ++n));
}
BENCHMARK(BM_SetValue);

}  // namespace
