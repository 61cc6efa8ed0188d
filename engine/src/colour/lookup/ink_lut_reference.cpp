// The reference ink look-up: one pixel at a time through GridLookup, a run of
// equal pixels looked up once.
#include "ink_lut_kernels.h"
#include "tetrahedral_kernel.h"

namespace engine {
namespace {

constexpr std::uint16_t kFullWhite = 4080;

template <int Planes, int Stride>
void InkLine(const std::uint16_t* grid, const std::uint8_t* rgb, std::uint16_t* const* planes, std::int32_t count,
             std::int32_t start, WhiteOnlyInks whiteOnlyInks) {
  static_assert(Stride >= Planes);
  const TetrahedralStep* steps = TetrahedralSteps();
  std::uint16_t* out[Planes];
  for (int p = 0; p < Planes; ++p) out[p] = planes[p] + start;
  std::uint32_t previous = 0xFFFFFFFFu;  // no pixel has this key: the first is looked up
  std::uint16_t value[Stride] = {};
  for (std::int32_t i = 0; i < count; ++i, rgb += 3) {
    const std::uint8_t r = rgb[0], g = rgb[1], b = rgb[2];
    const std::uint32_t key = std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    if constexpr (Planes == 5) {
      // (254, 254, 254) asks for white ink alone: W full, the inks untouched
      // (or cleared when the planes were not).
      if (key == 0xFEFEFEu) {
        out[4][i] = kFullWhite;
        if (whiteOnlyInks == WhiteOnlyInks::kCleared)
          for (int p = 0; p < 4; ++p) out[p][i] = 0;
        continue;
      }
    }
    if (key != previous) {
      previous = key;
      GridLookup<Stride>(steps, grid, r, g, b, value);
      // A pure primary: no black, and no trace of the ink that is least
      // present (Y before M before C on a tie), unless the pixel is grey.
      if (r == 255 || g == 255 || b == 255) {
        value[0] = 0;
        if (!(r == g && g == b)) {
          int smallest = 1;  // Y
          if (value[3] < value[smallest]) smallest = 3;  // M
          if (value[2] < value[smallest]) smallest = 2;  // C
          value[smallest] = 0;
        }
      }
    }
    for (int p = 0; p < Planes; ++p) out[p][i] = value[p];
  }
}

}  // namespace

void InkLutLineReference(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                         std::uint16_t* const* out, std::int32_t count, std::int32_t start,
                         WhiteOnlyInks whiteOnlyInks) {
  if (planes == 5)
    InkLine<5, 5>(grid, rgb, out, count, start, whiteOnlyInks);
  else if (stride == 5)
    InkLine<4, 5>(grid, rgb, out, count, start, whiteOnlyInks);
  else
    InkLine<4, 4>(grid, rgb, out, count, start, whiteOnlyInks);
}

}  // namespace engine
