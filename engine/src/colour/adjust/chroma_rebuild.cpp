// Rebuilding a colour look-up table's grid through the Chroma curve.
#include <vector>

#include "chroma_adjust.h"
#include "color_lut.h"
#include "ink_front.h"
#include "tetrahedral_kernel.h"

namespace engine {
namespace {

constexpr std::size_t EntryNumber(int r, int g, int b) {
  return static_cast<std::size_t>(r * kGridPoints * kGridPoints + g * kGridPoints + b);
}

// The moved colour of grid point (r, g, b); a channel on the last grid point
// stays at the top of the 10-bit scale.
std::array<std::uint16_t, 3> MovedGridColour(int r, int g, int b, const Curve256& curve) {
  std::array<std::uint16_t, 3> moved =
      AdjustChroma(static_cast<std::uint8_t>(GridCoordinate(r)), static_cast<std::uint8_t>(GridCoordinate(g)),
                   static_cast<std::uint8_t>(GridCoordinate(b)), curve);
  const int index[3] = {r, g, b};
  for (std::size_t c = 0; c < 3; ++c)
    if (index[c] == kGridPoints - 1) moved[c] = 1020;
  return moved;
}

}  // namespace

std::int32_t ResampleLutThroughChroma(ColorLut* lut, std::int32_t level) {
  if (!lut || level < 0 || level > kMaxChromaLevel) return kChromaBadCall;
  const bool inkTable = lut->kind == 2 || lut->kind == 3;
  // Type-1 tables are rebuilt as 10-bit entries; another depth is refused.
  if (!inkTable && !(lut->kind == 1 && lut->depth == 10)) return kLutDepthDiffers;
  const std::size_t channels = static_cast<std::size_t>(lut->channels);
  if (lut->grid16.size() != static_cast<std::size_t>(kGridEntries) * channels) return kChromaBadCall;

  Curve256 curve{};
  const std::int32_t code = ReadChromaFile(level, curve);
  if (code != 0) return code;

  const std::vector<std::uint16_t> old = lut->grid16;
  for (int r = 0; r < kGridPoints; ++r)
    for (int g = 0; g < kGridPoints; ++g)
      for (int b = 0; b < kGridPoints; ++b) {
        const std::array<std::uint16_t, 3> moved = MovedGridColour(r, g, b, curve);
        std::uint16_t* entry = &lut->grid16[EntryNumber(r, g, b) * channels];
        if (inkTable) {
          GridLookupAny(old.data(), lut->channels, static_cast<std::uint8_t>(moved[0] / 4),
                        static_cast<std::uint8_t>(moved[1] / 4), static_cast<std::uint8_t>(moved[2] / 4), entry);
        } else {
          const double position[3] = {GridPositionOf(moved[0], 4), GridPositionOf(moved[1], 4),
                                      GridPositionOf(moved[2], 4)};
          InterpolateRgbGridAt(old, position, entry);
        }
      }
  return 0;
}

}  // namespace engine

namespace engine {

std::int32_t RebuildThroughChroma(ColorLut& lut, const ImgProcessSettings& settings) {
  return ResampleLutThroughChroma(&lut, settings.chromaLevel);
}

}  // namespace engine
