// The saturation step: the Chroma curve and the chroma move of one colour.
//
// A non-zero `chromaLevel` rebuilds the session's colour look-up table once:
// every grid colour keeps its lightness and hue while its chroma moves along
// a curve mixed from "K315.vlcp" in the data folder. Codes: the chroma
// rows of LookUpTableCode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "curve_mix.h"
#include "engine_codes/colour_codes.h"

namespace engine {

struct ColorLut;

inline constexpr std::int32_t kMaxChromaLevel = 40;

inline constexpr std::string_view kChromaFileName = "K315.vlcp";
inline constexpr std::int32_t kChromaFileType = 1;

// The curve for `level` (0..40) from the file curves for 10, 20, 30, 40; the
// identity 4k stands for level 0. Values in quarter units of the chroma
// ratio index.
Curve256 MixChromaCurves(const std::array<Curve256, 4>& fileCurves, std::int32_t level);

// Reads the Chroma file at `path` and mixes the curve for `level`. 0,
// kChromaBadCall (level outside 0..40, file not touched), kChromaNotOpened,
// kChromaBadHeader, kChromaShortCurve.
[[nodiscard]] std::int32_t ReadChromaFileAt(std::string_view path, std::int32_t level, Curve256& chromaCurve);
// The same for the file in the data folder.
[[nodiscard]] std::int32_t ReadChromaFile(std::int32_t level, Curve256& chromaCurve);

// The colour (R, G, B) with its chroma moved along `chromaCurve`, on the
// 10-bit scale (0..1020). Grey and colours at least as saturated as the full
// colour of their hue keep their coordinates (4R, 4G, 4B).
std::array<std::uint16_t, 3> AdjustChroma(std::uint8_t r, std::uint8_t g, std::uint8_t b, const Curve256& chromaCurve);

// Rebuilds the table's grid in place: every grid colour is replaced by the
// table's value at the colour with its chroma moved. Types 2 and 3 are looked
// up with the GridInterpolator, type 1 (10-bit entries, depth 10 only) with the
// double-precision trilinear interpolation. 0, kChromaBadCall, kLutDepthDiffers
// or the codes of ReadChromaFile; the table is unchanged on failure.
[[nodiscard]] std::int32_t ResampleLutThroughChroma(ColorLut* lut, std::int32_t level);

}  // namespace engine
