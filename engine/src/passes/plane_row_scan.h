// The scan of one plane row of a pass in two forms: the plain reference loop
// (a machine word at a time) and the vector kernel (Highway, the processor's
// widest instructions chosen at run time), which finds the same for every
// row. The pass scan runs the vector kernel.
#pragma once

#include <cstdint>

namespace engine {

struct PlaneRowScan {
  std::int32_t first = -1;  // first byte that is not zero; -1 for an empty row
  std::int32_t last = -1;   // last byte that is not zero
  std::uint32_t dots = 0;   // set bits
};

// The bytes p[0 .. n - 1], n >= 0.
PlaneRowScan ScanPlaneRowReference(const std::uint8_t* p, std::int32_t n);
PlaneRowScan ScanPlaneRowVector(const std::uint8_t* p, std::int32_t n);

}  // namespace engine
