// The two parameter blocks as the rendering plug-in fills them for a new
// device: a 14 x 16 inch platen, run-length rows at an 80 % threshold, the
// head moving over printed bytes only, error diffusion, data files chosen
// by the engine, an ink limit of 180 % and a key-colour radius of 50.
#pragma once

#include <cstdint>

#include "k315imgprcs2.h"

namespace engine::testing {

ImgProcessJob DefaultJob();
ImgProcessSettings DefaultSettings();

// White on with the plug-in's white settings: ink mode 1 (no black), 2
// (with black) or 3 (White Only), mask level 3 (curve level 20, amount
// 400), the choke under colour only, no highlight; the matching
// separation mode.
void SetWhite(ImgProcessSettings& settings, std::int32_t inkMode, std::int32_t chokeX = 2, std::int32_t chokeY = 2);

}  // namespace engine::testing
