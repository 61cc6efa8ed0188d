// The ink front: the session's colour look-up table (type 3 with white on,
// else type 2), rebuilt through the Improve and Chroma curves at non-zero
// levels, and the per-row lookup that feeds the colour stage.
#pragma once

#include <cstdint>
#include <memory>

#include "color_lut.h"
#include "color_stage.h"
#include "engine_codes/colour_codes.h"
#include "k315imgprcs2.h"
#include "plane_buffer.h"

namespace engine {

struct InkFront {
  // Shared by the fronts of a session's workers (a copy of the front), and
  // only read once built.
  std::shared_ptr<ColorLut> lut;
  bool whiteOn = false;  // five planes, else four
};

// Reads lutPath (a table of five planes for a job with white, else of
// four), then rebuilds the table through the Improve curve (improveLevel not
// 0) and the Chroma curve (chromaLevel not 0). nullptr with the first
// failing step's code.
std::unique_ptr<InkFront> CreateInkFront(const ImgProcessSettings& settings, bool white, std::int32_t* error);

// One row: looks the pixels up into planes start .. start + width - 1, every
// other sample of the row cleared, then runs the colour stage's row order;
// where the stage allows it, from the row's distinct pixels, or from the last
// row when the pixels are the same (repeat_cache.h), with the same values. rgb may be nullptr for a row without pixels (no lookup).
// kInkFrontBadRow for no ink front or a plane row that cannot take the row;
// else the first negative code.
[[nodiscard]] std::int32_t ApplyInkFront(InkFront* front, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                                         std::int32_t start, std::int32_t pageRow, ColorStage* stage);

// --- Table rebuilds built in their own files ------------------------------
// Each returns 0 after rebuilding the table in place, or its negative code.
[[nodiscard]] std::int32_t RebuildThroughImprove(ColorLut& lut, const ImgProcessSettings& settings);
[[nodiscard]] std::int32_t RebuildThroughChroma(ColorLut& lut, const ImgProcessSettings& settings);

}  // namespace engine
