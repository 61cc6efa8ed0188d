// Colour parts that are not part of the engine yet. Each refuses, with
// kColorPartUnavailable, every session whose settings ask for it; a part's
// own file replaces its function here once it is built.
//
// Until the key-colour rule is built, a white session without a key colour
// runs without it: its rows keep the white that the table gives pure white.
#include "color_stage.h"
#include "ink_front.h"

namespace engine {

std::int32_t RebuildThroughImprove(ColorLut&, const ImgProcessSettings&) { return kColorPartUnavailable; }

std::int32_t RebuildThroughChroma(ColorLut&, const ImgProcessSettings&) { return kColorPartUnavailable; }

std::int32_t AttachKeyColorRule(ColorStage&, const ImgProcessSettings& settings) {
  return settings.keyColorOn ? kColorPartUnavailable : 0;
}

std::int32_t AttachWhiteAdjust(ColorStage&, const ImgProcessSettings&) { return kColorPartUnavailable; }

}  // namespace engine
