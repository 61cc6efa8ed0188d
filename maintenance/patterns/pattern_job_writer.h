// Prints a designed check pattern into a print-data job with the engine's
// own print-data writer, pass buffers and pass emitter.
//
// The image's planes go into the pass buffers as the halftoner's rows would
// (the designed dots are the printed dots, so the job's dot totals are the
// image's), and the job is laid out as the engine lays out a print job: the
// header with the pattern's values, the layers, the dot totals and the job
// end. The job's time stamps come from the platform clock.
#pragma once

#include <cstdint>
#include <vector>

#include "patterns/check_pattern_designs.h"
#include "patterns/pattern_image.h"

namespace maint {

// Codes of the pattern printing itself; the engine's codes pass through.
inline constexpr std::int32_t kPatternNoRowMemory = -1;
inline constexpr std::int32_t kPatternMediaColorFailed = -2;

// The job as the spool holds it (records padded to four bytes); 0 or the
// negative code of the step that failed.
std::int32_t PrintPatternJob(const CheckPatternSpec& spec, const PatternImage& image, std::vector<std::uint8_t>* job);

}  // namespace maint
