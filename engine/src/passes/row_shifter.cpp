// The row shifter of odd-nozzle rows.
#include "row_shifter.h"

#include <bit>
#include <cstring>

namespace engine {

std::unique_ptr<RowShifter> CreateRowShifter(std::int32_t shift, std::int32_t* error) {
  if (shift < -kMaxRowShift || shift > kMaxRowShift) {
    if (error) *error = kRowShifterBadShift;
    return nullptr;
  }
  auto shifter = std::unique_ptr<RowShifter>(new RowShifter);
  shifter->shift_ = shift;
  if (error) *error = 0;
  return shifter;
}

namespace {

// Eight bytes as one number, the first byte in the top bits (the leftmost dots).
inline std::uint64_t LoadBE64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}
inline void StoreBE64(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

// Towards later dots by 1..7 bits: from the end, so that every word still
// finds the byte before it as it was.
void ShiftLater(std::uint8_t* p, std::size_t n, int s) {
  std::size_t i = n;
  while (i >= 9) {
    i -= 8;
    const std::uint64_t w = LoadBE64(p + i);
    StoreBE64(p + i, (w >> s) | (std::uint64_t{p[i - 1]} << (64 - s)));
  }
  while (i > 1) {
    --i;
    p[i] = static_cast<std::uint8_t>((p[i] >> s) | (p[i - 1] << (8 - s)));
  }
  p[0] = static_cast<std::uint8_t>(p[0] >> s);
}

// Towards earlier dots by 1..7 bits: from the start, each word taking the
// top bits of the byte after it.
void ShiftEarlier(std::uint8_t* p, std::size_t n, int s) {
  std::size_t i = 0;
  for (; i + 9 <= n; i += 8) {
    const std::uint64_t w = LoadBE64(p + i);
    StoreBE64(p + i, (w << s) | (p[i + 8] >> (8 - s)));
  }
  for (; i + 1 < n; ++i) p[i] = static_cast<std::uint8_t>((p[i] << s) | (p[i + 1] >> (8 - s)));
  p[n - 1] = static_cast<std::uint8_t>(p[n - 1] << s);
}

}  // namespace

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
    ShiftLater(p, n, shift);
  } else {
    ShiftEarlier(p, n, -shift);
  }
}

void ShiftPassRows(const RowShifter& shifter, PlaneBuffer& ring, std::int32_t base, std::int32_t size) {
  const std::int32_t shift = shifter.shift();
  if (shift == 0) return;
  const std::int32_t rows = ring.rows();
  std::int32_t index = base + size;
  if (index >= rows) index -= rows;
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
