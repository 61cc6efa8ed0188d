// The row shifter: moves the rows of every second nozzle of a pass sideways
// by a fixed number of dots, to line up the dots of the two head directions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine_codes/pass_codes.h"
#include "plane_buffer.h"

namespace engine {

inline constexpr std::int32_t kMaxRowShift = 8;

class RowShifter {
 public:
  std::int32_t shift() const { return shift_; }

 private:
  friend std::unique_ptr<RowShifter> CreateRowShifter(std::int32_t shift, std::int32_t* error);
  std::int32_t shift_ = 0;
};

// A shifter of `shift` dots (-8..8; 0 shifts nothing); nullptr with
// kRowShifterBadShift outside the range.
std::unique_ptr<RowShifter> CreateRowShifter(std::int32_t shift, std::int32_t* error);

// Shifts the rows of nozzles 1, 3, ..., 127 of the pass at ring row `base`
// (nozzle k is ring row (base + k * size) mod rows), every plane row as one
// bit string whose first byte's top bit is the leftmost dot: a positive
// shift moves the dots to later positions, zero bits entering at the start.
// Rows marked blank are left alone, and so is a row that has already gone
// out in an earlier pass (in multi-pass jobs every row belongs to two
// passes, both times at an odd or both times at an even nozzle): it carries
// its shift already.
//
// Preconditions: an 8-bit ring; 0 <= base < rows; 1 <= size <= rows.
void ShiftPassRows(const RowShifter& shifter, PlaneBuffer& ring, std::int32_t base, std::int32_t size);

// Shifts one plane row in place by `shift` dots (-8..8).
void ShiftRowBits(std::span<std::uint8_t> row, std::int32_t shift);

}  // namespace engine
