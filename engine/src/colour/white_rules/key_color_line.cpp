// The key-colour rule's row kernels, the pure-white rule's reference loop
// and the fade curve.
//
// Preconditions (checked once per row): the rule has a row of width x 3
// bytes, and there are five planes of at least start + width samples.
#include <algorithm>

#include "key_color_rule.h"
#include "pure_white_kernels.h"

namespace engine {

// clang-format off
const std::uint8_t kKeyFadeCurve[256] = {
    0, 3, 6, 9, 12, 15, 17, 20, 23, 26, 29, 32, 35, 37, 40, 43,
    46, 48, 51, 54, 57, 59, 62, 64, 67, 70, 72, 75, 77, 80, 82, 84,
    87, 89, 92, 94, 96, 98, 101, 103, 105, 107, 109, 112, 114, 116, 118, 120,
    122, 124, 126, 128, 130, 131, 133, 135, 137, 139, 140, 142, 144, 146, 147, 149,
    151, 152, 154, 156, 157, 159, 160, 162, 163, 165, 166, 168, 169, 170, 172, 173,
    175, 176, 177, 179, 180, 181, 183, 184, 185, 186, 188, 189, 190, 191, 192, 194,
    195, 196, 197, 198, 199, 200, 201, 202, 204, 205, 206, 207, 208, 209, 210, 211,
    212, 213, 213, 214, 215, 216, 217, 218, 219, 220, 221, 221, 222, 223, 224, 225,
    225, 226, 227, 228, 228, 229, 230, 230, 231, 232, 232, 233, 234, 234, 235, 235,
    236, 236, 237, 238, 238, 239, 239, 240, 240, 240, 241, 241, 242, 242, 243, 243,
    243, 244, 244, 244, 245, 245, 245, 246, 246, 246, 247, 247, 247, 247, 248, 248,
    248, 248, 249, 249, 249, 249, 250, 250, 250, 250, 250, 250, 251, 251, 251, 251,
    251, 251, 251, 252, 252, 252, 252, 252, 252, 252, 252, 253, 253, 253, 253, 253,
    253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 254, 254, 254, 254, 254, 254,
    254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254,
    254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254,
};
// clang-format on

namespace {

constexpr std::uint16_t kFullWhite = 4080;

bool PlanesFit(const KeyColorRule& rule, const InkPlanes& planes, std::int32_t rowLength) {
  if (planes.count < 5 || static_cast<std::int64_t>(rule.start) + rule.width > rowLength) return false;
  return std::all_of(planes.plane.begin(), planes.plane.end(), [](const std::uint16_t* p) { return p != nullptr; });
}

bool IsPureWhite(const std::uint8_t* px) { return px[0] == 255 && px[1] == 255 && px[2] == 255; }

// W through the white curve, faded inside the white radius.
std::uint16_t FadeWhite(const KeyColorRule& rule, std::uint16_t w, std::int64_t d2) {
  // Without a curve the white keeps its own value; the colour stage always
  // hands one over when the key is on.
  std::uint16_t c = w;
  if (!rule.whiteCurve.empty()) c = rule.whiteCurve[std::min<std::size_t>(w, rule.whiteCurve.size() - 1)];
  if (d2 >= rule.whiteRadiusSquared) return c;
  const std::uint8_t fade = kKeyFadeCurve[d2 * 255 / rule.whiteRadiusSquared];
  return static_cast<std::uint16_t>(static_cast<double>(static_cast<float>(c)) / 255.0 * fade + 0.5);
}

}  // namespace

void PureWhiteReference(const std::uint8_t* rgb, std::uint16_t* w, std::int32_t count, bool fullElsewhere) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (IsPureWhite(rgb + 3 * static_cast<std::size_t>(i)))
      w[i] = 0;
    else if (fullElsewhere)
      w[i] = kFullWhite;
  }
}

void ApplyKeyColorPixels(const KeyColorRule& rule, const std::uint8_t* rgb, const InkPlanes& planes,
                         std::int32_t offset, std::int32_t count) {
  std::uint16_t* k = planes.plane[kPlaneK] + offset;
  std::uint16_t* y = planes.plane[kPlaneY] + offset;
  std::uint16_t* c = planes.plane[kPlaneC] + offset;
  std::uint16_t* m = planes.plane[kPlaneM] + offset;
  std::uint16_t* w = planes.plane[kPlaneW] + offset;
  const bool whiteFromTable = rule.whiteInkMode == 1 || rule.whiteInkMode == 2;
  // Without a key only the pure-white rule is left: full white elsewhere
  // unless the table gives the white.
  if (!rule.keyOn) {
    PureWhiteVector(rgb, w, count, !whiteFromTable);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* px = rgb + 3 * static_cast<std::size_t>(i);
    const bool pureWhite = IsPureWhite(px);
    if (!whiteFromTable) w[i] = pureWhite ? 0 : kFullWhite;
    const std::int64_t dr = px[0] - rule.keyR, dg = px[1] - rule.keyG, db = px[2] - rule.keyB;
    const std::int64_t d2 = dr * dr + dg * dg + db * db;
    if (d2 < rule.inkRadiusSquared) {
      const std::uint32_t h = kKeyFadeCurve[d2 * 255 / rule.inkRadiusSquared];
      k[i] = static_cast<std::uint16_t>(h * k[i] / 255);
      y[i] = static_cast<std::uint16_t>(h * y[i] / 255);
      c[i] = static_cast<std::uint16_t>(h * c[i] / 255);
      m[i] = static_cast<std::uint16_t>(h * m[i] / 255);
    }
    w[i] = FadeWhite(rule, w[i], d2);
    if (whiteFromTable && pureWhite) w[i] = 0;
  }
}

std::int32_t ApplyKeyColorRule(KeyColorRule* rule, const InkPlanes& planes, std::int32_t rowLength) {
  if (!rule || !PlanesFit(*rule, planes, rowLength)) return kKeyColourBadApply;
  if (!rule->row) return 0;
  ApplyKeyColorPixels(*rule, rule->row, planes, rule->start, rule->width);
  return 0;
}

std::int32_t ClearPureWhite(KeyColorRule* rule, const InkPlanes& planes, std::int32_t rowLength) {
  if (!rule || !PlanesFit(*rule, planes, rowLength)) return kKeyColourBadPureWhite;
  if (!rule->row) return 0;
  PureWhiteVector(rule->row, planes.plane[kPlaneW] + rule->start, rule->width, false);
  return 0;
}

}  // namespace engine
