// The colour look-up table: a 17 x 17 x 17 grid from RGB to RGB (type 1),
// to the inks K, Y, C, M (type 2) or to K, Y, C, M and white (type 3).
//
// Grid point k = 0..16 of an axis lies at the 8-bit value 16k, and 255 for
// k = 16 (the last interval is 15 wide). Red is the slowest axis: the entry
// of grid indices (r, g, b) is number r x 289 + g x 17 + b.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>
#include "engine_codes/colour_codes.h"
#include "ink_lut_kernels.h"

namespace engine {

inline constexpr int kGridPoints = 17;
inline constexpr int kGridEntries = kGridPoints * kGridPoints * kGridPoints;  // 4913

// Codes of the table and its line functions.

struct TrilinearWeightTable;

struct ColorLut {
  ColorLut();
  ~ColorLut();

  std::int32_t kind = 0;      // file type 1, 2 or 3
  std::int32_t depth = 0;     // the file's depth; selects the type-1 conversion
  std::int32_t channels = 0;  // values per entry: 3 (type 1), 4 (type 2), 5 (type 3)
  std::vector<std::uint8_t> grid8;    // type 1 at depth 8: 3 bytes per entry
  std::vector<std::uint16_t> grid16;  // every other table
  std::unique_ptr<TrilinearWeightTable> weights;  // type 1, when asked for
};

// Reads a type-1 file; builds the trilinear weight table when withWeights.
// nullptr with kLutNotOpened, kLutBadHeader or kLutShortGrid in *error.
std::unique_ptr<ColorLut> CreateRgbLut(std::string_view path, bool withWeights, std::int32_t* error);
// Reads a type-3 file when whiteOn, else a type-2 file. nullptr with
// kLutNotOpened, kLutBadHeader or kLutShortGrid in *error.
std::unique_ptr<ColorLut> CreateInkLut(std::string_view path, bool whiteOn, std::int32_t* error);

// Converts `count` pixels through a type-1 table by its depth:
//   8:  3 bytes in, 3 bytes out     10, 12: 3 bytes in, 3 x uint16 out
//   16: 3 x uint16 in, 3 x uint16 out
// (16-bit values in host order). Any other depth writes nothing.
// kLutBadRgbLine for no table or one that is not type 1.
[[nodiscard]] std::int32_t ApplyRgbLutLine(const ColorLut* lut, const void* input, void* output, std::int32_t count);

// Converts `count` RGB pixels (3 bytes each) into K, Y, C, M (and W) at
// positions start .. start + count - 1 of the planes. planes.size() is 4 (type
// 2 or 3) or 5 (type 3 only). kLutBadInkLine4 (four planes) / kLutBadInkLine5
// (five planes) for no table or a table without the planes' channels. A
// white-only pixel (254, 254, 254) of five planes leaves the inks as they
// were, or clears them (for planes not cleared before).
[[nodiscard]] std::int32_t ApplyInkLutLine(const ColorLut* lut, const std::uint8_t* rgb,
                                           std::span<std::uint16_t* const> planes, std::int32_t count,
                                           std::int32_t start, WhiteOnlyInks whiteOnlyInks = WhiteOnlyInks::kKept);

// Rebuilds a type-1 grid through a tone curve in the table's scale (depth 10,
// 12 or 16). kLutBadRebuild no table, kLutDepthDiffers depth differs from
// expectedDepth, kLutBadDepth depth not 10, 12 or 16.
[[nodiscard]] std::int32_t ResampleRgbLutThroughCurve(ColorLut* lut, std::span<const std::uint16_t, 256> curve,
                                                      std::int32_t expectedDepth);
// Rebuilds a type-2 or type-3 grid through a curve of 10-bit values
// (0..1020). kLutBadRebuild for no table or another type.
[[nodiscard]] std::int32_t ResampleInkLutThroughCurve(ColorLut* lut, std::span<const std::uint16_t, 256> curve);

// --- Grid helpers shared with the table rebuilds ---------------------------

// The 8-bit coordinate of grid index k (16k; 255 for 16).
constexpr int GridCoordinate(int k) { return k == 16 ? 255 : 16 * k; }

// A value on the scale s (4 for 10-bit, 16 for 12-bit, 257 for 16-bit
// values) as a grid position 0..16: u / 16s up to 240s, then
// 15 + (u - 240s) / 15s. Positions beyond 16 are taken as 16.
double GridPositionOf(double u, double scale);

// Interpolates a grid of 3 x uint16 entries at grid positions (each 0..16) in
// double precision: on the grey diagonal from the first channel of the two
// diagonal entries, elsewhere trilinearly. A position of exactly 16 on a
// colour that is not grey sets the largest output to 1020 (on a tie the later
// channel). Outputs truncated toward zero.
void InterpolateRgbGridAt(std::span<const std::uint16_t> grid, const double position[3], std::uint16_t out[3]);

}  // namespace engine
