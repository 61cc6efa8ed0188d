// The session plan: the working copy of the settings, the layers and the
// line's sizes.
#include "session_plan.h"

#include <limits>

#include "auto_setting.h"
#include "engine_codes/session_codes.h"

namespace engine {
namespace {

// The path fields come from the caller's block, where a full field need not
// hold a terminator; the parts read them as strings.
void TerminatePathFields(ImgProcessSettings& s) {
  for (char* field : {s.layerMaskPath, s.calibrationPath, s.grayPath, s.lutPath, s.improvePath, s.transparencyPath})
    field[sizeof s.lutPath - 1] = 0;
}

}  // namespace

std::int32_t RowBytes(std::int64_t pixels) {
  if (pixels <= 0) return 0;
  const std::int64_t bytes = ((pixels + 7) / 8 + 3) / 4 * 4;
  return bytes > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(bytes);
}

std::int32_t PlanSession(const ImgProcessJob& job, const ImgProcessSettings& settings, std::int32_t pageWidth,
                         SessionPlan* plan) {
  SessionPlan& p = *plan;
  p.job = job;
  p.settings = settings;
  p.working = settings;
  TerminatePathFields(p.working);
  p.layers = LayersOf(p.working);
  // A highlight level takes the white's second bit-plane.
  if (p.layers.highlight) p.working.white.whiteMultiLevel = 0;
  p.writeHeader = settings.sideFileMode != 1;
  p.dumpDotCounts = job.dotCountDump != 0;

  if (p.working.autoDataFiles)
    if (const std::int32_t code = ApplyAutoSetting(&p.working); code < 0) return code;

  const std::int64_t lineWidth = std::int64_t{pageWidth} + kLineMarginDots;
  p.line = {pageWidth, static_cast<std::int32_t>(lineWidth), kLeftMarginDots, RowBytes(lineWidth)};
  return pageWidth <= 0 || p.line.rowBytes <= 0 ? kSessionNarrowBand : 0;
}

}  // namespace engine
