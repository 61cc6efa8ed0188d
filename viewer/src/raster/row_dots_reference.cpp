// The plain reference of the density rows: byte by byte through the table.
#include "raster/row_dots.h"

#include "viewer/dot_bits.h"

namespace viewer {

std::uint64_t AddRowDotsReference(const std::uint8_t* line, std::size_t count, std::uint8_t* density,
                                  std::size_t stride) {
  std::uint64_t dots = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t d = kDotsInByte[line[i]];
    density[i * stride] = static_cast<std::uint8_t>(density[i * stride] + d);
    dots += d;
  }
  return dots;
}

}  // namespace viewer
