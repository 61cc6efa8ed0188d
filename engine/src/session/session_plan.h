// What a session prints, worked out once from the caller's two blocks.
#pragma once

#include <cstdint>

#include "job_layers.h"
#include "k315imgprcs2.h"
#include "line_context.h"

namespace engine {

// Halftoned rows carry 32 blank dots on each side of the page.
inline constexpr std::int32_t kLeftMarginDots = 32;
inline constexpr std::int32_t kLineMarginDots = 2 * kLeftMarginDots;

struct SessionPlan {
  ImgProcessJob job{};            // as the caller gave it: the header is written from the blocks
  ImgProcessSettings settings{};  // as the caller gave it
  // The copy the parts are built from: path fields terminated, multi-level
  // white cleared under a highlight level, the AutoSetting applied.
  ImgProcessSettings working{};
  JobLayers layers;
  LineGeometry line;
  bool writeHeader = true;     // sideFileMode is not 1
  bool dumpDotCounts = false;  // the job asks for the pin-dot file
};

// Bytes of a halftoned plane row of `pixels` dots: one bit per dot, rounded
// up to whole 32-bit words. 0 for no pixels or a row beyond every buffer.
std::int32_t RowBytes(std::int64_t pixels);

// Plans a session for a page `pageWidth` pixels wide. 0, the AutoSetting's
// code, or kSessionNarrowBand for a page no row can hold.
[[nodiscard]] std::int32_t PlanSession(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                       std::int32_t pageWidth, SessionPlan* plan);

}  // namespace engine
