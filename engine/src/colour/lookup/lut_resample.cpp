// Rebuilding a table's grid through an input tone curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "color_lut.h"
#include "tetrahedral_kernel.h"

namespace engine {
namespace {

// Red is the slowest axis: a red step is 289 (17 x 17) entries and a green step 17, so (1, 2, 3)
// is entry 326. The result counts entries, not values, so callers multiply it by the channels per
// entry.
constexpr std::size_t EntryIndex(int r, int g, int b) { return static_cast<std::size_t>(r * 289 + g * 17 + b); }

}  // namespace

// Turns a curve value into a position on the 0..16 grid axis, where `scale` is the units per 8-bit
// level. Points 0 to 15 lie 16 levels apart but the last cell is only 15 wide, hence the second
// slope. With scale 4, 960 gives 15, 990 gives 15.5 and 1020 gives 16; 1023 would pass the end and
// is clamped to 16.
double GridPositionOf(double u, double scale) {
  const double p = u <= 240 * scale ? u / (16 * scale) : 15 + (u - 240 * scale) / (15 * scale);
  return std::clamp(p, 0.0, 16.0);
}

void InterpolateRgbGridAt(std::span<const std::uint16_t> grid, const double position[3], std::uint16_t out[3]) {
  int base[3];
  double fraction[3];
  for (int a = 0; a < 3; ++a) {
    // Position 16 is taken as cell 15 with fraction 1, so base + 1 never goes beyond the last grid
    // point.
    base[a] = std::min(static_cast<int>(position[a]), 15);
    fraction[a] = position[a] - base[a];
  }
  double value[3];
  // Equal positions interpolate along the grid's diagonal and read channel 0 alone, so the three
  // outputs come out identical and greys stay neutral.
  if (position[0] == position[1] && position[1] == position[2]) {
    const int i = base[0];
    const double lower = grid[EntryIndex(i, i, i) * 3];
    const double upper = grid[EntryIndex(i + 1, i + 1, i + 1) * 3];
    value[0] = value[1] = value[2] = fraction[0] * upper + (1 - fraction[0]) * lower;
  } else {
    double sum[3] = {}, weights = 0;
    for (int dr = 0; dr < 2; ++dr)
      for (int dg = 0; dg < 2; ++dg)
        for (int db = 0; db < 2; ++db) {
          const double w = (dr ? fraction[0] : 1 - fraction[0]) * (dg ? fraction[1] : 1 - fraction[1]) *
                           (db ? fraction[2] : 1 - fraction[2]);
          const std::size_t e = EntryIndex(base[0] + dr, base[1] + dg, base[2] + db) * 3;
          for (int ch = 0; ch < 3; ++ch) sum[ch] += w * grid[e + static_cast<std::size_t>(ch)];
          weights += w;
        }
    // The eight weights add up to 1 apart from floating-point rounding; dividing by their real sum
    // takes that error out.
    for (int ch = 0; ch < 3; ++ch) value[ch] = sum[ch] / weights;
  }
  // The cast truncates rather than rounds, and the clamp before it keeps the value within 16 bits.
  for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<std::uint16_t>(std::clamp(value[ch], 0.0, 65535.0));
  const bool grey = position[0] == position[1] && position[1] == position[2];
  if (!grey && (position[0] == 16 || position[1] == 16 || position[2] == 16)) {
    int largest = 0;
    for (int ch = 1; ch < 3; ++ch)
      if (out[ch] >= out[largest]) largest = ch;
    out[largest] = 1020;
  }
}

std::int32_t ResampleRgbLutThroughCurve(ColorLut* lut, std::span<const std::uint16_t, 256> curve,
                                        std::int32_t expectedDepth) {
  if (lut == nullptr || lut->kind != 1) return kLutBadRebuild;
  if (lut->depth != expectedDepth) return kLutDepthDiffers;
  // Each scale maps level 255 to the top of the depth: 1020, 4080 or 65535. Any other depth
  // returns before the grid is touched.
  double scale = 0;
  switch (lut->depth) {
    case 10: scale = 4; break;
    case 12: scale = 16; break;
    case 16: scale = 257; break;
    default: return kLutBadDepth;
  }
  // New entries are worked out from old ones at other positions, so the source has to be a copy:
  // writing in place would feed finished entries into later ones.
  const std::vector<std::uint16_t> old = lut->grid16;
  for (int r = 0; r < kGridPoints; ++r)
    for (int g = 0; g < kGridPoints; ++g)
      for (int b = 0; b < kGridPoints; ++b) {
        const double position[3] = {GridPositionOf(curve[static_cast<std::size_t>(GridCoordinate(r))], scale),
                                    GridPositionOf(curve[static_cast<std::size_t>(GridCoordinate(g))], scale),
                                    GridPositionOf(curve[static_cast<std::size_t>(GridCoordinate(b))], scale)};
        InterpolateRgbGridAt(old, position, &lut->grid16[EntryIndex(r, g, b) * 3]);
      }
  return 0;
}

std::int32_t ResampleInkLutThroughCurve(ColorLut* lut, std::span<const std::uint16_t, 256> curve) {
  if (lut == nullptr || (lut->kind != 2 && lut->kind != 3)) return kLutBadRebuild;
  const std::vector<std::uint16_t> old = lut->grid16;
  // Curve values are 10-bit; a value beyond 1023 from a damaged file is
  // taken as the top of the scale rather than reaching past the grid.
  auto at = [&](int k) {
    // The shift brings 10 bits down to 8, so 1020 to 1023 all become 255. Without the min, 1024
    // would give 256 and wrap to 0 in the cast.
    return static_cast<std::uint8_t>(std::min(curve[static_cast<std::size_t>(GridCoordinate(k))] >> 2, 255));
  };
  const auto channels = static_cast<std::size_t>(lut->channels);
  for (int r = 0; r < kGridPoints; ++r)
    for (int g = 0; g < kGridPoints; ++g)
      for (int b = 0; b < kGridPoints; ++b)
        GridLookupAny(old.data(), lut->channels, at(r), at(g), at(b), &lut->grid16[EntryIndex(r, g, b) * channels]);
  return 0;
}

}  // namespace engine
