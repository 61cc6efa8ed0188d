// The print-data checker's verdict on a generated check pattern.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "patterns/check_pattern_designs.h"
#include "patterns/pattern_image.h"

namespace maint {

// Loads the job in the viewer's checker and compares what it reports with
// the design: result 0, the header values of the spec, and per plane the
// dots of the checker's preview and of the dot-total records equal to the
// image's. Empty when all agree, else what differs.
std::string CheckPatternJob(const CheckPatternSpec& spec, const PatternImage& image,
                            std::span<const std::uint8_t> job);

}  // namespace maint
