// The preview's per-pixel conversion in its five variants, pixel by pixel:
// the plain form that defines what the preview shows.
#include "preview/density_to_rgb_reference.h"

#include <algorithm>

#include "preview/preview_pixel.h"
#include "viewer/preview_color_tables.h"
#include "viewer/preview_curves.h"

namespace viewer {
namespace {

using preview::Composite;
using preview::FromColorRef;
using preview::kWhite;
using preview::Rgb;
using preview::Substrate;
using preview::WhiteStrengthUnder;

// c, m and y are positions on the table's axes, already through StandardIndex or MatchingIndex,
// not dot counts. The three bytes from the offset are red, green, blue.
Rgb Entry(const ColorTable& table, int c, int m, int y) {
  const std::size_t at = TableOffset(c, m, y);
  return {table[at], table[at + 1], table[at + 2]};
}

struct Pixel {
  int c, m, y, k, w;
};

// Black has no axis of its own in the table: its folded count goes into the index of all three
// inks. Yellow is looked up through its own curve, cyan and magenta share one.
Rgb StandardEntry(const Pixel& p) {
  const int k = FoldedBlack(p.k);
  return Entry(kStandardColorTable, StandardIndex(p.c, k, kCyanMagentaCurve), StandardIndex(p.m, k, kCyanMagentaCurve),
               StandardIndex(p.y, k, kYellowCurve));
}

Rgb NoWhite(const Pixel& p, bool showWhite, const Rgb& bg) {
  // There is no white layer to show here, so the view of the white alone is the bare garment.
  if (showWhite) return bg;
  return Composite(StandardEntry(p), bg);
}

Rgb Standard(const Pixel& p, bool showWhite, const Rgb& bg) {
  if (showWhite) return Substrate(bg, WhiteStrength(p.w));
  const Rgb e = StandardEntry(p);
  // A white entry counts as uncoloured and leaves the substrate as it is, since 255 + s - 255 = s.
  // Under any other entry thin white counts for more: 8 dots give (8 / 64)^0.333 * 64, cut to 32,
  // so they are as strong as 32 plain dots.
  return Composite(e, Substrate(bg, WhiteStrengthUnder(p.w, e != kWhite)));
}

Rgb Matching(const Pixel& p, bool showWhite, const Rgb& bg) {
  if (showWhite) return Substrate(bg, WhiteStrength(p.w));
  const int c = MatchingAmount(p.c, p.k), m = MatchingAmount(p.m, p.k), y = MatchingAmount(p.y, p.k);
  const Rgb e = Entry(kMatchingColorTable, MatchingIndex(c), MatchingIndex(m), MatchingIndex(y));
  // Coloured is judged by the amounts here, not by the entry as in Standard: a pixel with some ink
  // gets the stronger white even where its entry is white.
  return Composite(e, Substrate(bg, WhiteStrengthUnder(p.w, c != 0 || m != 0 || y != 0)));
}

// The colour multiplied onto the plain white layer and softened toward it,
// by up to a fifth on a black garment; red then through the tone curve.
Rgb StandardNoBlack(const Pixel& p, bool showWhite, const Rgb& bg) {
  const Rgb s0 = Substrate(bg, WhiteStrength(p.w));
  if (showWhite) return s0;
  const Rgb e = StandardEntry(p);
  // An uncoloured pixel leaves before the blend, so its red doesn't pass through the tone curve
  // and matches the view of the white alone.
  if (e == kWhite) return s0;
  const Rgb c1 = Composite(e, Substrate(bg, WhiteStrengthUnder(p.w, true)));
  // The weights 6, 3 and 1 add up to 10, so lum stays within 0..255 and x runs from 0.8 on a black
  // garment to 1.0 on a white one.
  const int lum = (6 * bg.r + 3 * bg.g + bg.b) / 10;
  const double x = 0.8 + lum * 0.2 / 255;
  // At x = 1 this is the plain product c * s / 255. At x = 0.8 a channel with c = 0 over s = 200
  // keeps 0.2 * 200 = 40. The result never exceeds s, which keeps the index into kRedToneCurve
  // within 0..255.
  auto blend = [x](int c, int s) { return static_cast<int>((c * x / 255 + 1 - x) * s + 0.5); };
  return {kRedToneCurve[static_cast<std::size_t>(blend(c1.r, s0.r))], blend(c1.g, s0.g), blend(c1.b, s0.b)};
}

// The inks lowered by the white that is missing under them, and the colour
// faded into the garment there.
Rgb MatchingNoBlack(const Pixel& p, bool showWhite, const Rgb& bg) {
  if (showWhite) return Substrate(bg, WhiteStrength(p.w));
  const int c = MatchingAmount(p.c, p.k), m = MatchingAmount(p.m, p.k), y = MatchingAmount(p.y, p.k);
  const int v = WhiteStrengthUnder(p.w, c != 0 || m != 0 || y != 0);
  // Works out as min(255, amount + 255 - v): full white (v = 255) leaves the amount alone, while
  // amount 100 over v = 200 is looked up as 155.
  auto index = [v](int amount) { return MatchingIndex(255 - std::max(0, (255 - amount) + v - 255)); };
  const Rgb e = Entry(kMatchingColorTable, index(c), index(m), index(y));
  // Each product is divided and cut on its own, so the sum can be one lower than a single
  // division: 100 over 100 at v = 100 gives 39 + 60 = 99. Joining the two divisions would change
  // pixels.
  return {e.r * v / 255 + (255 - v) * bg.r / 255, e.g * v / 255 + (255 - v) * bg.g / 255,
          e.b * v / 255 + (255 - v) * bg.b / 255};
}

template <typename Convert>
void ForEachPixel(std::span<const std::uint8_t> cmyk, std::span<const std::uint8_t> white,
                  std::span<std::uint8_t> bgr, std::size_t pixels, Convert convert) {
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* d = &cmyk[4 * i];
    // An empty white span reads as 0 dots for every pixel. The caller has already cut `pixels` to
    // what the spans hold, so nothing is checked here.
    const Pixel p{d[0], d[1], d[2], d[3], white.empty() ? 0 : white[i]};
    const Rgb out = convert(p);
    std::uint8_t* o = &bgr[3 * i];
    o[0] = static_cast<std::uint8_t>(out.b);
    o[1] = static_cast<std::uint8_t>(out.g);
    o[2] = static_cast<std::uint8_t>(out.r);
  }
}

}  // namespace

