// The four check patterns: their print-data header values and the images
// they print, at 600 x 600 dpi on the 14 x 16 inch platen (8400 x 9600
// dots). docs/check-patterns.md shows and explains the images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "patterns/pattern_image.h"

namespace maint {

// How the print-data job of one check pattern starts.
struct CheckPatternSpec {
  std::int32_t id;               // resource number
  const char* file;              // base name of the generated job
  std::size_t preambleBytes;     // zero bytes before the job start
  std::int32_t whiteInkMode;     // 0 colour only; 2 colour with white; 3 White Only
  char letter;                   // the job start's letter that follows from it
  const char* comment;           // shown on the printer's panel; "" for none
  const char* jobName;
  const char* platenName;
  const char* mediaColor;        // "" for none
  bool whiteSettingsRecord;
  std::uint8_t layerBits;        // of the job end
};

std::span<const CheckPatternSpec> CheckPatternSpecs();

// The time stamp of every pattern (2024-01-01 00:00 UTC), so that every
// build writes the same bytes.
inline constexpr std::int64_t kPatternTimeSeconds = 1704067200;

// Page size of the patterns in dots: the platen's width, and as many rows
// as the design needs.
inline constexpr std::int32_t kPatternPageWidth = 8400;

// The firing check: four head rows (K, M, C, Y from the top, or the white
// heads W1..W4 in the white plane), each with nine numbered ladders and the
// line A through all four rows.
PatternImage DesignFiringPattern(bool whiteHeads);

// The alignment check: a 13 x 13 matrix of white squares, each with a black
// square on top shifted by the coded value of its column (X) and row (Y).
// With `serviceMode` the labels are printed in black instead of white, for
// a white medium.
PatternImage DesignAlignmentPattern(bool serviceMode);

// The image of a pattern by its resource number.
PatternImage DesignOf(const CheckPatternSpec& spec);

// Firing ladders: `kFiringLines` vertical lines of `kFiringLineWidth` dots
// every `kFiringLinePitch` dots, `kFiringLadderRows` rows high, in bands of
// `kFiringBandRows`; every second band is shifted by n - 5 dots in ladder n.
inline constexpr std::int32_t kFiringLines = 15;
inline constexpr std::int32_t kFiringLineWidth = 2;
inline constexpr std::int32_t kFiringLinePitch = 24;
inline constexpr std::int32_t kFiringLadderRows = 720;
inline constexpr std::int32_t kFiringBandRows = 8;

// Alignment matrix: squares of `kAlignSquare` dots every `kAlignPitch`
// dots; the colour square of column i and row j (0..12 from the top left)
// lies 2i - 12 dots right and 2j - 12 dots down of its white square.
inline constexpr std::int32_t kAlignCells = 13;
inline constexpr std::int32_t kAlignSquare = 120;
inline constexpr std::int32_t kAlignPitch = 180;

}  // namespace maint
