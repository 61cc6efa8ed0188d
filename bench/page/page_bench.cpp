// A 14 x 16 inch page at 600 x 600 dpi (8400 x 9600 pixels of a photograph
// scaled up) printed through the engine's four entries: colour only, and
// with white (choke 2, no highlight); error diffusion and run-length rows;
// two pages: the photograph scaled up to the nearest pixel, as images reach
// the printer (neighbouring pixels and whole rows repeat), and the detailed
// page, scaled up with interpolation and a little noise, so that no pixel
// repeats its neighbour;
// with 1, 2, 4 and 8 engine threads (PX315_ENGINE_THREADS). Reports
// megapixels per second and the engine's peak memory: every allocation
// through operator new between the open and the close is counted. The CPU
// time is the calling thread's; the real time is the figure to read.
// cpu_ms is the whole process's processor time per page (every engine
// thread), and wait_share the part of the threads' wall time they spent
// without work: 1 - cpu / (threads x real time). BM_ColourStage* run the
// page's rows through the ink front and the colour stage of the same white
// settings alone, one thread, as the engine's line context hands them over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "auto_setting.h"
#include "color_stage.h"
#include "default_blocks.h"
#include "ink_front.h"
#include "job_layers.h"
#include "k315imgprcs2.h"
#include "platform/modules/module_location.h"
#include "rgb_band.h"
#include "rgb_image.h"

namespace {

std::atomic<std::int64_t> gLive{0};
std::atomic<std::int64_t> gPeak{0};
std::atomic<bool> gCounting{false};

void Count(std::int64_t bytes) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  const std::int64_t now = gLive.fetch_add(bytes) + bytes;
  std::int64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Sized allocations carry their size in front, so frees can be counted.
void* operator new(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + 16));
  if (!block) throw std::bad_alloc();
  block[0] = size;
  Count(static_cast<std::int64_t>(size));
  return reinterpret_cast<char*>(block) + 16;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  if (!p) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - 16);
  Count(-static_cast<std::int64_t>(block[0]));
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr std::int32_t kWidth = 8400, kHeight = 9600, kBandHeight = 64;

const engine::testing::RgbImage& Photograph() {
  static const engine::testing::RgbImage image = [] {
    std::string error;
    auto read = engine::testing::ReadRgbImage(std::string(PX_TEST_IMAGES) + "astronaut.png", &error);
    if (!read) std::abort();
    return std::move(*read);
  }();
  return image;
}

// The photograph scaled to the page, nearest pixel, rows padded to four bytes.
const std::vector<std::uint8_t>& Page() {
  static const std::vector<std::uint8_t> page = [] {
    const auto& image = Photograph();
    const std::size_t stride = engine::testing::BandStride(kWidth);
    std::vector<std::uint8_t> out(stride * kHeight);
    for (std::int32_t y = 0; y < kHeight; ++y) {
      const std::int32_t sy = static_cast<std::int32_t>(std::int64_t{y} * image.height / kHeight);
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::int32_t sx = static_cast<std::int32_t>(std::int64_t{x} * image.width / kWidth);
        std::memcpy(&out[y * stride + x * 3], &image.pixels[(static_cast<std::size_t>(sy) * image.width + sx) * 3], 3);
      }
    }
    return out;
  }();
  return page;
}

// The photograph scaled to the page bilinearly, each value moved by -2..2
// at random, and any pixel still equal to its left neighbour changed in its
// blue: detail everywhere, as in a photograph of the page's own resolution.
const std::vector<std::uint8_t>& DetailedPage() {
  static const std::vector<std::uint8_t> page = [] {
    const auto& image = Photograph();
    const std::size_t stride = engine::testing::BandStride(kWidth);
    std::vector<std::uint8_t> out(stride * kHeight);
    std::mt19937 random(315);
    auto at = [&](std::int32_t x, std::int32_t y, int ch) {
      return static_cast<std::int32_t>(image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3 + ch]);
    };
    for (std::int32_t y = 0; y < kHeight; ++y) {
      // Source positions in 1/256 of a pixel, pixel centres aligned.
      const std::int32_t fy = std::clamp<std::int32_t>(
          static_cast<std::int32_t>(((2 * std::int64_t{y} + 1) * image.height * 256) / (2 * kHeight)) - 128, 0,
          (image.height - 1) * 256);
      const std::int32_t y0 = fy >> 8, y1 = std::min(y0 + 1, image.height - 1), wy = fy & 255;
      std::uint8_t* row = &out[y * stride];
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::int32_t fx = std::clamp<std::int32_t>(
            static_cast<std::int32_t>(((2 * std::int64_t{x} + 1) * image.width * 256) / (2 * kWidth)) - 128, 0,
            (image.width - 1) * 256);
        const std::int32_t x0 = fx >> 8, x1 = std::min(x0 + 1, image.width - 1), wx = fx & 255;
        for (int ch = 0; ch < 3; ++ch) {
          const std::int32_t top = at(x0, y0, ch) * (256 - wx) + at(x1, y0, ch) * wx;
          const std::int32_t bottom = at(x0, y1, ch) * (256 - wx) + at(x1, y1, ch) * wx;
          const std::int32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
          row[x * 3 + ch] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(
              value + static_cast<std::int32_t>(random() % 5) - 2, 0, 255));
        }
        if (x > 0 && std::memcmp(&row[x * 3], &row[x * 3 - 3], 3) == 0) row[x * 3 + 2] ^= 1;
      }
    }
    return out;
  }();
  return page;
}

