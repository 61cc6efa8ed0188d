// How the main page's trackbar positions are stored in the private DEVMODE.
#pragma once

#include <cstdint>

namespace ui_plugin {

// Saturation and contrast, positions 0..40. With colour matching on, a
// position of 0 is stored as 41 (a stored 0 means "never set" and opens at
// 5); with it off, positions are stored as they are.
std::int32_t EncodeColorStep(int position, bool colorMatchingOff);
int DecodeColorStep(std::int32_t stored, bool colorMatchingOff);

// Highlight, positions 0..3 for 0, 200, 300 and 400.
std::int32_t EncodeHighlight(int position);
int DecodeHighlight(std::int32_t stored);

}  // namespace ui_plugin
