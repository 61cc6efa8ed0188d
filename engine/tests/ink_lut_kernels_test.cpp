// The vector ink look-up against the reference loop: every RGB value of the
// cube, on a random table of any 16-bit values and on a smooth one, in each
// plane layout: the target the engine runs over the whole cube, every other
// vector target the processor has on every eighth line of it.
#include "ink_lut_kernels.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "color_lut.h"

namespace engine {
namespace {

struct Layout {
  int planes, stride;
};

std::vector<std::uint16_t> RandomGrid(int stride, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint16_t> grid(static_cast<std::size_t>(kGridEntries * stride));
  for (std::uint16_t& v : grid) {
    // Many extremes, so that sums near the top and ties of inks are met.
    const std::uint32_t r = random();
    v = (r & 7) == 0 ? 65535 : (r & 7) == 1 ? 0 : (r & 7) == 2 ? 4080 : static_cast<std::uint16_t>(r >> 16);
  }
  return grid;
}

std::vector<std::uint16_t> SmoothGrid(int stride) {
  std::vector<std::uint16_t> grid(static_cast<std::size_t>(kGridEntries * stride));
  std::size_t i = 0;
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b)
        for (int ch = 0; ch < stride; ++ch)
          grid[i++] = static_cast<std::uint16_t>(((16 - r) * 97 + (16 - g) * 61 + (16 - b) * 37 + ch * 311) % 4081);
  return grid;
}

using Kernel = void (*)(const std::uint16_t*, int, int, const std::uint8_t*, std::uint16_t* const*, std::int32_t,
                       std::int32_t, WhiteOnlyInks);

// One line of the cube through a kernel at an odd start, the planes filled
// with a pattern first, so that what a kernel leaves untouched shows; the
// line's values plane by plane from the start, and the pattern before it.
std::vector<std::uint16_t> Line(Kernel kernel, const std::vector<std::uint16_t>& grid, const Layout& layout,
                                const std::vector<std::uint8_t>& rgb, std::int32_t count,
                                WhiteOnlyInks whiteOnlyInks = WhiteOnlyInks::kKept) {
  constexpr std::int32_t kStart = 3;
  const std::int32_t length = count + kStart;
  std::vector<std::uint16_t> planes(static_cast<std::size_t>(length) * layout.planes);
  std::uint16_t* out[5] = {};
  for (int p = 0; p < layout.planes; ++p) {
    out[p] = planes.data() + static_cast<std::size_t>(p) * length;
    for (std::int32_t i = 0; i < length; ++i) out[p][i] = static_cast<std::uint16_t>(0xA5A5 + i + p);
  }
  kernel(grid.data(), layout.planes, layout.stride, rgb.data(), out, count, kStart, whiteOnlyInks);
  return planes;
}

// Every RGB value in lines of an odd length, so that the vector loop's last
// pixels go through the reference at changing positions: the chosen target
// on every line, the others on every eighth.
void ExpectSameOverTheCube(const std::vector<std::uint16_t>& grid, const Layout& layout) {
  constexpr std::int32_t kLine = 4099, kPixels = 1 << 24;
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kLine) * 3);
  std::size_t mismatches = 0;
  for (std::int32_t first = 0; first < kPixels; first += kLine) {
    const std::int32_t count = std::min(kLine, kPixels - first);
    for (std::int32_t i = 0; i < count; ++i) {
      const auto v = static_cast<std::uint32_t>(first + i);
      rgb[static_cast<std::size_t>(i) * 3] = static_cast<std::uint8_t>(v >> 16);
      rgb[static_cast<std::size_t>(i) * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
      rgb[static_cast<std::size_t>(i) * 3 + 2] = static_cast<std::uint8_t>(v);
    }
    const auto expected = Line(InkLutLineReference, grid, layout, rgb, count);
    const bool everyTarget = (first / kLine) % 8 == 0;
    for (const std::int64_t target : targets) {
      const bool chosen = target == targets.front();
      if (!chosen && !everyTarget) continue;
      if (!chosen) hwy::SetSupportedTargetsForTest(target);
      const auto actual = Line(InkLutLineVector, grid, layout, rgb, count);
      if (!chosen) hwy::SetSupportedTargetsForTest(0);
      if (actual == expected) continue;
      for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i] && mismatches++ < 5)
          ADD_FAILURE() << hwy::TargetName(target) << " planes " << layout.planes << " stride " << layout.stride
                        << ": line from pixel 0x" << std::hex << first << ", value " << std::dec << i << ": "
                        << actual[i] << " against " << expected[i];
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(InkLutKernelsTest, VectorMatchesTheReferenceOverTheWholeCube) {
  for (const Layout& layout : {Layout{5, 5}, Layout{4, 5}, Layout{4, 4}})
    ExpectSameOverTheCube(RandomGrid(layout.stride, 7u + static_cast<std::uint32_t>(layout.planes * 10 + layout.stride)),
                          layout);
}

TEST(InkLutKernelsTest, VectorMatchesTheReferenceOnASmoothTable) {
  ExpectSameOverTheCube(SmoothGrid(5), {5, 5});
}

// Planes that were not cleared first: a white-only pixel clears the inks
// instead of keeping what the planes held, in both kernels, at every
// position of a vector and in the last pixels; every other pixel as before.
TEST(InkLutKernelsTest, WhiteOnlyPixelsClearTheInksOnRequest) {
  const std::vector<std::uint16_t> grid = RandomGrid(5, 11);
  constexpr std::int32_t kCount = 75, kStart = 3;
  std::mt19937 random(12);
  std::vector<std::uint8_t> rgb(kCount * 3);
  for (auto& v : rgb) v = static_cast<std::uint8_t>(random());
  std::vector<bool> whiteOnly(kCount);
  for (std::int32_t i = 0; i < kCount; i += 1 + static_cast<std::int32_t>(random() % 4)) {
    whiteOnly[static_cast<std::size_t>(i)] = true;
    std::fill_n(rgb.begin() + i * 3, 3, 254);
  }
  const Layout layout{5, 5};
  const auto kept = Line(InkLutLineReference, grid, layout, rgb, kCount);
  for (const Kernel kernel : {Kernel{InkLutLineReference}, Kernel{InkLutLineVector}}) {
    const auto cleared = Line(kernel, grid, layout, rgb, kCount, WhiteOnlyInks::kCleared);
    const std::int32_t length = kCount + kStart;
    for (int p = 0; p < 5; ++p)
      for (std::int32_t i = 0; i < length; ++i) {
        const std::size_t at = static_cast<std::size_t>(p * length + i);
        const bool clears = p < 4 && i >= kStart && whiteOnly[static_cast<std::size_t>(i - kStart)];
        ASSERT_EQ(cleared[at], clears ? 0 : kept[at]) << "plane " << p << " sample " << i;
      }
  }
}

}  // namespace
}  // namespace engine