void ConvertDensityToRgbReference(PreviewVariant variant, std::span<const std::uint8_t> cmyk,
                         std::span<const std::uint8_t> white, std::span<std::uint8_t> bgr, std::size_t pixels,
                         int showWhite, std::uint32_t background) {
  // The count is cut to the whole pixels both buffers hold: 10 bytes of cmyk make 2 pixels, and
  // the last 2 bytes are not read.
  pixels = std::min({pixels, cmyk.size() / 4, bgr.size() / 3});
  // Compared with the count after the cut above. A white plane even one byte short is dropped
  // whole, and the next line then draws kNoWhite whatever variant was asked for.
  if (white.size() < pixels) white = {};
  if (white.empty()) variant = PreviewVariant::kNoWhite;
  const Rgb bg = FromColorRef(background);
  const bool show = showWhite != 0;
  auto run = [&](auto convert) {
    ForEachPixel(cmyk, white, bgr, pixels, [&](const Pixel& p) { return convert(p, show, bg); });
  };
  switch (variant) {
    case PreviewVariant::kNoWhite: return run([](const Pixel& p, bool s, const Rgb& b) { return NoWhite(p, s, b); });
    case PreviewVariant::kStandard: return run([](const Pixel& p, bool s, const Rgb& b) { return Standard(p, s, b); });
    case PreviewVariant::kMatching: return run([](const Pixel& p, bool s, const Rgb& b) { return Matching(p, s, b); });
    case PreviewVariant::kStandardNoBlack:
      return run([](const Pixel& p, bool s, const Rgb& b) { return StandardNoBlack(p, s, b); });
    case PreviewVariant::kMatchingNoBlack:
      return run([](const Pixel& p, bool s, const Rgb& b) { return MatchingNoBlack(p, s, b); });
  }
}

}  // namespace viewer
