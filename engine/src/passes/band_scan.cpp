// The pass scan, and the plain scan of a plane row a machine word at a time.
//
// Preconditions as stated in band_scan.h. A plane row is read once: the
// words that are not zero give its first and last inked byte and, through
// their population count, its dots.
#include "band_scan.h"

#include <bit>
#include <cstring>

#include "plane_row_scan.h"

namespace engine {
namespace {

// Bytes in memory order: the first byte of a word is its low byte on a
// little-endian host and its high byte otherwise.
inline int FirstByteOf(std::uint64_t w) {
  return std::endian::native == std::endian::little ? std::countr_zero(w) / 8 : std::countl_zero(w) / 8;
}
inline int LastByteOf(std::uint64_t w) {
  return 7 - (std::endian::native == std::endian::little ? std::countl_zero(w) / 8 : std::countr_zero(w) / 8);
}

// Set bits of a word, in plain arithmetic: the baseline instruction set has
// no population-count instruction, and the library call costs more.
inline std::uint32_t DotsOf(std::uint64_t w) {
  w = w - ((w >> 1) & 0x5555555555555555ull);
  w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
  w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<std::uint32_t>((w * 0x0101010101010101ull) >> 56);
}

}  // namespace

PlaneRowScan ScanPlaneRowReference(const std::uint8_t* p, std::int32_t n) {
  PlaneRowScan s;
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    if (!w) continue;
    s.dots += DotsOf(w);
    if (s.first < 0) s.first = i + FirstByteOf(w);
    s.last = i + LastByteOf(w);
  }
  for (; i < n; ++i) {
    if (!p[i]) continue;
    s.dots += DotsOf(p[i]);
    if (s.first < 0) s.first = i;
    s.last = i;
  }
  return s;
}

PassScan ScanPass(PlaneBuffer& ring, std::int32_t base, std::int32_t size, std::span<DotTable> dots) {
  const std::int32_t rows = ring.rows();
  PassScan scan;
  if (rows <= 0) return scan;
  const std::int32_t width = ring.row(0).rowWidth();
  const std::int32_t planes = ring.row(0).planeCount();
  std::int32_t left = width;
  std::int32_t right = width;
  std::int32_t index = base;
  for (std::int32_t k = 0; k < kNozzles; ++k) {
    PlaneRow& row = ring.row(index);
    if (!row.blank()) {
      bool inked = false;
      for (std::int32_t j = 0; j < planes; ++j) {
        const PlaneRowScan s = ScanPlaneRowVector(row.bytePlane(j), width);
        if (s.first < 0) continue;
        inked = true;
        if (s.first < left) left = s.first;
        if (width - 1 - s.last < right) right = width - 1 - s.last;
        dots[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] += s.dots;
        dots[static_cast<std::size_t>(j)][kDotTotal] += s.dots;
      }
      if (inked)
        scan.blank = false;
      else
        row.setBlank(true);
    }
    index += size;
    if (index >= rows) index -= rows;
  }
  if (!scan.blank) {
    scan.left = left;
    scan.right = right;
  }
  return scan;
}

}  // namespace engine
