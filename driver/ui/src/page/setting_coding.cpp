// The main page's stored codings.
#include "page/setting_coding.h"

#include <algorithm>

namespace ui_plugin {
namespace {

// Turns trackbar positions into the numbers kept in the private DEVMODE and back, keeping a chosen
// zero apart from a field that was never set.
constexpr int kMaxColorStep = 40;
constexpr std::int32_t kStoredZero = 41;
constexpr int kNeverSetPosition = 5;

}  // namespace

std::int32_t EncodeColorStep(int position, bool colorMatchingOff) {
  return !colorMatchingOff && position == 0 ? kStoredZero : position;
}

int DecodeColorStep(std::int32_t stored, bool colorMatchingOff) {
  if (!colorMatchingOff) {
    if (stored == kStoredZero) return 0;
    if (stored == 0) return kNeverSetPosition;
  }
  // The flag must match the one used for encoding: a stored 41 read with matching off becomes 40,
  // not 0.
  return std::clamp<int>(stored, 0, kMaxColorStep);
}

std::int32_t EncodeHighlight(int position) {
  switch (position) {
    case 0: return 0;
    case 1: return 200;
    case 2: return 300;
    default: return 400;
  }
}

int DecodeHighlight(std::int32_t stored) {
  switch (stored) {
    case 200: return 1;
    case 300: return 2;
    case 400: return 3;
    default: return 0;
  }
}

}  // namespace ui_plugin
