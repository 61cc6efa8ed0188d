// The preview's conversion through tables: the ink curves with the black
// folded in or added become entry numbers of the colour table, the colour
// tables packed a word an entry, and the garment under each white dot count
// a colour, so that a pixel costs a few look-ups (draw_tables.h, in vector
// lanes). It draws what the plain pixel-by-pixel form
// (density_to_rgb_reference.h) draws; the variants of jobs printed without
// black, which a user meets rarely, are drawn by that form.
#include "viewer/density_to_rgb.h"

#include <algorithm>
#include <array>
#include <memory>

#include "preview/density_to_rgb_reference.h"
#include "preview/draw_tables.h"
#include "preview/preview_pixel.h"
#include "viewer/preview_color_tables.h"
#include "viewer/preview_curves.h"

namespace viewer {
namespace {

using preview::Rgb;

constexpr std::size_t kEntries = std::size_t{kTableSteps} * kTableSteps * kTableSteps;
// An ink's dots (0..255) plus the black added to it (at most 255).
constexpr std::size_t kInkSums = 255 + 255 + 1;

std::uint32_t Pack(const Rgb& c) {
  return static_cast<std::uint32_t>(c.b) | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.r) << 16;
}

constexpr std::uint32_t EntryNumber(int c, int m, int y) {
  return static_cast<std::uint32_t>(TableOffset(c, m, y) / 3);
}

// The tables of one colour table, made once.
struct InkTables {
  std::array<std::uint32_t, 256> black;
  std::array<std::uint32_t, kInkSums> cyan, magenta, yellow;
  std::array<std::uint32_t, kEntries> entries;
};

void PackEntries(const ColorTable& table, InkTables& t) {
  for (std::size_t e = 0; e < kEntries; ++e) {
    const Rgb colour{table[3 * e], table[3 * e + 1], table[3 * e + 2]};
    t.entries[e] = Pack(colour) | (colour != preview::kWhite ? 1u << 24 : 0u);
  }
}

// The standard table: the folded black added to each ink's dots, then the
// ink's curve (StandardIndex of the sum with nothing more folded in).
const InkTables& StandardTables() {
  static const auto tables = [] {
    auto t = std::make_unique<InkTables>();
    for (int k = 0; k < 256; ++k) t->black[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(FoldedBlack(k));
    for (std::size_t sum = 0; sum < kInkSums; ++sum) {
      const int dots = static_cast<int>(sum);
      t->cyan[sum] = EntryNumber(StandardIndex(dots, 0, kCyanMagentaCurve), 0, 0);
      t->magenta[sum] = EntryNumber(0, StandardIndex(dots, 0, kCyanMagentaCurve), 0);
      t->yellow[sum] = EntryNumber(0, 0, StandardIndex(dots, 0, kYellowCurve));
    }
    PackEntries(kStandardColorTable, *t);
    return t;
  }();
  return *tables;
}

// The colour-matching table: the black dots added to each ink's dots.
const InkTables& MatchingTables() {
  static const auto tables = [] {
    auto t = std::make_unique<InkTables>();
    for (int k = 0; k < 256; ++k) t->black[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(k);
    for (std::size_t sum = 0; sum < kInkSums; ++sum) {
      const int index = MatchingIndex(MatchingAmount(static_cast<int>(sum), 0));
      t->cyan[sum] = EntryNumber(index, 0, 0);
      t->magenta[sum] = EntryNumber(0, index, 0);
      t->yellow[sum] = EntryNumber(0, 0, index);
    }
    PackEntries(kMatchingColorTable, *t);
    return t;
  }();
  return *tables;
}

// The garment under every white dot count: bare where no colour is printed
// over it (0..255), under a coloured pixel (256..511). Without a white layer
// both are the garment itself.
std::array<std::uint32_t, 512> Garment(const Rgb& bg, bool withWhite) {
  std::array<std::uint32_t, 512> garment{};
  for (int w = 0; w < 256; ++w) {
    const auto at = static_cast<std::size_t>(w);
    garment[at] = Pack(withWhite ? preview::Substrate(bg, preview::WhiteStrengthUnder(w, false)) : bg);
    garment[256 + at] = Pack(withWhite ? preview::Substrate(bg, preview::WhiteStrengthUnder(w, true)) : bg);
  }
  return garment;
}

// The white under-base alone, on the garment.
void DrawWhite(const std::uint32_t* bare, const std::uint8_t* white, std::uint8_t* bgr, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
    const std::uint32_t s = bare[white ? white[i] : 0];
    bgr[0] = static_cast<std::uint8_t>(s);
    bgr[1] = static_cast<std::uint8_t>(s >> 8);
    bgr[2] = static_cast<std::uint8_t>(s >> 16);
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
  const auto garment = Garment(preview::FromColorRef(background), withWhite);
  const std::uint8_t* const w = withWhite ? white.data() : nullptr;
  if (show) return DrawWhite(garment.data(), w, bgr.data(), drawn);
  const bool matching = variant == PreviewVariant::kMatching;
  const InkTables& ink = matching ? MatchingTables() : StandardTables();
  DrawTables tables;
  tables.black = ink.black.data();
  tables.cyanEntry = ink.cyan.data();
  tables.magentaEntry = ink.magenta.data();
  tables.yellowEntry = ink.yellow.data();
  tables.entries = ink.entries.data();
  tables.colouredByEntry = !matching;
  tables.garment = garment.data();
  DrawThroughTables(tables, cmyk.data(), w, bgr.data(), drawn);
}

}  // namespace viewer
