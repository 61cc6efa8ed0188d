// The row shifter of odd-nozzle rows.
#include "row_shifter.h"

#include <cstring>
#include <new>

namespace engine {

// Moves the dots of a pass's odd-nozzle rows sideways, in place in the ring. CreateRowShifter
// admits only shifts within kMaxRowShift, and the bit counts in ShiftRowBits rely on that range.
// ShiftPassRows walks the ring and hands it each plane of the rows still to be shifted; bits
// pushed past a row's end are lost.
std::unique_ptr<RowShifter> CreateRowShifter(std::int32_t shift, std::int32_t* error) {
  if (shift < -kMaxRowShift || shift > kMaxRowShift) {
    if (error) *error = -261;
    return nullptr;
  }
  std::unique_ptr<RowShifter> shifter(new (std::nothrow) RowShifter);
  if (!shifter) {
    if (error) *error = -262;
    return nullptr;
  }
  shifter->shift_ = shift;
  if (error) *error = 0;
  return shifter;
}

std::int32_t FreeRowShifter(std::unique_ptr<RowShifter> shifter) { return shifter ? 0 : -260; }

void ShiftRowBits(std::span<std::uint8_t> row, std::int32_t shift) {
  const std::size_t n = row.size();
  if (shift == 0 || n == 0) return;
  std::uint8_t* p = row.data();
  if (shift == 8) {
    std::memmove(p + 1, p, n - 1);
    p[0] = 0;
  } else if (shift == -8) {
    std::memmove(p, p + 1, n - 1);
    p[n - 1] = 0;
  } else if (shift > 0) {
    // Each byte takes the low bits of the byte before it (as it was).
    unsigned carry = 0;
    // With shift 3 the bytes 0x01 0x80 become 0x00 0x30: the low bit of the first byte enters the
    // second as 0x20, beside its own 0x10.
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned b = p[i];
      p[i] = static_cast<std::uint8_t>((b >> shift) | (carry << (8 - shift)));
      carry = b;
    }
  } else {
    const int s = -shift;
    // Going forward keeps p[i + 1] unshifted until its top bits have been taken.
    for (std::size_t i = 0; i + 1 < n; ++i)
      p[i] = static_cast<std::uint8_t>((p[i] << s) | (p[i + 1] >> (8 - s)));
    p[n - 1] = static_cast<std::uint8_t>(p[n - 1] << s);
  }
}

void ShiftPassRows(const RowShifter& shifter, PlaneBuffer& ring, std::int32_t base, std::int32_t size) {
  const std::int32_t shift = shifter.shift();
  if (shift == 0) return;
  const std::int32_t rows = ring.rows();
  std::int32_t index = base + size;
  if (index >= rows) index -= rows;
  // Reduced below rows, so one subtraction per step is enough to wrap index.
  const std::int32_t step = (2 * size) % rows;
  for (std::int32_t nozzle = 1; nozzle < 128; nozzle += 2) {
    PlaneRow& row = ring.row(index);
    if (!row.blank() && row.emitted() == 0) {
      const auto width = static_cast<std::size_t>(row.rowWidth());
      for (std::int32_t j = 0; j < row.planeCount(); ++j) ShiftRowBits(std::span(row.bytePlane(j), width), shift);
    }
    index += step;
    if (index >= rows) index -= rows;
  }
}

}  // namespace engine
