// Runs of equal pixels: a vector compares each pixel's bytes with those of
// the pixel before it, as many pixels at a time as the processor's widest
// vectors hold bytes; a vector of equal bytes skips all its whole pixels.
// Spreading a run's value stores whole vectors from the run's start on: what
// passes the run's end is overwritten by the next run or lies in the slack.
// Highway compiles both for every target and picks the best one the
// processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixel_runs.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "pixel_runs.h"

#ifndef ENGINE_PIXEL_RUNS_ONCE
#define ENGINE_PIXEL_RUNS_ONCE
namespace engine {

// Runs start to pay from here: past this many pixels a line with more runs
// than half its pixels is left to the plain path.
inline constexpr std::int32_t kRunProbePixels = 128;

inline bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Room for `runs` runs, kept from line to line.
inline void Reserve(PixelRuns& runs, std::int32_t count) {
  const auto n = static_cast<std::size_t>(count);
  if (runs.ends.size() < n) {
    runs.ends.resize(n);
    runs.heads.resize(n * 3);
  }
}

}  // namespace engine
#endif

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static bool FindRunsAny(const std::uint8_t* rgb, std::int32_t width, std::int32_t maxRuns, PixelRuns& runs) {
  runs.count = 0;
  if (width <= 0) return true;
  if (maxRuns < 1) return false;
  Reserve(runs, std::min(width, maxRuns + 1));
  std::uint8_t* heads = runs.heads.data();
  std::int32_t* ends = runs.ends.data();
  const bool probe = maxRuns < width;
  std::int32_t n = 1;
  std::memcpy(heads, rgb, 3);
  // A new run at pixel p: false once the runs stop paying.
  auto open = [&](std::int32_t p) {
    if (n >= maxRuns || (probe && p >= kRunProbePixels && 2 * n > p)) return false;
    ends[n - 1] = p;
    std::memcpy(heads + static_cast<std::size_t>(n) * 3, rgb + static_cast<std::size_t>(p) * 3, 3);
    ++n;
    return true;
  };
  const std::size_t bytes = static_cast<std::size_t>(width) * 3;
  std::size_t at = 3;  // the bytes of the pixel compared next
#if HWY_TARGET != HWY_SCALAR
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t lanes = hn::Lanes(d);
  const std::size_t wholePixels = lanes / 3 * 3;
  while (at + lanes <= bytes) {
    const auto differs = hn::Ne(hn::LoadU(d, rgb + at), hn::LoadU(d, rgb + at - 3));
    const intptr_t first = hn::FindFirstTrue(d, differs);
    if (first < 0 || static_cast<std::size_t>(first) >= wholePixels) {
      at += wholePixels;
      continue;
    }
    const std::size_t p = (at + static_cast<std::size_t>(first)) / 3;
    if (!open(static_cast<std::int32_t>(p))) return false;
    at = p * 3 + 3;
  }
#endif
  for (; at < bytes; at += 3)
    if (!SamePixel(rgb + at, rgb + at - 3) && !open(static_cast<std::int32_t>(at / 3))) return false;
  ends[n - 1] = width;
  runs.count = n;
  return true;
}

static void SpreadAny(const PixelRuns& runs, const std::uint16_t* values, std::uint16_t* out) {
  std::int32_t begin = 0;
#if HWY_TARGET == HWY_SCALAR
  for (std::int32_t r = 0; r < runs.count; ++r) {
    const std::int32_t end = runs.ends[static_cast<std::size_t>(r)];
    std::fill(out + begin, out + end, values[r]);
    begin = end;
  }
#else
  const hn::ScalableTag<std::uint16_t> d;
  static_assert(HWY_MAX_BYTES / 2 <= kRunSpreadSlack);
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  for (std::int32_t r = 0; r < runs.count; ++r) {
    const std::int32_t end = runs.ends[static_cast<std::size_t>(r)];
    const auto value = hn::Set(d, values[r]);
    for (std::int32_t x = begin; x < end; x += lanes) hn::StoreU(value, d, out + x);
    begin = end;
  }
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(FindRunsAny);
HWY_EXPORT(SpreadAny);

void SpreadRuns(const PixelRuns& runs, const std::uint16_t* values, std::uint16_t* out) {
  HWY_DYNAMIC_DISPATCH(SpreadAny)(runs, values, out);
}

bool FindPixelRuns(const std::uint8_t* rgb, std::int32_t width, std::int32_t maxRuns, PixelRuns& runs) {
  return HWY_DYNAMIC_DISPATCH(FindRunsAny)(rgb, width, maxRuns, runs);
}

void FindPixelRunsReference(const std::uint8_t* rgb, std::int32_t width, PixelRuns& runs) {
  runs.count = 0;
  Reserve(runs, width);
  for (std::int32_t i = 0; i < width; ++i) {
    const std::uint8_t* pixel = rgb + static_cast<std::size_t>(i) * 3;
    if (i > 0 && SamePixel(pixel, pixel - 3)) {
      runs.ends[static_cast<std::size_t>(runs.count - 1)] = i + 1;
      continue;
    }
    std::memcpy(runs.heads.data() + static_cast<std::size_t>(runs.count) * 3, pixel, 3);
    runs.ends[static_cast<std::size_t>(runs.count++)] = i + 1;
  }
}

}  // namespace engine
#endif
