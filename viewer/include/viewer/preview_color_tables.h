// The preview's fixed colour data: the standard and colour-matching tables
// (R, G, B by [c][m][y], preview_curves.h) and the red tone curve of jobs
// printed without black. Written at build time by px-make-preview-tables
// from the default data set's ink model (docs/colour-data.md).
#pragma once

#include <array>
#include <cstdint>

#include "viewer/preview_curves.h"

namespace viewer {

using ColorTable = std::array<std::uint8_t, kColorTableBytes>;

extern const ColorTable kStandardColorTable;
extern const ColorTable kMatchingColorTable;

// Non-decreasing, 0 to 255, darker in the middle tones.
extern const std::array<std::uint8_t, 256> kRedToneCurve;

}  // namespace viewer
