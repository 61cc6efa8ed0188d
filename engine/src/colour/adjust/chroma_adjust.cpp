// The saturation step: the Chroma curve and the chroma move of one colour.
#include "chroma_adjust.h"

#include <cmath>
#include <string>

#include "data_folder.h"
#include "hex_hue.h"
#include "lab_colour.h"

namespace engine {

Curve256 MixChromaCurves(const std::array<Curve256, 4>& fileCurves, std::int32_t level) {
  std::array<Curve256, 5> curves{};
  // Entry k holds 4k, so AdjustChroma finds curve[k] / 4 equal to k and level 0 leaves chroma
  // where it is.
  for (std::size_t k = 0; k < curves[0].size(); ++k) curves[0][k] = static_cast<std::uint16_t>(4 * k);
  for (std::size_t i = 0; i < fileCurves.size(); ++i) curves[i + 1] = fileCurves[i];
  // Slot i now stands for level 10i; level 25 averages slots 2 and 3 equally.
  return MixDecadeCurves(curves, level);
}

std::int32_t ReadChromaFileAt(std::string_view path, std::int32_t level, Curve256& chromaCurve) {
  if (level < 0 || level > kMaxChromaLevel) return kChromaBadCall;
  DataFileBody file;
  const std::int32_t code = file.Open(path, {kChromaSignature, kChromaFileType, std::nullopt},
                                      {kChromaNotOpened, kChromaBadHeader, kChromaShortCurve});
  if (code != 0) return code;
  std::array<Curve256, 4> fileCurves{};
  for (Curve256& curve : fileCurves)
    if (!file.TakeCurve(curve)) return kChromaShortCurve;
  // Assigned only after all four curves are read, so a failed read leaves the caller's curve
  // untouched.
  chromaCurve = MixChromaCurves(fileCurves, level);
  return 0;
}

std::int32_t ReadChromaFile(std::int32_t level, Curve256& chromaCurve) {
  // Checked here too, so a bad level is reported before a path that cannot be built.
  if (level < 0 || level > kMaxChromaLevel) return kChromaBadCall;
  char path[kPathFieldSize];
  if (!MakeDataPath(DataFolder(), kChromaFileName, path)) return kChromaNotOpened;
  return ReadChromaFileAt(path, level, chromaCurve);
}

std::array<std::uint16_t, 3> AdjustChroma(std::uint8_t r, std::uint8_t g, std::uint8_t b, const Curve256& chromaCurve) {
  const std::array<std::uint16_t, 3> unchanged{static_cast<std::uint16_t>(4 * r), static_cast<std::uint16_t>(4 * g),
                                               static_cast<std::uint16_t>(4 * b)};
  if (r == g && g == b) return unchanged;
  const Lch lch = RgbToLch(r, g, b);
  const HexHue hexHue = RgbToHexHue(r, g, b);
  // The reference colour shares this colour's hex lightness and hue at chroma 255; its LCh chroma
  // is the upper end of the move.
  const std::array<std::uint8_t, 3> full = HexHueToRgb(hexHue.lightness, 255.0, hexHue.hue);
  const double cMax = RgbToLch(full[0], full[1], full[2]).c;
  // A full colour without chroma cannot measure anything; keep the colour.
  if (!(cMax > 0)) return unchanged;
  const double k = std::trunc(lch.c / cMax * 255.0 + 0.5);
  // Also keeps the index within the curve and the divisor 255 - k below above zero.
  if (k >= 255.0) return unchanged;
  const std::size_t index = static_cast<std::size_t>(k);
  // With chroma 40 and cMax 100, k is 102; a curve entry of 512 gives 40 + (128 - 102) * 60 / 153,
  // about 50.2. An entry of 1020 lands exactly on cMax.
  const double moved = lch.c + (chromaCurve[index] / 4.0 - k) * (cMax - lch.c) / (255.0 - k);
  return LchToRgb(Lch{lch.l, moved, lch.h});
}

}  // namespace engine
