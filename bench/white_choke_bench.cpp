// White choke speed per pixel at radii 1, 5 and 12 (circles), for lines of
// a 14 inch page at 600 dpi plus margins; one iteration pushes a row and
// chokes the centre row. A page of 16 inches has 9600 rows, so a page costs
// 9600 x 8464 / (pixels per second) seconds. The mixed page has solid areas,
// blocks with gaps and speckle; the speckle page is worst-case fine detail.
// BM_IndexEmptySamples* time the index of a pushed row's empty samples
// alone, the plain loop and the vector kernel, on rows of both pages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "empty_samples_kernels.h"
#include "white_choke.h"

namespace {

constexpr int kWidth = 14 * 600 + 64;
constexpr int kMargin = 32;
constexpr int kPatternRows = 512;

enum class Page { kMixed, kSpeckle };

std::unique_ptr<engine::PlaneBuffer> MakePage(Page page) {
  auto rows = engine::CreatePlaneBuffer(kPatternRows, kWidth, 5, true);
  std::mt19937 random(3);
  for (int y = 0; y < kPatternRows; ++y) {
    std::uint16_t* white = rows->row(y).widePlane(4);
    for (int x = kMargin; x < kWidth - kMargin; ++x) {
      bool on = false;
      if (page == Page::kSpeckle) {
        on = random() % 2 == 0;
      } else if (x < kWidth * 2 / 5) {
        // A solid area with a round hole.
        const int dx = x - kWidth / 5, dy = y - kPatternRows / 2;
        on = dx * dx + dy * dy > 150 * 150;
      } else if (x < kWidth * 4 / 5) {
        // Blocks of 64 pixels with gaps of 8.
        on = (x % 72) < 64 && ((y + x / 72 * 13) % 72) < 64;
      } else {
        // Speckle at a third, like fine text.
        on = random() % 3 == 0;
      }
      white[x] = on ? 50000 : 0;
    }
  }
  return rows;
}

void ChokeRows(benchmark::State& state, Page page) {
  const int radius = static_cast<int>(state.range(0));
  auto rows = MakePage(page);
  WhiteSettings settings{};
  settings.whiteOn = 1;
  settings.chokeWidthX = settings.chokeWidthY = radius;
  std::int32_t error = 0;
  auto choke = engine::CreateWhiteChoke(settings, kWidth, &error);
  auto window = engine::CreatePlaneBuffer(2 * radius + 1, kWidth, 5, true);
  int y = 0;
  for (auto _ : state) {
    // The window row is refilled from the pattern, as the colour stage
    // would, outside the timing.
    state.PauseTiming();
    engine::PlaneRow& row = window->row(y % (2 * radius + 1));
    std::int32_t code = engine::CopyPlaneRow(row, &rows->row(y % kPatternRows));
    state.ResumeTiming();
    if (code == 0) code = engine::PushChokeRow(choke.get(), &row);
    if (code == 0) code = engine::ApplyWhiteChoke(choke.get(), &window->row((y + radius + 1) % (2 * radius + 1)));
    if (code != 0) {
      state.SkipWithError("the choke failed");
      break;
    }
    ++y;
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
  // Seconds for the 9600 rows of a 16 inch page.
  state.counters["page_s"] =
      benchmark::Counter(1.0 / 9600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WhiteChokeMixedPage(benchmark::State& state) { ChokeRows(state, Page::kMixed); }
void BM_WhiteChokeSpeckle(benchmark::State& state) { ChokeRows(state, Page::kSpeckle); }

BENCHMARK(BM_WhiteChokeMixedPage)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_WhiteChokeSpeckle)->Arg(1)->Arg(5)->Arg(12);

using IndexKernel = void (*)(const std::uint16_t*, std::int32_t, std::int32_t*, std::int32_t*);

void IndexRows(benchmark::State& state, Page page, IndexKernel kernel) {
  auto rows = MakePage(page);
  std::vector<std::int32_t> left(kWidth + 1), right(kWidth + 1);
  int y = 0;
  for (auto _ : state) {
    kernel(rows->row(y % kPatternRows).widePlane(4), kWidth, left.data(), right.data());
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
    ++y;
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
  state.counters["page_s"] =
      benchmark::Counter(1.0 / 9600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_IndexEmptySamplesPlainMixed(benchmark::State& state) {
  IndexRows(state, Page::kMixed, engine::IndexEmptySamplesReference);
}
void BM_IndexEmptySamplesVectorMixed(benchmark::State& state) {
  IndexRows(state, Page::kMixed, engine::IndexEmptySamplesVector);
}
void BM_IndexEmptySamplesPlainSpeckle(benchmark::State& state) {
  IndexRows(state, Page::kSpeckle, engine::IndexEmptySamplesReference);
}
void BM_IndexEmptySamplesVectorSpeckle(benchmark::State& state) {
  IndexRows(state, Page::kSpeckle, engine::IndexEmptySamplesVector);
}
BENCHMARK(BM_IndexEmptySamplesPlainMixed);
BENCHMARK(BM_IndexEmptySamplesVectorMixed);
BENCHMARK(BM_IndexEmptySamplesPlainSpeckle);
BENCHMARK(BM_IndexEmptySamplesVectorSpeckle);

}  // namespace
