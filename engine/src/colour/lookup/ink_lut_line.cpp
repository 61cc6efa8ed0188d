// ApplyInkLutLine: a line of RGB pixels through a type-2 or type-3 table into
// the ink planes. This runs for every pixel of every band: the vector kernel
// of ink_lut_kernels.h.
//
// Preconditions (checked once per line by the entry): the table has at least
// as many channels as planes are written; each plane holds positions
// start .. start + count - 1. The loop itself has no checks: every byte
// triple indexes inside the grid and the weight table.
#include "color_lut.h"
#include "ink_lut_kernels.h"

namespace engine {

std::int32_t ApplyInkLutLine(const ColorLut* lut, const std::uint8_t* rgb, std::span<std::uint16_t* const> planes,
                             std::int32_t count, std::int32_t start, WhiteOnlyInks whiteOnlyInks) {
  const bool five = planes.size() == 5;
  const std::int32_t badTable = five ? kLutBadInkLine5 : kLutBadInkLine4;
  if (lut == nullptr || (planes.size() != 4 && !five)) return badTable;
  if (lut->kind != 2 && lut->kind != 3) return badTable;
  if (five && lut->kind != 3) return badTable;
  if (count <= 0) return 0;
  InkLutLineVector(lut->grid16.data(), five ? 5 : 4, lut->kind == 3 ? 5 : 4, rgb, planes.data(), count, start,
                   whiteOnlyInks);
  return 0;
}

}  // namespace engine
