// Named object operations: taking and releasing a mutex, setting and taking an event.
#include <benchmark/benchmark.h>

#include "bench_root.h"
#include "platform/objects/named_objects.h"

namespace {

// Times named mutex, event and create-and-close operations, each benchmark under a temporary
// system root of its own. The root is declared before the objects, so it outlives them and its
// directory is removed last. Only the last benchmark creates its object inside the timed loop.
void BM_MutexTakeRelease(benchmark::State& state) {
  platform::bench::BenchRoot root;
  platform::NamedObject mutex = platform::CreateNamedMutex("Global\\PX-208_Communication_Mutex", false).object;
  for (auto _ : state) {
    platform::WaitForObject(mutex, 0);
    platform::ReleaseNamedMutex(mutex);
  }
}
BENCHMARK(BM_MutexTakeRelease);

void BM_EventSetAndTake(benchmark::State& state) {
  platform::bench::BenchRoot root;
  platform::NamedObject event =
      platform::CreateNamedEvent("Global\\PX-208_MessageEvent", platform::EventReset::Automatic, false).object;
  for (auto _ : state) {
    platform::SetNamedEvent(event);
    platform::WaitForObject(event, 0);
  }
}
BENCHMARK(BM_EventSetAndTake);

void BM_CreateAndClose(benchmark::State& state) {
  platform::bench::BenchRoot root;
  for (auto _ : state) {
    platform::ObjectResult r = platform::CreateNamedEvent("Global\\PX-208_RetMessageEvent",
                                                          platform::EventReset::Manual, false);
    // r goes out of scope on each pass, so its destruction is timed along with the creation.
    benchmark::DoNotOptimize(r.status);
  }
}
BENCHMARK(BM_CreateAndClose);

}  // namespace
