// The preview's conversion through tables worked out once per drawing: the
// ink curves with the black folded in or added become offsets into the
// colour table, and the garment under each white dot count a colour, so a
// pixel costs a few look-ups. It draws what the plain pixel-by-pixel form
// (density_to_rgb_reference.h) draws; the variants of jobs printed without
// black, which a user meets rarely, are drawn by that form.
#include "viewer/density_to_rgb.h"

#include <algorithm>
#include <array>

#include "preview/density_to_rgb_reference.h"
#include "preview/preview_pixel.h"
#include "viewer/preview_color_tables.h"
#include "viewer/preview_curves.h"

namespace viewer {
namespace {

using preview::Rgb;

struct Bgr {
  std::uint8_t b, g, r;
};

// Sums of an ink's dots and black: a dot count (0..255) plus the folded
// black (0..64) in the standard table, plus the black dots in the matching
// table.
constexpr std::size_t kStandardSums = 256 + kFullDots;
constexpr std::size_t kMatchingSums = 255 + 255 + 1;

Bgr ToBgr(const Rgb& c) {
  return {static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.r)};
}

// The garment under every white dot count: bare where no colour is printed
// over it, and under a coloured pixel. Without a white layer both are the
// garment itself.
struct Garment {
  std::array<Bgr, 256> bare, underColour;
};

Garment MakeGarment(const Rgb& bg, bool withWhite) {
  Garment garment;
  for (int w = 0; w < 256; ++w) {
    const auto at = static_cast<std::size_t>(w);
    garment.bare[at] = ToBgr(withWhite ? preview::Substrate(bg, preview::WhiteStrengthUnder(w, false)) : bg);
    garment.underColour[at] = ToBgr(withWhite ? preview::Substrate(bg, preview::WhiteStrengthUnder(w, true)) : bg);
  }
  return garment;
}

// Offsets into a colour table by ink sum, one table per axis.
template <std::size_t kSums>
struct AxisOffsets {
  std::array<std::uint32_t, kSums> c, m, y;
};

AxisOffsets<kStandardSums> StandardOffsets() {
  AxisOffsets<kStandardSums> o;
  for (std::size_t sum = 0; sum < kStandardSums; ++sum) {
    // StandardIndex of `sum` dots with nothing folded in: the sum is what it
    // looks at.
    const int cm = StandardIndex(static_cast<int>(sum), 0, kCyanMagentaCurve);
    const int y = StandardIndex(static_cast<int>(sum), 0, kYellowCurve);
    o.c[sum] = static_cast<std::uint32_t>(TableOffset(cm, 0, 0));
    o.m[sum] = static_cast<std::uint32_t>(TableOffset(0, cm, 0));
    o.y[sum] = static_cast<std::uint32_t>(TableOffset(0, 0, y));
  }
  return o;
}

AxisOffsets<kMatchingSums> MatchingOffsets() {
  AxisOffsets<kMatchingSums> o;
  for (std::size_t sum = 0; sum < kMatchingSums; ++sum) {
    const int index = MatchingIndex(MatchingAmount(static_cast<int>(sum), 0));
    o.c[sum] = static_cast<std::uint32_t>(TableOffset(index, 0, 0));
    o.m[sum] = static_cast<std::uint32_t>(TableOffset(0, index, 0));
    o.y[sum] = static_cast<std::uint32_t>(TableOffset(0, 0, index));
  }
  return o;
}

const std::array<std::uint8_t, 256>& FoldedBlackTable() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int k = 0; k < 256; ++k) t[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(FoldedBlack(k));
    return t;
  }();
  return table;
}

// A colour printed over its substrate, channel by channel.
inline std::uint8_t Over(std::uint8_t ink, std::uint8_t substrate) {
  const int v = ink + substrate - 255;
  return static_cast<std::uint8_t>(v > 0 ? v : 0);
}

inline void Put(std::uint8_t* out, const std::uint8_t* entry, const Bgr& s) {
  out[0] = Over(entry[2], s.b);
  out[1] = Over(entry[1], s.g);
  out[2] = Over(entry[0], s.r);
}

// The standard table: the black folded into every colour ink; white ink
// under the pixel as a coloured pixel takes it where the entry is not white.
void DrawStandard(const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr, std::size_t pixels,
                  const Garment& garment) {
  static const AxisOffsets<kStandardSums> offsets = StandardOffsets();
  const auto& folded = FoldedBlackTable();
  const std::uint8_t* const table = kStandardColorTable.data();
  for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
    const unsigned k = folded[cmyk[3]];
    const std::uint8_t* e = table + offsets.c[cmyk[0] + k] + offsets.m[cmyk[1] + k] + offsets.y[cmyk[2] + k];
    const bool coloured = (e[0] & e[1] & e[2]) != 255;
    const std::size_t w = white ? white[i] : 0;
    Put(bgr, e, coloured ? garment.underColour[w] : garment.bare[w]);
  }
}

// The colour-matching table: the black dots added to every colour ink;
// a pixel with any ink is coloured.
void DrawMatching(const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr, std::size_t pixels,
                  const Garment& garment) {
  static const AxisOffsets<kMatchingSums> offsets = MatchingOffsets();
  const std::uint8_t* const table = kMatchingColorTable.data();
  for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
    const unsigned k = cmyk[3];
    const std::uint8_t* e = table + offsets.c[cmyk[0] + k] + offsets.m[cmyk[1] + k] + offsets.y[cmyk[2] + k];
    const bool coloured = (cmyk[0] | cmyk[1] | cmyk[2] | k) != 0;
    Put(bgr, e, coloured ? garment.underColour[white[i]] : garment.bare[white[i]]);
  }
}

// The white under-base alone, on the garment.
void DrawWhite(const std::uint8_t* white, std::uint8_t* bgr, std::size_t pixels, const Garment& garment) {
  for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
    const Bgr& s = garment.bare[white ? white[i] : 0];
    bgr[0] = s.b;
    bgr[1] = s.g;
    bgr[2] = s.r;
  }
}

}  // namespace

void ConvertDensityToRgb(PreviewVariant variant, std::span<const std::uint8_t> cmyk,
                         std::span<const std::uint8_t> white, std::span<std::uint8_t> bgr, std::size_t pixels,
                         int showWhite, std::uint32_t background) {
  const std::size_t drawn = std::min({pixels, cmyk.size() / 4, bgr.size() / 3});
  if (white.size() < drawn) white = {};
  if (white.empty()) variant = PreviewVariant::kNoWhite;
  const bool show = showWhite != 0;
  if (!show && (variant == PreviewVariant::kStandardNoBlack || variant == PreviewVariant::kMatchingNoBlack))
    return ConvertDensityToRgbReference(variant, cmyk, white, bgr, pixels, showWhite, background);
  // kNoWhite draws on the bare garment whatever white the buffer holds.
  const bool withWhite = variant != PreviewVariant::kNoWhite;
  const Garment garment = MakeGarment(preview::FromColorRef(background), withWhite);
  const std::uint8_t* const w = withWhite ? white.data() : nullptr;
  if (show) return DrawWhite(w, bgr.data(), drawn, garment);
  if (variant == PreviewVariant::kMatching) return DrawMatching(cmyk.data(), w, bgr.data(), drawn, garment);
  DrawStandard(cmyk.data(), w, bgr.data(), drawn, garment);
}

}  // namespace viewer
