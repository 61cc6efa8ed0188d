// Rows converted from their distinct pixels. Garment artwork is mostly flat
// colour and images reach the printer scaled up, so neighbouring pixels and
// whole rows repeat: where the look-up and the colour stage are a function
// of each pixel's RGB alone, each run of equal pixels is converted once
// through a line of the runs' heads and its values spread over the run, and
// a row equal to the last one converted this way takes that row's values.
// Rows with few repeats, and stages with parts that depend on more than the
// pixel (side files, a key-colour row other than the converted pixels, grey
// conversion), go the plain way. The values are the plain way's, bit for bit.
#pragma once

#include <cstdint>

#include "color_lut.h"
#include "color_stage.h"
#include "plane_buffer.h"

namespace engine {

// One row with pixels (rgb not nullptr) after the ink front's checks, the
// look-up table `lut` of `white` planes. True when the row was converted
// here, with the row order's result in *code; false when the row is left to
// the plain way, untouched.
[[nodiscard]] bool ConvertRepeatedRow(const ColorLut& lut, bool white, ColorStage& stage, const std::uint8_t* rgb,
                                      std::int32_t width, PlaneRow& row, std::int32_t start, std::int32_t pageRow,
                                      std::int32_t* code);

}  // namespace engine