// The processor time of every thread of the process, in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double RealSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::int32_t DiscardOutput(const std::uint8_t*, std::int32_t, intptr_t user, std::int32_t, std::int32_t, std::int32_t) {
  *reinterpret_cast<std::int64_t*>(user) += 1;
  return 0;
}

// The processor and real time of the pages and the memory counted while
// one runs.
struct PageTimes {
  double cpu = 0, real = 0;
  double cpuStart = 0, realStart = 0;
  void Start() {
    cpuStart = ProcessCpuSeconds();
    realStart = RealSeconds();
    gLive = 0;
    gPeak = 0;
    gCounting = true;
  }
  void Stop() {
    gCounting = false;
    cpu += ProcessCpuSeconds() - cpuStart;
    real += RealSeconds() - realStart;
  }
};

// Every benchmark of the page reports the same counters (the CSV output
// takes one set of columns): megapixels per second, the peak of the memory
// allocated while the page ran, the processor time per page and the share
// of the threads' time without work.
void SetPageCounters(benchmark::State& state, const PageTimes& times, std::int32_t threads) {
  const double cpu = times.cpu, real = times.real;
  const double pixels = double{kWidth} * kHeight;
  state.counters["Mpx/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = static_cast<double>(gPeak.load()) / 1e6;
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = iterations > 0 ? cpu * 1e3 / iterations : 0;
  state.counters["wait_share"] = real > 0 ? 1 - cpu / (static_cast<double>(threads) * real) : 0;
}

void PrintPage(benchmark::State& state, const std::vector<std::uint8_t>& page, bool white) {
  platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER);
  setenv("PX315_ENGINE_THREADS", std::to_string(state.range(0)).c_str(), 1);
  const ImgProcessJob job = engine::testing::DefaultJob();
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  if (white) engine::testing::SetWhite(settings, 2);
  const std::size_t stride = engine::testing::BandStride(kWidth);
  std::int64_t calls = 0;
  PageTimes times;
  for (auto _ : state) {
    times.Start();
    std::int32_t error = 0;
    const intptr_t h = OpenVLImgProcessParam2(&job, &settings, kWidth, reinterpret_cast<intptr_t>(&calls),
                                              DiscardOutput, &error);
    if (h == -1) {
      state.SkipWithError("open failed");
      break;
    }
    for (std::int32_t first = 0; first < kHeight; first += kBandHeight) {
      BandInfo band{};
      band.biWidth = kWidth;
      band.biHeight = kBandHeight;
      const std::uint8_t* rows = page.empty() ? nullptr : page.data() + first * stride;  // blank bands
      if (VLImgProcess2(h, rows, &band, first) != 0) state.SkipWithError("band failed");
    }
    if (VLEndPage2(h) != 0) state.SkipWithError("page end failed");
    CloseVLImgProcessParam2(h);
    times.Stop();
  }
  SetPageCounters(state, times, static_cast<std::int32_t>(state.range(0)));
}

void ColourStageRows(benchmark::State& state, const std::vector<std::uint8_t>& page) {
  platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER);
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  engine::testing::SetWhite(settings, 2);
  if (engine::ApplyAutoSetting(&settings) != 0) {
    state.SkipWithError("no data files");
    return;
  }
  std::int32_t error = 0;
  auto stage = engine::CreateColorStage(settings, engine::LayersOf(settings), kWidth, 0, &error);
  auto front = engine::CreateInkFront(settings, true, &error);
  auto rows = engine::CreatePlaneBuffer(1, kWidth, 5, true);
  if (!stage || !front || !rows) {
    state.SkipWithError("no colour stage");
    return;
  }
  const std::size_t stride = engine::testing::BandStride(kWidth);
  PageTimes times;
  for (auto _ : state) {
    times.Start();
    for (std::int32_t y = 0; y < kHeight; ++y) {
      const std::uint8_t* rgb = page.data() + y * stride;
      if (engine::SetKeyColorLine(stage.get(), rgb) != 0 ||
          engine::ApplyInkFront(front.get(), rgb, kWidth, rows->row(0), 0, y, stage.get()) != 0) {
        times.Stop();
        state.SkipWithError("row failed");
        return;
      }
      benchmark::ClobberMemory();
    }
    times.Stop();
  }
  SetPageCounters(state, times, 1);
}

void BM_ColourStagePage(benchmark::State& state) { ColourStageRows(state, Page()); }
void BM_ColourStageDetailedPage(benchmark::State& state) { ColourStageRows(state, DetailedPage()); }
BENCHMARK(BM_ColourStagePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ColourStageDetailedPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageColourOnly(benchmark::State& state) { PrintPage(state, Page(), false); }
void BM_PageWithWhite(benchmark::State& state) { PrintPage(state, Page(), true); }
void BM_DetailedPageColourOnly(benchmark::State& state) { PrintPage(state, DetailedPage(), false); }
void BM_DetailedPageWithWhite(benchmark::State& state) { PrintPage(state, DetailedPage(), true); }
// A page of blank bands, as the plug-in hands the margins of a print.
void BM_BlankPageWithWhite(benchmark::State& state) { PrintPage(state, {}, true); }
BENCHMARK(BM_BlankPageWithWhite)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PageColourOnly)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PageWithWhite)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_DetailedPageColourOnly)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_DetailedPageWithWhite)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
