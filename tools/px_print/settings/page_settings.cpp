// The driver page's settings into the private DEVMODE part.
#include "settings/page_settings.h"

#include <algorithm>
#include <cstring>

namespace pxprint {
namespace {

// Copies the chosen page settings over a private DEVMODE part, leaving the fields of unset
// settings alone, and can then build an engineering override from the result. The override reads
// the part, not the request, so values already stored there count as well and it has to be built
// last.
constexpr std::int32_t kStoredZeroStep = 41;

std::int32_t StoredStep(long level) { return level == 0 ? kStoredZeroStep : static_cast<std::int32_t>(level); }

// The engineering override of a halftone chosen by hand: the device's
// defaults, with the page's white and key colour.
template <std::size_t N>
void StorePath(char (&field)[N], const std::string& folder, const char* name) {
  // The field needs room for a terminator, so at most N - 1 characters fit; a longer path leaves
  // it empty rather than cut.
  const std::string path = folder + name;
  std::memset(field, 0, N);
  if (path.size() < N) std::memcpy(field, path.data(), path.size());
}

void StoreDitherOverride(driver::PrivateDevmode& p, const std::string& dataFolder) {
  driver::EngineeringBlock& e = p.engineering;
  std::memset(&e, 0, sizeof e);
  e.size = driver::kEngineeringBlockSize;
  e.enabled = e.overrideOn = 1;
  e.halftoneType = 0;
  e.headMoveMode = 1;
  e.compression = 1;
  e.compressionThreshold = 80;
  e.blackFactor = 1.0f;
  e.spareFlagA = 1;
  e.keyColorRadius = 50;
  // A colour-only job returns early: its white and key-colour fields stay zero, except the radius
  // of 50 set above.
  if (p.colorOnly) {
    StorePath(e.lutPath, dataFolder, "K315N_CO.vll");
    StorePath(e.improvePath, dataFolder, "K315N.vlia");
    StorePath(e.grayPath, dataFolder, p.inkVolume != 0 ? "K315C_80.vlg" : "K315CW_100.vlg");
    return;
  }
  e.separationMode = p.whiteOnly || p.noBlackInk ? 2 : 3;
  WhiteSettings& w = e.white;
  w.whiteOn = 1;
  // White-only wins over no-black: both set gives mode 3, no-black alone 1, neither 2.
  w.whiteInkMode = p.whiteOnly ? 3 : p.noBlackInk ? 1 : 2;
  w.chokeWidthX = w.chokeWidthY = p.whiteOnly ? 0 : p.chokeWidth;
  w.chokeWithColor = 1;
  e.keyColorOn = p.transparentOn;
  e.keyRed = static_cast<std::int32_t>(p.transparentRgb & 0xFF);
  e.keyGreen = static_cast<std::int32_t>(p.transparentRgb >> 8 & 0xFF);
  e.keyBlue = static_cast<std::int32_t>(p.transparentRgb >> 16 & 0xFF);
  e.keyColorRadius = p.tolerance;
}

}  // namespace

void ApplyPageSettings(const PageSettings& s, driver::PrivateDevmode& p, const std::string& dataFolder) {
  if (s.colourOnly) p.colorOnly = 1;
  // Applied after colour-only and clearing it, so asking for both gives a white-only job.
  if (s.whiteOnly) {
    p.whiteOnly = 1;
    p.colorOnly = 0;
  }
  if (s.noBlack) p.noBlackInk = 1;
  if (s.multiPass) p.multiPass = 1;
  if (s.highlight) p.highlight = static_cast<std::int32_t>(*s.highlight);
  if (s.maskLevel) p.maskLevel = static_cast<std::int32_t>(*s.maskLevel);
  if (s.choke) p.chokeWidth = static_cast<std::int32_t>(*s.choke);
  if (s.contrast) p.contrast = StoredStep(*s.contrast);
  if (s.saturation) p.saturation = StoredStep(*s.saturation);
  if (s.inkVolume) p.inkVolume = static_cast<std::int32_t>(*s.inkVolume);
  if (s.keyColour) {
    const auto& k = *s.keyColour;
    p.transparentOn = 1;
    // Red sits in the low byte: 10, 20, 30 gives 10 + 20 * 256 + 30 * 65536 = 1971210, which
    // StoreDitherOverride takes apart again. Channels must be 0 to 255, or they spill into their
    // neighbours.
    p.transparentRgb = static_cast<std::uint32_t>(k[0] | k[1] << 8 | k[2] << 16);
    p.tolerance = static_cast<std::int32_t>(k[3]);
  }
  if (s.comment) {
    // Clearing the whole field removes the tail of a longer old comment, and copying at most size
    // - 1 characters keeps a terminator.
    std::fill(std::begin(p.jobComment), std::end(p.jobComment), u'\0');
    std::copy_n(s.comment->begin(), std::min(s.comment->size(), std::size(p.jobComment) - 1), p.jobComment);
  }
  if (s.dither) StoreDitherOverride(p, dataFolder);
}

}  // namespace pxprint
