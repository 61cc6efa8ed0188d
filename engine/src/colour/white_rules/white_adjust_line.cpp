// The white adjustment's row kernel, its integer hue model and the lookups
// it works from.
//
// Preconditions (checked once per row): the RGB row holds width pixels and
// the white plane start + width samples.
#include <algorithm>

#include "white_adjust_table.h"

namespace engine {

namespace {

// 60 x d / s truncated toward zero for |d| <= s <= 255, as a multiply: with
// kRecip[s] = ceil(2^24 / s) the quotient of every numerator up to 15300 is
// exact (the error term stays below 15300 x 255 < 2^24).
struct SectorReciprocals {
  std::uint32_t recip[256] = {};
  constexpr SectorReciprocals() {
    for (std::uint32_t s = 1; s < 256; ++s) recip[s] = ((1u << 24) + s - 1) / s;
  }
};
constexpr SectorReciprocals kSector;

inline std::int32_t SectorAngle(std::int32_t d, std::int32_t s) {
  const auto n = static_cast<std::uint32_t>(60 * (d < 0 ? -d : d));
  const auto q = static_cast<std::int32_t>((n * kSector.recip[s]) >> 24);
  return d < 0 ? -q : q;
}

}  // namespace

HueLightness RgbToHueLightness(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const std::int32_t r = r8, g = g8, b = b8;
  HueLightness out;
  if (r == g && g == b) {
    out.lightness = r;
    return out;
  }
  std::int32_t hue;
  if (r >= g) {
    if (b <= g) {  // R largest, B smallest
      out = {(r + b) >> 1, r - b, 0};
      hue = 45 + SectorAngle(g - b, out.chroma);
    } else if (b < r) {  // R largest, G smallest
      out = {(r + g) >> 1, r - g, 0};
      hue = 405 + SectorAngle(g - b, out.chroma);
    } else {  // B largest, G smallest
      out = {(b + g) >> 1, b - g, 0};
      hue = 285 + SectorAngle(r - g, out.chroma);
    }
  } else {
    if (b <= r) {  // G largest, B smallest
      out = {(g + b) >> 1, g - b, 0};
      hue = 165 + SectorAngle(b - r, out.chroma);
    } else if (b < g) {  // G largest, R smallest
      out = {(r + g) >> 1, g - r, 0};
      hue = 165 + SectorAngle(b - r, out.chroma);
    } else {  // B largest, R smallest
      out = {(r + b) >> 1, b - r, 0};
      hue = 285 + SectorAngle(r - g, out.chroma);
    }
  }
  if (hue >= 405) hue -= 360;
  if (hue < 45) hue += 360;
  out.hue = hue;
  return out;
}

namespace {

// Interpolation of one table row over the lightness columns: column p =
// L / 32 and its neighbour, the last column (224..255) 31 wide.
std::uint8_t OverLightness(std::int32_t lower, std::int32_t upper, std::int32_t lightness) {
  const std::int32_t p = lightness / 32;
  const std::int32_t q = lightness % 32;
  if (p == 7) return static_cast<std::uint8_t>((upper * q + lower * (31 - q)) / 31);
  return static_cast<std::uint8_t>((upper * q + lower * (32 - q)) / 32);
}

// The hue value of column `column`: sector n = c / 30 between rows n + 1 and
// n + 2, e = c mod 30 of the way, kept to a byte.
std::uint8_t HueValue(const WhiteAdjustPercents& t, std::int32_t c, std::size_t column) {
  const std::int32_t n = c / 30;
  const std::int32_t e = c % 30;
  const std::int32_t upper = t[static_cast<std::size_t>(n + 2)][column];
  const std::int32_t lower = t[static_cast<std::size_t>(n + 1)][column];
  return static_cast<std::uint8_t>((e * upper - (e - 30) * lower) / 30);
}

}  // namespace

std::unique_ptr<WhiteAdjustTable> MakeWhiteAdjustTable(const WhiteAdjustPercents& t, std::int32_t width,
                                                       std::int32_t start, std::int32_t highlightLevel) {
  auto table = std::make_unique<WhiteAdjustTable>();
  table->start = start < 0 ? 0 : start;
  table->width = width < 0 ? 0 : width;
  table->highlightLevel = highlightLevel;
  table->t = t;
  for (std::int32_t lightness = 0; lightness < 256; ++lightness) {
    const auto p = static_cast<std::size_t>(lightness / 32);
    table->neutral[static_cast<std::size_t>(lightness)] = OverLightness(t[0][p], t[0][p + 1], lightness);
    for (std::int32_t c = 0; c < kHues; ++c)
      table->hued[static_cast<std::size_t>(c)][static_cast<std::size_t>(lightness)] =
          OverLightness(HueValue(t, c, p), HueValue(t, c, p + 1), lightness);
  }
  return table;
}

namespace {

// The signed offset b = percentage - 100 (-100..155) of one pixel.
std::int32_t PixelOffset(const WhiteAdjustTable& table, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (r == 254 && g == 254 && b == 254) return 100;  // the 254-grey keeps its white
  const HueLightness hl = RgbToHueLightness(r, g, b);
  const auto lightness = static_cast<std::size_t>(hl.lightness);
  const std::int32_t m = table.neutral[lightness];
  // Grey (chroma 0) takes the neutral row alone.
  const std::int32_t l = hl.chroma ? table.hued[static_cast<std::size_t>(hl.hue - kFirstHue)][lightness] : 0;
  return ((255 - hl.chroma) * m + hl.chroma * l) / 255 - 100;
}

}  // namespace

void AdjustWhitePixels(const WhiteAdjustTable& table, const std::uint8_t* rgb, std::uint16_t* w,
                       std::int32_t count) {
  const std::int64_t level = table.highlightLevel;
  // Runs of equal pixels (flat areas of logos and text) reuse the offset.
  std::uint32_t lastPixel = 0xFFFFFFFF;
  std::int64_t offset = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const std::uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
    const std::uint32_t pixel = std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    if (pixel != lastPixel) {
      lastPixel = pixel;
      offset = PixelOffset(table, r, g, b);
    }
    // Percentages above 200 can ask for more than the plane holds, and a
    // level beyond 400 for less than nothing: both are kept in range.
    const std::int64_t half = w[i] >> 1;
    const std::int64_t value = half + half * offset * level / 40000;
    w[i] = static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 65535));
  }
}

std::int32_t AdjustWhiteLine(const WhiteAdjustTable* table, std::span<const std::uint8_t> rgbRow,
                             std::span<std::uint16_t> whitePlane) {
  if (!table) return kWhiteAdjustBadLine;
  const auto width = static_cast<std::size_t>(table->width);
  const auto start = static_cast<std::size_t>(table->start);
  if (rgbRow.size() / 3 < width || whitePlane.size() < start + width) return kWhiteAdjustBadLine;
  AdjustWhitePixels(*table, rgbRow.data(), whitePlane.data() + start, table->width);
  return 0;
}

}  // namespace engine
