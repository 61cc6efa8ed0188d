// The 16-bit ink planes of one row as the colour stages see them.
#pragma once

#include <array>
#include <cstdint>

#include "plane_buffer.h"

namespace engine {

// Plane numbers of a row.
inline constexpr int kPlaneK = 0;
inline constexpr int kPlaneY = 1;
inline constexpr int kPlaneC = 2;
inline constexpr int kPlaneM = 3;
inline constexpr int kPlaneW = 4;

// Pointers to the K, Y, C, M (and W) rows; `count` is 4 or 5.
struct InkPlanes {
  std::array<std::uint16_t*, 5> plane{};
  int count = 0;
};

// The first four or five planes of a wide row.
inline InkPlanes InkPlanesOf(PlaneRow& row, bool white) {
  InkPlanes planes;
  planes.count = white ? 5 : 4;
  for (int p = 0; p < planes.count; ++p) planes.plane[static_cast<std::size_t>(p)] = row.widePlane(p);
  return planes;
}

}  // namespace engine
