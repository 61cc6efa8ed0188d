// The preview's ink curves (dot count of a preview pixel to ink strength)
// and the indexes into its two 33 x 33 x 33 colour tables.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace viewer {

// A preview pixel covers 8 x 8 dots: a dot count of 64 is full ink.
inline constexpr int kFullDots = 64;

// Ink strength 0..255 by dot count 0..64.
using InkCurve = std::array<std::uint8_t, kFullDots + 1>;

// Cyan and magenta share one curve.
inline constexpr InkCurve kCyanMagentaCurve = {
    0,   12,  24,  36,  47,  57,  66,  75,  84,  92,  100, 107, 114, 122, 128, 135, 142,
    148, 154, 160, 165, 170, 175, 180, 184, 188, 192, 195, 199, 202, 205, 207, 210, 213,
    215, 217, 219, 221, 223, 225, 227, 229, 230, 232, 233, 235, 236, 237, 239, 240, 241,
    242, 243, 245, 246, 247, 248, 249, 250, 251, 252, 252, 253, 254, 255};
inline constexpr InkCurve kYellowCurve = {
    0,   11,  21,  32,  41,  50,  59,  67,  75,  82,  89,  96,  102, 109, 115, 121, 127,
    133, 138, 144, 149, 154, 159, 164, 168, 173, 177, 181, 185, 188, 192, 195, 199, 202,
    205, 208, 210, 213, 215, 218, 220, 222, 224, 226, 228, 230, 232, 234, 235, 237, 238,
    240, 241, 242, 244, 245, 246, 247, 249, 250, 251, 252, 253, 254, 255};
inline constexpr InkCurve kBlackCurve = {
    0,   7,   14,  21,  28,  34,  41,  48,  54,  61,  67,  74,  80,  86,  92,  98,  104,
    110, 115, 121, 126, 131, 136, 141, 146, 151, 156, 160, 164, 169, 173, 177, 180, 184,
    188, 191, 195, 198, 201, 204, 207, 210, 212, 215, 218, 220, 222, 225, 227, 229, 231,
    233, 235, 237, 238, 240, 242, 244, 245, 247, 249, 250, 252, 254, 255};
inline constexpr InkCurve kWhiteCurve = {
    0,   17,  33,  47,  60,  71,  81,  91,  100, 109, 116, 123, 129, 134, 139, 144, 149,
    154, 158, 162, 166, 169, 172, 175, 178, 181, 184, 187, 190, 192, 195, 197, 200, 202,
    204, 207, 209, 211, 214, 216, 218, 220, 222, 224, 226, 227, 229, 231, 232, 234, 236,
    237, 239, 240, 242, 243, 244, 246, 247, 249, 250, 251, 253, 254, 255};

// Colour tables: [c][m][y], 33 steps each, three bytes (R, G, B) an entry.
inline constexpr int kTableSteps = 33;
inline constexpr int kTableTop = kTableSteps - 1;
inline constexpr std::size_t kColorTableBytes = std::size_t{kTableSteps} * kTableSteps * kTableSteps * 3;
static_assert(kColorTableBytes == 107811);

constexpr std::size_t TableOffset(int c, int m, int y) {
  return (static_cast<std::size_t>(c) * kTableSteps * kTableSteps + static_cast<std::size_t>(m) * kTableSteps +
          static_cast<std::size_t>(y)) *
         3;
}

// White ink strength of a white dot count; counts above full count as full.
constexpr int WhiteStrength(int dots) { return kWhiteCurve[static_cast<std::size_t>(std::min(dots, kFullDots))]; }

// The standard table has no black axis: black dots are folded into the
// three colour inks, at a quarter of the black curve (0..63), or as full
// colour ink when there are more black dots than fit a pixel.
constexpr int FoldedBlack(int blackDots) {
  return blackDots > kFullDots ? kFullDots : kBlackCurve[static_cast<std::size_t>(blackDots)] / 4;
}

// Standard-table index of a colour ink: its dots plus the folded black,
// through the ink's curve in steps of 8 (0..31), or 32 when they overflow
// the pixel.
constexpr int StandardIndex(int dots, int foldedBlack, const InkCurve& curve) {
  const int c = dots + foldedBlack;
  return c > kFullDots ? kTableTop : curve[static_cast<std::size_t>(c)] / 8;
}

// Colour-matching amount of an ink: four steps per dot with the black dots
// added, up to 255.
constexpr int MatchingAmount(int dots, int blackDots) { return std::min(255, 4 * (dots + blackDots)); }

// Colour-matching table index of an amount 0..255: to the nearest step of
// 8, halves up (the amount / 8 rounded).
constexpr int MatchingIndex(int amount) { return (amount + 4) / 8; }

}  // namespace viewer
